// Erasing records (what refuses it, un-erasing) and the purge filter: which
// layers, linetypes and text styles something still references.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "brimlo/brimlo_db.h"
#include "db/access.h"
#include "db_fixture.h"

using fixture::Open;

namespace {

// Each layer, linetype and style below is used in exactly one way (or none).
const fixture::Extra kDrawing = {
    .layers = fixture::layer_record("100", "Defpoints") + fixture::layer_record("101", "Xref|Walls", {.flags = 48}) +
              fixture::layer_record("102", "Current") + fixture::layer_record("103", "MsLayer") +
              fixture::layer_record("104", "PsLayer") + fixture::layer_record("105", "BlkLayer") +
              fixture::layer_record("106", "AttLayer") + fixture::layer_record("107", "VtxLayer") +
              fixture::layer_record("108", "Unused", {.linetype = "LayerLt"}) +
              fixture::layer_record("109", "Gone", {.linetype = "GoneLt"}) + fixture::layer_record("10A", "ErasedUse"),
    .linetypes = fixture::linetype_record("120", "LayerLt") + fixture::linetype_record("121", "EntLt") +
                 fixture::linetype_record("122", "CurLt") +
                 fixture::linetype_record("123", "Xref|Dash", {.flags = 48}) +
                 fixture::linetype_record("124", "Complex",
                                          {.description = "dashes with text", .dashes = {{1.0}, {-0.5, "130", "X"}}}) +
                 fixture::linetype_record("125", "GoneLt") + fixture::linetype_record("126", "SpareLt") +
                 fixture::linetype_record("127", "AttLt"),
    .styles = fixture::style_record("130", "LtStyle") + fixture::style_record("131", "TxtStyle") +
              fixture::style_record("132", "AttDefStyle") + fixture::style_record("133", "SpareStyle") +
              fixture::style_record("134", "Xref|Font", 48),
    .block_records = fixture::block_record("140", "Part"),
    .blocks = fixture::block({.record = "140", .begin = "150", .end = "157", .name = "Part", .flags = 2},
                             fixture::line("151", "140", "BlkLayer") +
                                 fixture::attdef("152", "140", "TAG", "Prompt", "default", "AttDefStyle") +
                                 fixture::polyline("153", "140", {"VtxLayer", "0"})),
    .entities = fixture::line("180", fixture::kModel, "MsLayer", "6 EntLt") +
                fixture::line("181", fixture::kModel, "ErasedUse") +
                fixture::insert("182", fixture::kModel, "Part",
                                {{.tag = "TAG", .value = "value", .layer = "AttLayer", .extra = "6 AttLt"}}) +
                fixture::line("185", fixture::kPaper, "PsLayer", "67 1") +
                fixture::text("186", fixture::kPaper, "words", "TxtStyle", "67 1")};

class ErasePurge : public fixture::DrawingTest {
 protected:
  void SetUp() override {
    read_drawing(kDrawing, "CurLt");
    ASSERT_EQ(db_->setClayer(layer(L"Current")), Brim::eOk);
  }
  BmDbObjectId layer(const wchar_t* n) const { return fixture::record(db_->layerTableId(), n, true); }
  BmDbObjectId linetype(const wchar_t* n) const { return fixture::record(db_->linetypeTableId(), n, true); }
  BmDbObjectId style(const wchar_t* n) const { return fixture::record(db_->textStyleTableId(), n, true); }
  /// Every record of the three tables, erased ones included.
  BmDbObjectIdArray all_records() const {
    BmDbObjectIdArray ids;
    for (BmDbObjectId tableId : {db_->layerTableId(), db_->linetypeTableId(), db_->textStyleTableId()}) {
      Open<BmDbSymbolTable> table(tableId, BmDb::kForRead);
      BmDbSymbolTableIterator* it = nullptr;
      table->newIterator(it, true, false);
      for (; !it->done(); it->step(true, false)) {
        BmDbObjectId id;
        it->getRecordId(id);
        ids.append(id);
      }
      delete it;
    }
    return ids;
  }
  std::set<std::wstring> names(const BmDbObjectIdArray& ids) const {
    std::set<std::wstring> out;
    for (const BmDbObjectId& id : ids)
      if (auto* r = BmDbSymbolTableRecord::cast(brimlo::db::Access::object(id)); r && r->database() == db_.get()) out.insert(r->name());
    return out;
  }
};

TEST_F(ErasePurge, EraseRefusals) {
  BmDbObjectId paperSpace = fixture::record(db_->blockTableId(), L"*Paper_Space");
  BmDbObjectId acad = fixture::record(db_->regAppTableId(), L"ACAD");
  struct Case {
    const char* what;
    BmDbObjectId id;
    Brim::ErrorStatus expected;
  };
  const Case cases[] = {
      {"layer 0", layer(L"0"), Brim::eCannotBeErasedByCaller},
      {"current layer", layer(L"Current"), Brim::eCannotBeErasedByCaller},
      {"plain layer", layer(L"Unused"), Brim::eOk},
      {"ByLayer", db_->byLayerLinetype(), Brim::eCannotBeErasedByCaller},
      {"ByBlock", db_->byBlockLinetype(), Brim::eCannotBeErasedByCaller},
      {"Continuous", db_->continuousLinetype(), Brim::eCannotBeErasedByCaller},
      {"plain linetype", linetype(L"SpareLt"), Brim::eOk},
      {"Standard style", style(L"Standard"), Brim::eCannotBeErasedByCaller},
      {"ACAD application", acad, Brim::eCannotBeErasedByCaller},
      {"model space", db_->modelSpaceId(), Brim::eCannotBeErasedByCaller},
      {"paper space", paperSpace, Brim::eCannotBeErasedByCaller},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.id.isNull());
    {
      Open<BmDbObject> reader(c.id, BmDb::kForRead);
      EXPECT_EQ(reader->erase(), Brim::eNotOpenForWrite);
    }
    Open<BmDbObject> o(c.id, BmDb::kForWrite);
    EXPECT_EQ(o->erase(), c.expected);
    EXPECT_EQ(o->isErased(), c.expected == Brim::eOk);
    if (c.expected != Brim::eOk) continue;
    EXPECT_EQ(o->erase(), Brim::eWasErased);
    EXPECT_EQ(o->erase(false), Brim::eOk);  // un-erase
    EXPECT_FALSE(o->isErased());
  }
  // The current layer is only protected while it is current.
  ASSERT_EQ(db_->setClayer(layer(L"0")), Brim::eOk);
  Open<BmDbObject> former(layer(L"Current"), BmDb::kForWrite);
  EXPECT_EQ(former->erase(), Brim::eOk);
  EXPECT_EQ(db_->setClayer(layer(L"Current")), Brim::eWasErased);
}

