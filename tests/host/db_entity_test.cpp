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

const fixture::Extra kDrawing = {
    .layers = R"(
0 LAYER
5 100
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 Red
70 0
62 1
6 Continuous
0 LAYER
5 101
330 1
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 Spare
70 0
62 2
6 Continuous
)",
    .linetypes = R"(
0 LTYPE
5 120
330 2
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 Dashed
70 0
3 dashes
72 65
73 2
40 0.75
49 0.5
74 0
49 -0.25
74 0
)",
    .block_records = R"(
0 BLOCK_RECORD
5 140
330 9
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 Door
70 0
)",
    .blocks = R"(
0 BLOCK
5 150
330 140
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 Door
70 2
10 0.0
20 0.0
30 0.0
3 Door
1
0 ATTDEF
5 151
330 140
100 AcDbEntity
8 0
100 AcDbText
10 0.0
20 0.0
30 0.0
40 1.0
1 none
100 AcDbAttributeDefinition
3 Number
2 NO
70 0
0 ENDBLK
5 152
330 140
100 AcDbEntity
8 0
100 AcDbBlockEnd
)",
    .entities = R"(
0 POLYLINE
5 180
330 17
100 AcDbEntity
8 0
100 AcDb2dPolyline
66 1
10 0.0
20 0.0
30 0.0
70 0
0 VERTEX
5 181
330 180
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb2dVertex
10 0.0
20 0.0
30 0.0
0 VERTEX
5 182
330 180
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb2dVertex
10 1.0
20 1.0
30 0.0
0 SEQEND
5 183
330 180
100 AcDbEntity
8 0
0 INSERT
5 190
330 17
100 AcDbEntity
8 0
100 AcDbBlockReference
66 1
2 Door
10 0.0
20 0.0
30 0.0
0 ATTRIB
5 191
330 190
100 AcDbEntity
8 0
100 AcDbText
10 0.0
20 0.0
30 0.0
40 1.0
1 12
100 AcDbAttribute
2 NO
70 0
0 ATTRIB
5 192
330 190
100 AcDbEntity
8 0
100 AcDbText
10 0.0
20 0.0
30 0.0
40 1.0
1 13
100 AcDbAttribute
2 NO
70 0
0 SEQEND
5 193
330 190
100 AcDbEntity
8 0
)"};

BmCmColor book_color() {
  BmCmColor c;
  c.setRGB(1, 2, 3);
  c.setNames(L"Sky", L"MYBOOK");
  return c;
}

struct Change {
  const char* what;
  std::function<Brim::ErrorStatus(BmDbEntity&, bool, BmDbDatabase&)> apply;
  std::function<bool(const BmDbEntity&)> carries;
};

const std::vector<Change>& changes() {
  using E = BmDbEntity;
  using D = BmDbDatabase;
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

/// The polyline's vertices and end marker, each telling whether it carries the change.
std::vector<bool> subents_carry(BmDbObjectId polylineId, const Change& c) {
  std::vector<bool> out;
  Open<BmDbPolylineBase> pl(polylineId, BmDb::kForRead);
  for (BmDbObjectId v : pl->vertexIds()) {
    Open<BmDbVertex> vertex(v, BmDb::kForRead);
    out.push_back(c.carries(*vertex));
  }
  BmDbSequenceEnd* end = nullptr;
  EXPECT_EQ(pl->openSequenceEnd(end, BmDb::kForRead), Brim::eOk);
  if (end) {
    out.push_back(c.carries(*end));
    end->close();
  }
  return out;
}

std::vector<bool> attributes_carry(BmDbObjectId insertId, const Change& c) {
  std::vector<bool> out;
  Open<BmDbBlockReference> insert(insertId, BmDb::kForRead);
  BmDbObjectIterator* it = insert->attributeIterator();
  for (; !it->done(); it->step()) {
    Open<BmDbAttribute> a(it->objectId(), BmDb::kForRead);
    out.push_back(c.carries(*a));
  }
  delete it;
  return out;
}

class Entity : public testing::Test {
 protected:
  void load() {
    db_ = fixture::read(dir_, fixture::drawing(kDrawing));
    auto ids = fixture::entities(db_->modelSpaceId());
    ASSERT_EQ(ids.size(), 2u);
    polyline_ = ids[0];
    insert_ = ids[1];
  }
  fixture::TempDir dir_;
  std::unique_ptr<BmDbDatabase> db_;
  BmDbObjectId polyline_, insert_;
};

TEST_F(Entity, PolylineSubentitiesFollowOnlyWithDoSubents) {
  for (const Change& c : changes()) {
    for (bool doSubents : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.what << (doSubents ? ", with" : ", without") << " sub-entities");
      load();
      {
        Open<BmDbEntity> pl(polyline_, BmDb::kForWrite);
        ASSERT_EQ(c.apply(*pl, doSubents, *db_), Brim::eOk);
        EXPECT_TRUE(c.carries(*pl));
      }
      const std::vector<bool> expected(3, doSubents);  // two vertices and the end marker
      EXPECT_EQ(subents_carry(polyline_, c), expected);
      // The file holds what the objects hold.
      auto again = fixture::reread(*db_, dir_);
      BmDbObjectId saved = fixture::entities(again->modelSpaceId()).at(0);
      {
        Open<BmDbEntity> pl(saved, BmDb::kForRead);
        EXPECT_TRUE(c.carries(*pl)) << "after reading back";
      }
      EXPECT_EQ(subents_carry(saved, c), expected) << "after reading back";
    }
  }
}

