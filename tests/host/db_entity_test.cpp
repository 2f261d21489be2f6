// Entity properties: layer, colour, linetype, transparency and line weight,
// reaching the vertices and end marker of an old-style polyline with
// doSubents but never the attributes of a block reference; and refusals.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"

using fixture::Open;

namespace {

// Applies one table of property changes to a drawing that is read afresh for each attempt, so no
// change can hide behind an earlier one. Each table row pairs a setter with a check, and the tests
// run the same check on the changed entity, on its parts and, for the polyline, on a copy saved
// and read back. Other tests follow attribute iteration, erasing and un-erasing through the owning
// entity, and setters that must fail without altering anything. Entities are closed before helpers
// reopen them by id or the drawing is saved.
const fixture::Extra kDrawing = {
    .layers = fixture::layer_record("100", "Red", {.color = 1}) + fixture::layer_record("101", "Spare", {.color = 2}),
    .linetypes = fixture::linetype_record("120", "Dashed", {.description = "dashes", .dashes = {{0.5}, {-0.25}}}),
    .block_records = fixture::block_record("140", "Door"),
    .blocks = fixture::block({.record = "140", .begin = "150", .end = "152", .name = "Door", .flags = 2},
                             fixture::attdef("151", "140", "NO", "Number", "none")),
    .entities = fixture::polyline("180", fixture::kModel, {"0", "0"}) +
                fixture::insert("190", fixture::kModel, "Door",
                                {{.tag = "NO", .value = "12"}, {.tag = "NO", .value = "13"}})};

BmCmColor book_color() {
  BmCmColor c;
  c.setRGB(1, 2, 3);
  c.setNames(L"Sky", L"MYBOOK");
  return c;
}

// One row: `apply` makes the change, its bool being the doSubents argument, and `carries` reads it
// back through getters alone, so an entity open for read is enough. The database is passed in
// because every load makes a new one, and ids looked up earlier would belong to the old drawing.
struct Change {
  const char* what;
  std::function<Brim::ErrorStatus(BmDbEntity&, bool, BmDbDatabase&)> apply;
  std::function<bool(const BmDbEntity&)> carries;
};

// Built once, on the first call, and shared by the tests. The rows must therefore hold no ids.
// Refusals takes row 0 as its check for layer Red, so that row has to stay a layer change.
const std::vector<Change>& changes() {
  using E = BmDbEntity;
  using D = BmDbDatabase;
  // "RED" and "dashed" differ in case from the records, while the checks compare with "Red" and
  // "Dashed": the getters must return the record's own spelling, not the text passed in.
  static const std::vector<Change> list = {
      {"layer by name, any case", [](E& e, bool s, D&) { return e.setLayer(L"RED", s); },
       [](const E& e) { return e.layer() == L"Red"; }},
      {"layer by id", [](E& e, bool s, D& db) { return e.setLayer(fixture::record(db.layerTableId(), L"Red"), s); },
       [](const E& e) { return e.layer() == L"Red"; }},
      {"colour index", [](E& e, bool s, D&) { return e.setColorIndex(5, s); },
       [](const E& e) { return e.colorIndex() == 5 && e.color().isByACI(); }},
      {"colour BYBLOCK", [](E& e, bool s, D&) { return e.setColor(BmCmColor(BmCm::kByBlock), s); },
       [](const E& e) { return e.color().isByBlock(); }},
      {"book colour", [](E& e, bool s, D&) { return e.setColor(book_color(), s); },
       [](const E& e) { return e.color() == book_color(); }},
      {"linetype by name", [](E& e, bool s, D&) { return e.setLinetype(L"dashed", s); },
       [](const E& e) { return e.linetype() == L"Dashed"; }},
      {"linetype by id", [](E& e, bool s, D& db) { return e.setLinetype(fixture::record(db.linetypeTableId(), L"Dashed"), s); },
       [](const E& e) { return e.linetype() == L"Dashed"; }},
      {"transparency", [](E& e, bool s, D&) { return e.setTransparency(BmCmTransparency(100), s); },
       [](const E& e) { return e.transparency() == BmCmTransparency(100); }},
      {"transparency BYBLOCK",
       [](E& e, bool s, D&) {
         BmCmTransparency t;
         t.setMethod(BmCmTransparency::kByBlock);
         return e.setTransparency(t, s);
       },
       [](const E& e) { return e.transparency().isByBlock(); }},
      {"line weight", [](E& e, bool s, D&) { return e.setLineWeight(BmDb::kLnWt035, s); },
       [](const E& e) { return e.lineWeight() == BmDb::kLnWt035; }},
  };
  return list;
}

/// The polyline's vertices and end marker.
std::vector<BmDbObjectId> subents(BmDbObjectId polylineId) {
  std::vector<BmDbObjectId> ids;
  {
    // The inner scope closes the polyline before sequence_end opens it again by id.
    Open<BmDbPolylineBase> pl(polylineId, BmDb::kForRead);
    if (pl) ids = pl->vertexIds();
  }
  // The end marker always comes last. If the polyline can't be opened, sequence_end reports a test
  // failure and this single null id is the whole result.
  ids.push_back(fixture::sequence_end<BmDbPolylineBase>(polylineId));
  return ids;
}

/// Whether each entity carries the change.
std::vector<bool> carry(const std::vector<BmDbObjectId>& ids, const Change& c) {
  std::vector<bool> out;
  for (BmDbObjectId id : ids) {
    Open<BmDbEntity> e(id, BmDb::kForRead);
    // An entity that fails to open counts as not carrying the change, so the result keeps one
    // element per id, in the order given.
    out.push_back(e && c.carries(*e));
  }
  return out;
}

class Entity : public fixture::DrawingTest {
 protected:
  void load() {
    auto ids = read_drawing(kDrawing);
    // Vertices, attributes and end markers belong to their complex entity and are not listed in
    // model space, which leaves just the polyline and the insert, in file order.
    ASSERT_EQ(ids.size(), 2u);
    polyline_ = ids[0];
    insert_ = ids[1];
  }
  // Valid only for the database now in db_; load() replaces all three together.
  BmDbObjectId polyline_, insert_;
};

TEST_F(Entity, PolylineSubentitiesFollowOnlyWithDoSubents) {
  for (const Change& c : changes()) {
    for (bool doSubents : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.what << (doSubents ? ", with" : ", without") << " sub-entities");
      // A fresh drawing for each pass: otherwise vertices changed by the pass with sub-entities
      // would still carry the change in the pass without.
      load();
      {
        Open<BmDbEntity> pl(polyline_, BmDb::kForWrite);
        ASSERT_EQ(c.apply(*pl, doSubents, *db_), Brim::eOk);
        EXPECT_TRUE(c.carries(*pl));
      }
      const std::vector<bool> expected(3, doSubents);  // two vertices and the end marker
      EXPECT_EQ(carry(subents(polyline_), c), expected);
      // The file holds what the objects hold.
      auto again = fixture::reread(*db_, dir_);
      // The reread database has ids of its own, so the polyline is found by position: it was first
      // in the file.
      BmDbObjectId saved = fixture::entities(again->modelSpaceId()).at(0);
      {
        Open<BmDbEntity> pl(saved, BmDb::kForRead);
        EXPECT_TRUE(c.carries(*pl)) << "after reading back";
      }
      EXPECT_EQ(carry(subents(saved), c), expected) << "after reading back";
    }
  }
}

