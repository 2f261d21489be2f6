// Viewports (numbers and per-viewport frozen layers, through saving), the
// layout dictionary and iteration over blocks and their entities.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db/access.h"
#include "db_fixture.h"

using fixture::Open;

namespace {

// Builds the text of a VIEWPORT entity as pairs of group code and value. `number` goes into group
// 69, and `frozen` is pasted in as it stands just before group 90, so it must be empty or whole
// lines such as "331 100\n", one for each layer handle.
std::string viewport(const std::string& handle, int number, const std::string& frozen) {
  return fixture::entity("VIEWPORT", handle, fixture::kPaper, "0", "67 1") + "100 AcDbViewport\n" +
         "10 210.0\n20 148.5\n30 0.0\n40 420.0\n41 297.0\n68 1\n69 " + std::to_string(number) +
         "\n12 0.0\n22 0.0\n13 0.0\n23 0.0\n14 10.0\n24 10.0\n15 10.0\n25 10.0\n16 0.0\n26 0.0\n36 1.0\n"
         "17 0.0\n27 0.0\n37 0.0\n42 50.0\n43 0.0\n44 0.0\n45 297.0\n50 0.0\n51 0.0\n72 1000\n" +
         frozen + "90 32864\n1\n281 0\n";
}

// Paper space holds a viewport, a line and a viewport with A and B frozen.
const fixture::Extra kDrawing = {
    .layers = fixture::layer_record("100", "A") + fixture::layer_record("101", "B") + fixture::layer_record("102", "C"),
    .block_records = fixture::block_record("140", "Frame"),
    .blocks = fixture::block({.record = "140", .begin = "150", .end = "151", .name = "Frame"}),
    .entities = viewport("180", 1, "") + fixture::line("190", fixture::kPaper, "0", "67 1") +
                viewport("181", 2, "331 100\n331 101\n")};

// Each test starts from a fresh read of kDrawing. Its paper space lists viewport 1 at index 0, the
// line at 1 and viewport 2 at 2, and the tests rely on these positions.
class Viewports : public fixture::DrawingTest {
 protected:
  void SetUp() override {
    read_drawing(kDrawing);
    paperSpace_ = fixture::paper_space(*db_);
  }
  BmDbObjectId layer_id(BmDbDatabase& db, const wchar_t* n) { return fixture::record(db.layerTableId(), n); }
  // Opens the viewport for reading itself, so a caller must first have closed an open for write.
  // The names keep the order of the viewport's list, which makes comparisons with the result
  // depend on order.
  static std::vector<std::wstring> frozen(BmDbObjectId vp) {
    Open<BmDbViewport> v(vp, BmDb::kForRead);
    BmDbObjectIdArray ids;
    EXPECT_EQ(v->getFrozenLayerList(ids), Brim::eOk);
    std::vector<std::wstring> names;
    // The cast is unchecked, so this relies on the list holding nothing but layer ids.
    for (BmDbObjectId id : ids) names.push_back(static_cast<BmDbLayerTableRecord*>(brimlo::db::Access::object(id))->name());
    return names;
  }
  static BmDbObjectIdArray array(std::initializer_list<BmDbObjectId> ids) {
    BmDbObjectIdArray a;
    for (BmDbObjectId id : ids) a.append(id);
    return a;
  }