TEST_F(Entity, AttributesAreNoSubentitiesOfTheirInsert) {
  for (const Change& c : changes()) {
    SCOPED_TRACE(c.what);
    load();
    {
      Open<BmDbEntity> insert(insert_, BmDb::kForWrite);
      ASSERT_EQ(c.apply(*insert, true, *db_), Brim::eOk);
      EXPECT_TRUE(c.carries(*insert));
    }
    EXPECT_EQ(attributes_carry(insert_, c), std::vector<bool>(2, false));
  }
}

TEST_F(Entity, BlockReferenceAndItsAttributes) {
  load();
  Open<BmDbBlockReference> insert(insert_, BmDb::kForRead);
  EXPECT_EQ(insert->blockTableRecord(), fixture::record(db_->blockTableId(), L"Door"));
  BmDbObjectIterator* it = insert->attributeIterator();
  std::vector<BmDbObjectId> attributes;
  for (; !it->done(); it->step()) attributes.push_back(it->objectId());
  delete it;
  ASSERT_EQ(attributes.size(), 2u);
  {
    Open<BmDbAttribute> first(attributes[0], BmDb::kForWrite);
    EXPECT_EQ(first->ownerId(), insert_);
    ASSERT_EQ(first->erase(), Brim::eOk);
  }
  it = insert->attributeIterator();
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
  std::vector<BmDbObjectId> parts;
  {
    Open<BmDbPolylineBase> pl(polyline_, BmDb::kForRead);
    parts = pl->vertexIds();
    BmDbSequenceEnd* end = nullptr;
    ASSERT_EQ(pl->openSequenceEnd(end, BmDb::kForRead), Brim::eOk);
    parts.push_back(end->objectId());
    end->close();
  }
  {
    Open<BmDbBlockReference> insert(insert_, BmDb::kForRead);
    BmDbObjectIterator* it = insert->attributeIterator();
    for (; !it->done(); it->step()) parts.push_back(it->objectId());
    delete it;
    BmDbSequenceEnd* end = nullptr;
    ASSERT_EQ(insert->openSequenceEnd(end, BmDb::kForRead), Brim::eOk);
    parts.push_back(end->objectId());
    end->close();
  }
  ASSERT_EQ(parts.size(), 6u);
  auto erased = [&] {
    std::vector<bool> out;
    for (BmDbObjectId id : parts) out.push_back(id.isErased());
    return out;
  };
  for (BmDbObjectId id : {polyline_, insert_}) {
    Open<BmDbEntity> e(id, BmDb::kForWrite);
    ASSERT_EQ(e->erase(), Brim::eOk);
  }
  EXPECT_EQ(erased(), std::vector<bool>(6, true));
  // Nothing of them is written.
  auto again = fixture::reread(*db_, dir_);
  EXPECT_TRUE(fixture::entities(again->modelSpaceId()).empty());

  for (BmDbObjectId id : {polyline_, insert_}) {
    Open<BmDbEntity> e(id, BmDb::kForWrite, true);
    ASSERT_EQ(e->erase(false), Brim::eOk);
  }
  EXPECT_EQ(erased(), std::vector<bool>(6, false));
}

TEST_F(Entity, Refusals) {
  load();
  BmDbObjectId spare = fixture::record(db_->layerTableId(), L"Spare");
  {
    Open<BmDbLayerTableRecord> layer(spare, BmDb::kForWrite);
    ASSERT_EQ(layer->erase(), Brim::eOk);
  }
  BmDbDatabase other;
  using E = BmDbEntity;
  struct Case {
    const char* what;
    std::function<Brim::ErrorStatus(E&)> apply;
    Brim::ErrorStatus expected;
  };
  const Case cases[] = {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open<E> e(polyline_, BmDb::kForWrite);
    EXPECT_EQ(c.apply(*e), c.expected);
    EXPECT_EQ(e->layer(), L"0");
    EXPECT_EQ(e->linetype(), L"ByLayer");
    EXPECT_EQ(e->colorIndex(), 256);
    EXPECT_EQ(e->lineWeight(), BmDb::kLnWtByLayer);
  }
  Open<E> reader(polyline_, BmDb::kForRead);
  EXPECT_EQ(reader->setLayer(L"Red"), Brim::eNotOpenForWrite);
  EXPECT_EQ(reader->layer(), L"0");
  EXPECT_EQ(subents_carry(polyline_, changes()[0]), std::vector<bool>(3, false));
}

}  // namespace
