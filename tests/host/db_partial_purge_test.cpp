// The purge filter on a partially opened drawing: what the entities left
// unloaded use is kept, exactly as a full read keeps it; and blocks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "brimlo/brimlo_db.h"
#include "db/access.h"
#include "db_fixture.h"

namespace {

// Each record below is used in one way by an entity on layer Hidden (left
// unloaded), or by nothing; Shown is the one layer that loads.
const fixture::Extra kDrawing = {
    .layers = fixture::layer_record("100", "Shown") + fixture::layer_record("101", "Hidden") +
              fixture::layer_record("102", "AttOnly") + fixture::layer_record("103", "Spare") +
              fixture::layer_record("104", "PaperOnly"),
    .linetypes = fixture::linetype_record("120", "HiddenLt") + fixture::linetype_record("121", "SpareLt"),
    .styles = fixture::style_record("130", "HiddenStyle") + fixture::style_record("131", "SpareStyle"),
    .block_records = fixture::block_record("140", "Inserted") + fixture::block_record("141", "Nested") +
                     fixture::block_record("142", "SpareBlock") + fixture::block_record("143", "ShownBlock"),
    .blocks = fixture::block({.record = "140", .begin = "150", .end = "152", .name = "Inserted"},
                             fixture::entity("INSERT", "151", "140") +
                                 "100 AcDbBlockReference\n2 Nested\n10 0.0\n20 0.0\n30 0.0\n") +
              fixture::block({.record = "141", .begin = "160", .end = "161", .name = "Nested"}) +
              fixture::block({.record = "142", .begin = "170", .end = "171", .name = "SpareBlock"}) +
              fixture::block({.record = "143", .begin = "172", .end = "173", .name = "ShownBlock"}),
    .entities = fixture::line("180", fixture::kModel, "Shown") +
                fixture::line("181", fixture::kModel, "Hidden", "6 HiddenLt") +
                fixture::entity("TEXT", "182", fixture::kModel, "Hidden") +
                fixture::detail::text_body("words", "HiddenStyle") + "100 AcDbText\n" +
                fixture::insert("183", fixture::kModel, "Inserted", {{.tag = "T", .value = "v", .layer = "AttOnly"}}) +
                fixture::line("186", fixture::kPaper, "PaperOnly") +
                fixture::entity("INSERT", "187", fixture::kModel, "Shown") +
                "100 AcDbBlockReference\n2 ShownBlock\n10 0.0\n20 0.0\n30 0.0\n"};

class PartialPurge : public fixture::DrawingTest {
 protected:
  /// The names purge offers of every record of these tables.
  std::set<std::wstring> offered(BmDbDatabase& db) {
    BmDbObjectIdArray ids;
    for (BmDbObjectId tableId : {db.layerTableId(), db.linetypeTableId(), db.textStyleTableId(), db.blockTableId()}) {
      fixture::Open<BmDbSymbolTable> table(tableId, BmDb::kForRead);
      BmDbSymbolTableIterator* it = nullptr;
      table->newIterator(it);
      for (; !it->done(); it->step()) {
        BmDbObjectId id;
        it->getRecordId(id);
        ids.append(id);
      }
      delete it;
    }
    EXPECT_EQ(db.purge(ids), Brim::eOk);
    std::set<std::wstring> out;
    for (const BmDbObjectId& id : ids) out.insert(static_cast<BmDbSymbolTableRecord*>(brimlo::db::Access::object(id))->name());
    return out;
  }
};

TEST_F(PartialPurge, KeepsWhatUnloadedEntitiesUseAsAFullReadDoes) {
  dir_.write("in.dxf", fixture::drawing(kDrawing));
  BmDbDatabase full(false), partial(false);
  ASSERT_EQ(full.readDwgFile(dir_.file("in.dxf").c_str()), Brim::eOk);
  ASSERT_EQ(partial.readDwgFilePartial(dir_.file("in.dxf").c_str(), {L"shown"}), Brim::eOk);
  ASSERT_TRUE(partial.isPartiallyOpened());
  ASSERT_EQ(fixture::entities(partial.modelSpaceId()).size(), 2u);  // 180 and 187

  // Only the spares are offered: Hidden, AttOnly and PaperOnly by unloaded
  // entities' layers, HiddenLt and HiddenStyle by their linetype and style,
  // Inserted by an unloaded insert and Nested by Inserted's definition.
  const std::set<std::wstring> spares = {L"Spare", L"SpareLt", L"SpareStyle", L"SpareBlock"};
  EXPECT_EQ(offered(full), spares);
  EXPECT_EQ(offered(partial), spares);
}

TEST_F(PartialPurge, ABlockErasedWithItsLastReferenceIsOfferedNext) {
  read_drawing(kDrawing);
  ASSERT_EQ(fixture::erase(fixture::entities(db_->modelSpaceId())[4]), Brim::eOk);  // the insert of ShownBlock
  std::set<std::wstring> left = offered(*db_);
  EXPECT_TRUE(left.count(L"ShownBlock"));
  EXPECT_FALSE(left.count(L"Inserted"));
}

}  // namespace