TEST_F(Entity, AttributesAreNoSubentitiesOfTheirInsert) {
  for (const Change& c : changes()) {
    SCOPED_TRACE(c.what);
    load();
    {
      Open<BmDbEntity> insert(insert_, BmDb::kForWrite);
      // Passing true is the point here: even when sub-entities are asked for, both attributes must
      // stay as they were.
      ASSERT_EQ(c.apply(*insert, true, *db_), Brim::eOk);
      EXPECT_TRUE(c.carries(*insert));
    }
    EXPECT_EQ(carry(fixture::attributes(insert_), c), std::vector<bool>(2, false));
  }
}

TEST_F(Entity, BlockReferenceAndItsAttributes) {
  load();
  Open<BmDbBlockReference> insert(insert_, BmDb::kForRead);
  EXPECT_EQ(insert->blockTableRecord(), fixture::record(db_->blockTableId(), L"Door"));
  std::vector<BmDbObjectId> attributes = fixture::attributes(insert_);
  ASSERT_EQ(attributes.size(), 2u);
  {
    Open<BmDbAttribute> first(attributes[0], BmDb::kForWrite);
    EXPECT_EQ(first->ownerId(), insert_);
    ASSERT_EQ(first->erase(), Brim::eOk);
  }
  // Created after the erase, so it starts directly at the second attribute. The caller owns the
  // iterator and deletes it.
  BmDbObjectIterator* it = insert->attributeIterator();
  ASSERT_FALSE(it->done());
  EXPECT_EQ(it->objectId(), attributes[1]);  // the erased one is skipped
  it->step();
  EXPECT_TRUE(it->done());
  delete it;
  // The block's own entities are its attribute definition only.
  Open<BmDbBlockTableRecord> door(insert->blockTableRecord(), BmDb::kForRead);
  EXPECT_TRUE(door->hasAttributeDefinitions());
  EXPECT_EQ(fixture::entities(door->objectId()).size(), 1u);
}