  BmDbObjectId paperSpace_;
};

TEST_F(Viewports, NumbersAndFrozenLayersAsRead) {
  auto ids = fixture::entities(paperSpace_);
  // Stops the test here if the count differs, since the cases below index ids[0] and ids[2].
  ASSERT_EQ(ids.size(), 3u);
  struct Case {
    BmDbObjectId id;
    int number;
    std::vector<std::wstring> frozen;
  };
  const Case cases[] = {
      {ids[0], 1, {}},            // the layout's own viewport
      {ids[2], 2, {L"A", L"B"}},  // in the file's order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Open<BmDbViewport> vp(c.id, BmDb::kForRead);
    ASSERT_TRUE(vp);
    EXPECT_EQ(vp->number(), c.number);
    EXPECT_EQ(frozen(c.id), c.frozen);
    for (const wchar_t* n : {L"A", L"B", L"C"}) {
      SCOPED_TRACE(brimlo::text::narrow(n));
      // For viewport 2 this expects true for A and B and false for C; for viewport 1 the empty
      // list makes it false for all three. Testing one character is enough because the layer names
      // have one letter.
      EXPECT_EQ(vp->isLayerFrozenInViewport(layer_id(*db_, n)), !c.frozen.empty() && *n != L'C');
    }
  }
}

TEST_F(Viewports, FreezingAndThawingSurviveSaving) {
  // A second database supplies ids that are valid but belong elsewhere. It is declared before the
  // steps because their lambdas capture it by reference.
  BmDbDatabase other;
  BmDbObjectId a = layer_id(*db_, L"A"), b = layer_id(*db_, L"B"), c = layer_id(*db_, L"C");
  using V = BmDbViewport;
  // `frozen` is the whole list expected after the step, so the steps depend on their order. The
  // first starts from A, B and asks for C, A: A is already there and is not doubled, C is
  // appended, giving A, B, C.
  struct Step {
    const char* what;
    std::function<Brim::ErrorStatus(V&)> apply;
    Brim::ErrorStatus status;
    std::vector<std::wstring> frozen;
  };
  // Applied in turn to the viewport that starts with A and B frozen.
  const Step steps[] = {
      {"freeze C and A", [&](V& v) { return v.freezeLayersInViewport(array({c, a})); }, Brim::eOk, {L"A", L"B", L"C"}},
      {"thaw A", [&](V& v) { return v.thawLayersInViewport(array({a})); }, Brim::eOk, {L"B", L"C"}},
      {"thaw A again", [&](V& v) { return v.thawLayersInViewport(array({a})); }, Brim::eOk, {L"B", L"C"}},
      {"freeze a linetype", [&](V& v) { return v.freezeLayersInViewport(array({a, db_->continuousLinetype()})); },
       Brim::eInvalidInput, {L"B", L"C"}},
      {"freeze another drawing's layer", [&](V& v) { return v.freezeLayersInViewport(array({other.layerZero()})); },
       Brim::eInvalidInput, {L"B", L"C"}},
      {"freeze layer 0", [&](V& v) { return v.freezeLayersInViewport(array({db_->layerZero()})); }, Brim::eOk,
       {L"B", L"C", L"0"}},
      // The other drawing's layer 0 has the handle of this one's.
      {"thaw another drawing's layer", [&](V& v) { return v.thawLayersInViewport(array({other.layerZero()})); },
       Brim::eInvalidInput, {L"B", L"C", L"0"}},
      {"thaw all", [](V& v) { return v.thawAllLayersInViewport(); }, Brim::eOk, {}},
      {"freeze B after all were thawed", [&](V& v) { return v.freezeLayersInViewport(array({b})); }, Brim::eOk, {L"B"}},
  };
  BmDbObjectId vpId = fixture::entities(paperSpace_).at(2);
  // A refused step must change nothing. Freezing A together with a linetype fails as a whole: A
  // would be acceptable by itself, yet the list stays B, C.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    {
      // The braces close the viewport before frozen() opens it again for reading.
      Open<V> vp(vpId, BmDb::kForWrite);
      EXPECT_EQ(s.apply(*vp), s.status);
    }
    EXPECT_EQ(frozen(vpId), s.frozen);
    // Saves and reads back after each step, so an intermediate state that is lost in the file
    // shows up at its own step. `again` has to outlive the checks below, as the ids in `saved`
    // belong to it.
    auto again = fixture::reread(*db_, dir_);
    auto saved = fixture::entities(fixture::paper_space(*again));
    EXPECT_EQ(frozen(saved.at(2)), s.frozen) << "after reading back";
    // Viewport 1 started without frozen layers and no step touches it, so a change that leaked
    // from one viewport to the other would fail here.
    EXPECT_TRUE(frozen(saved.at(0)).empty());
  }
  {
    Open<V> vp(vpId, BmDb::kForWrite);
    // The last step left B frozen; layer 0 is now added. The other drawing's layer 0 has the same
    // handle but must still count as not frozen, so comparing handles without the database would
    // fail the second expectation.
    ASSERT_EQ(vp->freezeLayersInViewport(array({db_->layerZero()})), Brim::eOk);
    EXPECT_TRUE(vp->isLayerFrozenInViewport(db_->layerZero()));
    EXPECT_FALSE(vp->isLayerFrozenInViewport(other.layerZero()));
  }
  // The write open above ended with its block, so this one succeeds for reading, and both kinds of
  // change must then be refused because of the open mode.
  Open<V> reader(vpId, BmDb::kForRead);
  EXPECT_EQ(reader->thawAllLayersInViewport(), Brim::eNotOpenForWrite);
  EXPECT_EQ(reader->freezeLayersInViewport(array({a})), Brim::eNotOpenForWrite);
}

