// Erasing records (what refuses it, un-erasing) and the purge filter: which
// layers, linetypes and text styles something still references.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"

using fixture::Open;

namespace {

// Each layer, linetype and style below is used in exactly one way (or none).
const fixture::Extra kDrawing = {
    .layers = R"(
0 LAYER
5 100
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 Defpoints
70 0
62 7
6 Continuous
0 LAYER
5 101
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 Xref|Walls
70 48
62 7
6 Continuous
0 LAYER
5 102
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 Current
70 0
62 7
6 Continuous
0 LAYER
5 103
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 MsLayer
70 0
62 7
6 Continuous
0 LAYER
5 104
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 PsLayer
70 0
62 7
6 Continuous
0 LAYER
5 105
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 BlkLayer
70 0
62 7
6 Continuous
0 LAYER
5 106
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 AttLayer
70 0
62 7
6 Continuous
0 LAYER
5 107
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 VtxLayer
70 0
62 7
6 Continuous
0 LAYER
5 108
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 Unused
70 0
62 7
6 LayerLt
0 LAYER
5 109
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 Gone
70 0
62 7
6 GoneLt
0 LAYER
5 10A
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 ErasedUse
70 0
62 7
6 Continuous
)",
    .linetypes = R"(
0 LTYPE
5 120
330 2
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 LayerLt
70 0
3
72 65
73 0
40 0.0
0 LTYPE
5 121
330 2
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 EntLt
70 0
3
72 65
73 0
40 0.0
0 LTYPE
5 122
330 2
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 CurLt
70 0
3
72 65
73 0
40 0.0
0 LTYPE
5 123
330 2
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 Xref|Dash
70 48
3
72 65
73 0
40 0.0
0 LTYPE
5 124
330 2
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 Complex
70 0
3 dashes with text
72 65
73 2
40 1.5
49 1.0
74 0
49 -0.5
74 2
75 0
340 130
46 0.1
50 0.0
44 0.0
45 0.0
9 X
0 LTYPE
5 125
330 2
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 GoneLt
70 0
3
72 65
73 0
40 0.0
0 LTYPE
5 126
330 2
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 SpareLt
70 0
3
72 65
73 0
40 0.0
0 LTYPE
5 127
330 2
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 AttLt
70 0
3
72 65
73 0
40 0.0
)",
    .styles = R"(
0 STYLE
5 130
330 5
100 AcDbSymbolTableRecord
100 AcDbTextStyleTableRecord
2 LtStyle
70 0
40 0.0
41 1.0
50 0.0
71 0
42 2.5
3 txt
4
0 STYLE
5 131
330 5
100 AcDbSymbolTableRecord
100 AcDbTextStyleTableRecord
2 TxtStyle
70 0
40 0.0
41 1.0
50 0.0
71 0
42 2.5
3 txt
4
0 STYLE
5 132
330 5
100 AcDbSymbolTableRecord
100 AcDbTextStyleTableRecord
2 AttDefStyle
70 0
40 0.0
41 1.0
50 0.0
71 0
42 2.5
3 txt
4
0 STYLE
5 133
330 5
100 AcDbSymbolTableRecord
100 AcDbTextStyleTableRecord
2 SpareStyle
70 0
40 0.0
41 1.0
50 0.0
71 0
42 2.5
3 txt
4
0 STYLE
5 134
330 5
100 AcDbSymbolTableRecord
100 AcDbTextStyleTableRecord
2 Xref|Font
70 48
40 0.0
41 1.0
50 0.0
71 0
42 2.5
3 txt
4
)",
    .block_records = R"(
0 BLOCK_RECORD
5 140
330 9
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 Part
70 0
)",
    .blocks = R"(