TEST_F(Entity, ErasingAComplexEntityErasesItsParts) {
  load();
  // Gathered before anything is erased, because the helpers skip erased attributes and open owners
  // without asking for erased ones.
  std::vector<BmDbObjectId> parts = subents(polyline_);
  for (BmDbObjectId id : fixture::attributes(insert_)) parts.push_back(id);
  parts.push_back(fixture::sequence_end<BmDbBlockReference>(insert_));
  // Two vertices and their end marker, plus two attributes and theirs: 3 + 3 = 6.
  ASSERT_EQ(parts.size(), 6u);
  for (BmDbObjectId id : parts) ASSERT_FALSE(id.isNull());
  // Asks the ids again on each call, so the same list serves after erasing and after un-erasing.
  auto erased = [&] {
    std::vector<bool> out;
    for (BmDbObjectId id : parts) out.push_back(id.isErased());
    return out;
  };
  for (BmDbObjectId id : {polyline_, insert_}) ASSERT_EQ(fixture::erase(id), Brim::eOk);
  EXPECT_EQ(erased(), std::vector<bool>(6, true));
  // Nothing of them is written.
  auto again = fixture::reread(*db_, dir_);
  EXPECT_TRUE(fixture::entities(again->modelSpaceId()).empty());

  // Only the two owners are un-erased; their six parts must come back with them. Passing false
  // also makes the helper open erased objects.
  for (BmDbObjectId id : {polyline_, insert_}) ASSERT_EQ(fixture::erase(id, false), Brim::eOk);
  EXPECT_EQ(erased(), std::vector<bool>(6, false));
}

TEST_F(Entity, Refusals) {
  load();
  // The id is taken while the layer still exists, since this lookup doesn't return erased records.
  // The cases then tell the two routes apart: by name the erased layer is not found, by id it is
  // reported as erased.
  BmDbObjectId spare = fixture::record(db_->layerTableId(), L"Spare");
  ASSERT_EQ(fixture::erase(spare), Brim::eOk);
  BmDbDatabase other;
  using E = BmDbEntity;
  const fixture::Attempt<E> cases[] = {
      {"unknown layer", [](E& e) { return e.setLayer(L"Nowhere"); }, Brim::eKeyNotFound},
      {"erased layer by name", [](E& e) { return e.setLayer(L"Spare"); }, Brim::eKeyNotFound},
      {"erased layer by id", [&](E& e) { return e.setLayer(spare); }, Brim::eWasErased},
      {"another drawing's layer", [&](E& e) { return e.setLayer(other.layerZero()); }, Brim::eWrongDatabase},
      {"a linetype as layer", [&](E& e) { return e.setLayer(db_->continuousLinetype()); }, Brim::eInvalidInput},
      {"unknown linetype", [](E& e) { return e.setLinetype(L"Nowhere"); }, Brim::eKeyNotFound},
      {"another drawing's linetype", [&](E& e) { return e.setLinetype(other.continuousLinetype()); },
       Brim::eWrongDatabase},
      {"colour index 300", [](E& e) { return e.setColorIndex(300); }, Brim::eInvalidInput},
      {"line weight 7", [](E& e) { return e.setLineWeight(static_cast<BmDb::LineWeight>(7)); }, Brim::eInvalidInput},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open<E> e(polyline_, BmDb::kForWrite);
    EXPECT_EQ(c.apply(*e), c.expected);
    // The drawing gives the polyline only layer 0, so the other three are the values it has when
    // the file states none. Checking all four after each case shows that a refused setter leaves
    // no partial change.
    EXPECT_EQ(e->layer(), L"0");
    EXPECT_EQ(e->linetype(), L"ByLayer");
    EXPECT_EQ(e->colorIndex(), 256);
    EXPECT_EQ(e->lineWeight(), BmDb::kLnWtByLayer);
  }
  Open<E> reader(polyline_, BmDb::kForRead);
  EXPECT_EQ(reader->setLayer(L"Red"), Brim::eNotOpenForWrite);
  EXPECT_EQ(reader->layer(), L"0");
  // None of the refused calls may have reached the vertices or end marker either.
  EXPECT_EQ(carry(subents(polyline_), changes()[0]), std::vector<bool>(3, false));
}

}  // namespace