TEST_F(Viewports, LayoutDictionaryPairsLayoutsWithBlocks) {
  BmDbDictionary* dict = nullptr;
  // Hands back the dictionary already open, so it has to be closed by hand once the loop is done.
  ASSERT_EQ(db_->getLayoutDictionary(dict, BmDb::kForRead), Brim::eOk);
  struct Seen {
    std::wstring name;
    int tab;
    std::wstring block;
  };
  std::vector<Seen> seen;
  BmDbDictionaryIterator* it = dict->newIterator();
  for (; !it->done(); it->next()) {
    BmDbLayout* layout = nullptr;
    // Each layout comes back open and is closed at the end of its pass. The name is checked twice
    // over: as the dictionary's key and as the layout's own name.
    ASSERT_EQ(it->getObject(layout, BmDb::kForRead), Brim::eOk);
    EXPECT_EQ(layout->getLayoutName(), it->name());
    Open<BmDbBlockTableRecord> block(layout->getBlockTableRecordId(), BmDb::kForRead);
    ASSERT_TRUE(block);
    // The link is followed from layout to block and back to the same layout id, which catches a
    // link set on one side only.
    EXPECT_EQ(block->getLayoutId(), layout->objectId());  // and back
    EXPECT_TRUE(block->isLayout());
    seen.push_back({it->name(), layout->getTabOrder(), block->name()});
    layout->close();
  }
  delete it;
  dict->close();
  // The iteration does not follow the tab order: Layout1 with tab 1 comes before Model with tab 0.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, L"Layout1");
  EXPECT_EQ(seen[0].tab, 1);
  EXPECT_EQ(seen[0].block, L"*Paper_Space");
  EXPECT_EQ(seen[1].name, L"Model");
  EXPECT_EQ(seen[1].tab, 0);
  EXPECT_EQ(seen[1].block, L"*Model_Space");
}

TEST_F(Viewports, BlockTableAndBlockIteration) {
  std::vector<std::wstring> names;
  std::vector<bool> layouts;
  {
    // The block limits the table's open to the loop; the iterator is deleted before the table
    // closes.
    Open<BmDbBlockTable> table(db_->blockTableId(), BmDb::kForRead);
    BmDbSymbolTableIterator* it = nullptr;
    ASSERT_EQ(table->newIterator(it), Brim::eOk);
    for (; !it->done(); it->step()) {
      BmDbBlockTableRecord* block = nullptr;
      ASSERT_EQ(it->getRecord(block, BmDb::kForRead), Brim::eOk);
      names.push_back(block->name());
      layouts.push_back(block->isLayout());
      block->close();
    }
    delete it;
  }
  // The two vectors run in parallel, one entry per record: the model and paper space blocks are
  // layouts, Frame is not.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"*Model_Space", L"*Paper_Space", L"Frame"}));
  EXPECT_EQ(layouts, (std::vector<bool>{true, true, false}));
  // Frame was written with just its begin and end, and neither may be reported as an entity.
  EXPECT_TRUE(fixture::entities(fixture::record(db_->blockTableId(), L"Frame")).empty());

  // Paper space: viewport, line, viewport; backwards, and past an erased entity.
  auto ids = fixture::entities(paperSpace_);
  ASSERT_EQ(ids.size(), 3u);
  {
    // Erasing marks the line but leaves its id usable and its owner known, which the blockId check
    // right after shows. The open ends with the block, before the iterators below reach the same
    // line.
    Open<BmDbEntity> line(ids[1], BmDb::kForWrite);
    ASSERT_EQ(line->erase(), Brim::eOk);
    EXPECT_EQ(line->blockId(), paperSpace_);
  }
  Open<BmDbBlockTableRecord> ps(paperSpace_, BmDb::kForRead);
  struct Case {
    // `expected` follows from ids[1] being erased: skipping gives 0, 2 forwards and 2, 0
    // backwards, while not skipping brings back 0, 1, 2.
    bool forward, skipDeleted;
    std::vector<BmDbObjectId> expected;
  };
  const Case cases[] = {
      {true, true, {ids[0], ids[2]}},
      {false, true, {ids[2], ids[0]}},
      {true, false, {ids[0], ids[1], ids[2]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "forward " << c.forward << " skip " << c.skipDeleted);
    BmDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(ps->newIterator(it, c.forward, c.skipDeleted), Brim::eOk);
    std::vector<BmDbObjectId> got;
    // step() takes the direction and the skip flag afresh, so it must get the same values as
    // newIterator; otherwise the walk would start one way and go on another.
    for (; !it->done(); it->step(c.forward, c.skipDeleted)) {
      BmDbEntity* e = nullptr;
      // The last argument allows an erased entity to be opened. The third case needs it, because
      // there the iterator stops at the erased line.
      ASSERT_EQ(it->getEntity(e, BmDb::kForRead, true), Brim::eOk);
      got.push_back(e->objectId());
      e->close();
    }
    BmDbObjectId past;
    // Past the end the iterator must report that it is done rather than give an id.
    EXPECT_EQ(it->getEntityId(past), Brim::eIteratorDone);
    delete it;
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(Viewports, EntityWithoutOwnerFollowsItsPaperSpaceFlag) {
  // A drawing of the old kind: entities name no owner.
  std::string entities = "0 LINE\n8 0\n67 1\n10 0.0\n20 0.0\n30 0.0\n11 1.0\n21 0.0\n31 0.0\n";
  // With no owner handle in the text, group 67 with value 1 is what places the line in paper
  // space. The check on model space makes sure that it is not listed in both.
  auto db = fixture::read(dir_, fixture::drawing({.entities = entities}), "owners.dxf");
  EXPECT_EQ(fixture::entities(fixture::paper_space(*db)).size(), 1u);
  EXPECT_TRUE(fixture::entities(db->modelSpaceId()).empty());
}

}  // namespace