TEST(Erase, TableCountFollowsErasing) {
  // The number of records a TABLE of the file states (group 70).
  auto layer_count = [](const std::string& text) {
    std::size_t at = text.find("  0\nTABLE\n  2\nLAYER\n");
    at = text.find(" 70\n", at);
    return std::stoi(text.substr(at + 4));
  };
  fixture::TempDir dir;
  BmDbDatabase db;
  for (const wchar_t* n : {L"A", L"B"}) fixture::add<BmDbLayerTableRecord>(db.layerTableId(), n);
  auto again = fixture::reread(db, dir, "first.dxf");
  EXPECT_EQ(layer_count(dir.text("first.dxf")), 3);
  ASSERT_EQ(fixture::erase(fixture::record(again->layerTableId(), L"A")), Brim::eOk);
  ASSERT_EQ(again->saveAs(dir.file("second.dxf").c_str()), Brim::eOk);
  EXPECT_EQ(layer_count(dir.text("second.dxf")), 2);
}

TEST_F(ErasePurge, PurgeKeepsWhatIsReferenced) {
  ASSERT_EQ(fixture::erase(layer(L"Gone")), Brim::eOk);
  ASSERT_EQ(fixture::erase(fixture::entities(db_->modelSpaceId())[1]), Brim::eOk);  // the LINE on ErasedUse
  BmDbDatabase other;
  BmDbObjectIdArray ids = all_records();
  ids.append(db_->layoutDictionaryId());  // not a record: stays
  ids.append(other.layerZero());          // another drawing's: stays
  ASSERT_EQ(db_->purge(ids), Brim::eOk);

  // true: stays in the list (can be purged).
  const std::map<std::wstring, bool> expected = {
      {L"0", false},            // layer 0
      {L"Defpoints", false},    // the definition-points layer
      {L"Xref|Walls", false},   // depends on an external reference
      {L"Current", false},      // the current layer
      {L"MsLayer", false},      // a model-space entity
      {L"PsLayer", false},      // a paper-space entity
      {L"BlkLayer", false},     // an entity of a block definition
      {L"AttLayer", false},     // an attribute of a block reference
      {L"VtxLayer", false},     // a vertex of a polyline in a block
      {L"Unused", true},
      {L"Gone", true},          // erased: left as given
      {L"ErasedUse", true},     // its only entity is erased
      {L"ByBlock", false},
      {L"ByLayer", false},
      {L"Continuous", false},
      {L"LayerLt", false},      // a layer's linetype, though the layer is unused
      {L"EntLt", false},        // an entity's linetype
      {L"AttLt", false},        // an attribute's linetype
      {L"CurLt", false},        // the current entity linetype
      {L"Xref|Dash", false},
      {L"Complex", true},       // unused, though it uses a style
      {L"GoneLt", true},        // only an erased layer uses it
      {L"SpareLt", true},
      {L"Standard", false},
      {L"LtStyle", false},      // used by a complex linetype
      {L"TxtStyle", false},     // named by a paper-space text
      {L"AttDefStyle", false},  // named by an attribute definition
      {L"Xref|Font", false},
      {L"SpareStyle", true},
  };
  std::set<std::wstring> left = names(ids);
  for (const auto& [name, purgeable] : expected) {
    SCOPED_TRACE(brimlo::text::narrow(name));
    EXPECT_EQ(left.count(name) > 0, purgeable);
  }
  EXPECT_TRUE(ids.contains(db_->layoutDictionaryId()));
  EXPECT_TRUE(ids.contains(other.layerZero()));
  EXPECT_EQ(left.size(), 7u);  // the true rows and nothing else
}

TEST_F(ErasePurge, PurgingAgainFreesWhatPurgedRecordsUsed) {
  BmDbObjectIdArray ids = all_records();
  ASSERT_EQ(db_->purge(ids), Brim::eOk);
  for (const BmDbObjectId& id : ids) ASSERT_EQ(fixture::erase(id), Brim::eOk);
  ids = all_records();
  ASSERT_EQ(db_->purge(ids), Brim::eOk);
  std::set<std::wstring> left;
  for (const BmDbObjectId& id : ids)
    if (!id.isErased()) left.insert(static_cast<BmDbSymbolTableRecord*>(brimlo::db::Access::object(id))->name());
  // The erased Unused and Gone layers and Complex linetype no longer keep theirs.
  EXPECT_EQ(left, (std::set<std::wstring>{L"GoneLt", L"LayerLt", L"LtStyle"}));
}

}  // namespace