0 BLOCK
5 150
330 140
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 Part
70 2
10 0.0
20 0.0
30 0.0
3 Part
1
0 LINE
5 151
330 140
100 AcDbEntity
8 BlkLayer
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 1.0
21 0.0
31 0.0
0 ATTDEF
5 152
330 140
100 AcDbEntity
8 0
100 AcDbText
10 0.0
20 0.0
30 0.0
40 1.0
1 default
7 AttDefStyle
100 AcDbAttributeDefinition
3 Prompt
2 TAG
70 0
0 POLYLINE
5 153
330 140
100 AcDbEntity
8 0
100 AcDb2dPolyline
66 1
10 0.0
20 0.0
30 0.0
70 0
0 VERTEX
5 154
330 153
100 AcDbEntity
8 VtxLayer
100 AcDbVertex
100 AcDb2dVertex
10 0.0
20 0.0
30 0.0
0 VERTEX
5 155
330 153
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb2dVertex
10 1.0
20 1.0
30 0.0
0 SEQEND
5 156
330 153
100 AcDbEntity
8 0
0 ENDBLK
5 157
330 140
100 AcDbEntity
8 0
100 AcDbBlockEnd
)",
    .entities = R"(
0 LINE
5 180
330 17
100 AcDbEntity
8 MsLayer
6 EntLt
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 1.0
21 0.0
31 0.0
0 LINE
5 181
330 17
100 AcDbEntity
8 ErasedUse
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 1.0
21 0.0
31 0.0
0 INSERT
5 182
330 17
100 AcDbEntity
8 0
100 AcDbBlockReference
66 1
2 Part
10 0.0
20 0.0
30 0.0
0 ATTRIB
5 183
330 182
100 AcDbEntity
8 AttLayer
6 AttLt
100 AcDbText
10 0.0
20 0.0
30 0.0
40 1.0
1 value
100 AcDbAttribute
2 TAG
70 0
0 SEQEND
5 184
330 182
100 AcDbEntity
8 0
0 LINE
5 185
330 1B
100 AcDbEntity
67 1
8 PsLayer
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 1.0
21 0.0
31 0.0
0 TEXT
5 186
330 1B
100 AcDbEntity
67 1
8 0
100 AcDbText
10 0.0
20 0.0
30 0.0
40 1.0
1 words
7 TxtStyle
100 AcDbText
)"};

class ErasePurge : public testing::Test {
 protected:
  void SetUp() override {
    db_ = fixture::read(dir_, fixture::drawing(kDrawing, "CurLt"));
    ASSERT_EQ(db_->setClayer(layer(L"Current")), Brim::eOk);
  }
  BmDbObjectId layer(const wchar_t* n) const { return fixture::record(db_->layerTableId(), n, true); }
  BmDbObjectId linetype(const wchar_t* n) const { return fixture::record(db_->linetypeTableId(), n, true); }
  BmDbObjectId style(const wchar_t* n) const { return fixture::record(db_->textStyleTableId(), n, true); }
  void erase(BmDbObjectId id) {
    Open<BmDbObject> o(id, BmDb::kForWrite);
    ASSERT_EQ(o.status, Brim::eOk);
    ASSERT_EQ(o->erase(), Brim::eOk);
  }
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
      if (auto* r = BmDbSymbolTableRecord::cast(id.object_()); r && r->database() == db_.get()) out.insert(r->name());
    return out;
  }

  fixture::TempDir dir_;
  std::unique_ptr<BmDbDatabase> db_;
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
  {
    Open<BmDbObject> a(fixture::record(again->layerTableId(), L"A"), BmDb::kForWrite);
    ASSERT_EQ(a->erase(), Brim::eOk);
  }
  ASSERT_EQ(again->saveAs(dir.file("second.dxf").c_str()), Brim::eOk);
  EXPECT_EQ(layer_count(dir.text("second.dxf")), 2);
}

TEST_F(ErasePurge, PurgeKeepsWhatIsReferenced) {
  erase(layer(L"Gone"));
  erase(fixture::entities(db_->modelSpaceId())[1]);  // the LINE on ErasedUse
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
  for (const BmDbObjectId& id : ids) erase(id);
  ids = all_records();
  ASSERT_EQ(db_->purge(ids), Brim::eOk);
  std::set<std::wstring> left;
  for (const BmDbObjectId& id : ids)
    if (!id.isErased()) left.insert(static_cast<BmDbSymbolTableRecord*>(id.object_())->name());
  // The erased Unused and Gone layers and Complex linetype no longer keep theirs.
  EXPECT_EQ(left, (std::set<std::wstring>{L"GoneLt", L"LayerLt", L"LtStyle"}));
}

}  // namespace
