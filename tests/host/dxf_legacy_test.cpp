// dxf_legacy_test.cpp - reading R12 and R14 drawings: usable in the database
// and saved as AC1032 with subclass markers, owners, block records and layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"
#include "dxf/legacy_subclasses.h"
#include "dxf/legacy_upgrade.h"
#include "dxf/tokenizer.h"

namespace {

using fixture::Open;
namespace legacy = brimlo::dxf::legacy;

// Without handles but one; model space under its R12 name; entities in paper space
// (67) and on a layer the table lacks; a viewport keeping its view as R12 does.
const std::string kR12 = fixture::pairs(R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1009
9 $HANDLING
70 0
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 LTYPE
70 1
0 LTYPE
2 CONTINUOUS
70 0
3 Solid line
72 65
73 0
40 0.0
0 ENDTAB
0 TABLE
2 LAYER
70 2
0 LAYER
2 0
70 0
62 7
6 CONTINUOUS
0 LAYER
2 WALLS
70 0
62 3
6 CONTINUOUS
0 ENDTAB
0 ENDSEC
0 SECTION
2 BLOCKS
0 BLOCK
8 0
2 $MODEL_SPACE
70 0
10 0.0
20 0.0
30 0.0
3 $MODEL_SPACE
1
0 ENDBLK
8 0
0 BLOCK
8 0
2 DOOR
70 2
10 0.0
20 0.0
30 0.0
3 DOOR
1
0 ATTDEF
8 0
10 0.0
20 0.0
30 0.0
40 1.0
1 D1
3 Number?
2 NO
70 0
73 4
74 1
0 LINE
8 0
10 0.0
20 0.0
30 0.0
11 1.0
21 2.0
31 0.0
0 ENDBLK
8 0
0 ENDSEC
0 SECTION
2 ENTITIES
0 TEXT
8 WALLS
10 1.0
20 1.0
30 0.0
40 2.5
1 hello
72 1
11 1.0
21 1.0
31 0.0
73 2
0 INSERT
8 WALLS
66 1
2 DOOR
10 5.0
20 5.0
30 0.0
0 ATTRIB
8 WALLS
10 5.0
20 5.0
30 0.0
40 1.0
1 D7
2 NO
70 0
0 SEQEND
8 WALLS
0 POLYLINE
8 0
66 1
10 0.0
20 0.0
30 0.0
70 8
0 VERTEX
8 0
10 0.0
20 0.0
30 0.0
70 32
0 VERTEX
8 0
10 1.0
20 1.0
30 1.0
70 32
0 SEQEND
8 0
0 CIRCLE
5 7F
8 GHOST
10 0.0
20 0.0
30 0.0
40 3.0
0 VIEWPORT
67 1
8 0
10 100.0
20 100.0
30 0.0
40 80.0
41 60.0
68 1
69 2
1001 ACAD
1000 MVIEW
1002 {
1070 16
1010 0.0
1020 0.0
1030 0.0
1010 0.0
1020 0.0
1030 1.0
1040 0.0
1040 20.0
1040 5.0
1040 6.0
1040 50.0
1040 0.0
1040 0.0
1070 0
1070 100
1070 1
1070 3
1070 0
1070 1
1070 0
1070 0
1040 0.0
1040 0.0
1040 0.0
1040 10.0
1040 10.0
1040 10.0
1040 10.0
1070 0
1002 {
1003 WALLS
1002 }
1002 }
0 LINE
67 1
8 0
10 0.0
20 0.0
30 0.0
11 9.0
21 9.0
31 0.0
0 ENDSEC
0 EOF
)");

// R14 tables: records with handles and subclass markers, naming no owner.
std::string r14_tables() {
  // Takes records already written out as text and derives the count in group 70 from their number,
  // so adding a record needs no second change.
  auto table = [](const char* type, const char* handle, const std::vector<std::string>& records) {
    std::string out = std::string("0 TABLE\n2 ") + type + "\n5 " + handle + "\n100 AcDbSymbolTable\n70 " +
                      std::to_string(records.size()) + "\n";
    for (const std::string& r : records) out += r;
    return out + "0 ENDTAB\n";
  };
  auto linetype = [](const char* handle, const char* name, const std::string& description) {
    return fixture::table_record("LTYPE", handle, "", name,
                                 "70 0\n3 " + description + "\n" + fixture::linetype_pattern({}));
  };
  // The handles 1F and 1B given to the two block records matter beyond this function: the R14 test
  // expects them as owners of the saved line and circle. Model space is listed first, which that
  // test also relies on.
  return "0 SECTION\n2 TABLES\n" +
         table("LTYPE", "5",
               {linetype("14", "BYBLOCK", ""), linetype("15", "BYLAYER", ""),
                linetype("16", "CONTINUOUS", "Solid line")}) +
         table("LAYER", "2", {fixture::table_record("LAYER", "10", "", "0", "70 0\n62 7\n6 CONTINUOUS")}) +
         table("BLOCK_RECORD", "1",
               {fixture::table_record("BLOCK_RECORD", "1F", "", "*MODEL_SPACE", ""),
                fixture::table_record("BLOCK_RECORD", "1B", "", "*PAPER_SPACE", "")}) +
         "0 ENDSEC\n";
}

// Subclass markers and block records, but no layouts or plot styles, and
// entities that leave their owner to their section.
const std::string kR14 = fixture::pairs(R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1014
9 $HANDSEED
5 40
0 ENDSEC
0 SECTION
2 CLASSES
0 ENDSEC
)" + r14_tables() + R"(
0 SECTION
2 BLOCKS
0 BLOCK
5 20
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 *MODEL_SPACE
70 0
10 0.0
20 0.0
30 0.0
3 *MODEL_SPACE
1
0 ENDBLK
5 21
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 BLOCK
5 1C
100 AcDbEntity
67 1
8 0
100 AcDbBlockBegin
2 *PAPER_SPACE
70 0
10 0.0
20 0.0
30 0.0
3 *PAPER_SPACE
1
0 ENDBLK
5 1D
100 AcDbEntity
67 1
8 0
100 AcDbBlockEnd
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
5 30
100 AcDbEntity
8 0
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 1.0
21 1.0
31 0.0
0 CIRCLE
5 31
100 AcDbEntity
67 1
8 0
100 AcDbCircle
10 0.0
20 0.0
30 0.0
40 1.0
0 ENDSEC
0 SECTION
2 OBJECTS
0 DICTIONARY
5 C
100 AcDbDictionary
3 ACAD_GROUP
350 D
0 DICTIONARY
5 D
102 {ACAD_REACTORS
330 C
102 }
330 C
100 AcDbDictionary
0 ENDSEC
0 EOF
)");

/// One object of a DXF file: its type and pairs after the "0" pair.
struct Object {
  // The "0" pair's value, such as LINE or SECTION.
  std::string type;
  // Kept in file order with repeats, because subclass_of() works by position.
  std::vector<std::pair<int, std::string>> tags;

  std::string value(int code) const {
    for (const auto& [c, v] : tags)
      if (c == code) return v;
    return "<none>";
  }
  // Repeated markers stay in the list, so a TEXT gives AcDbEntity, AcDbText, AcDbText.
  std::vector<std::string> markers() const {
    std::vector<std::string> out;
    for (const auto& [c, v] : tags)
      if (c == 100) out.push_back(v);
    return out;
  }
  /// The subclass the first pair of `code` is in; "Name#2" for a repeated marker.
  std::string subclass_of(int code) const {
    std::map<std::string, int> seen;
    std::string where = "<before markers>";
    for (const auto& [c, v] : tags) {
      if (c == 100) {
        int n = ++seen[v];
        where = n == 1 ? v : v + "#" + std::to_string(n);
      } else if (c == code) {
        return where;
      }
    }
    return "<none>";
  }
};

// Cuts the text at each "0" pair, so section starts, table ends and EOF become objects too, and
// the header variables become pairs of the HEADER section's object. Reading stops quietly at the
// first pair the tokenizer rejects, which leaves a shorter list. Values are copied into strings,
// so the result may outlive the text; one caller passes a temporary.
std::vector<Object> objects_of(const std::string& text) {
  std::vector<Object> out;
  brimlo::dxf::Tokenizer tok(text);
  brimlo::dxf::RawTag t;
  while (!tok.at_end() && tok.next(t) == Brim::eOk) {
    if (t.code == 0) out.push_back({std::string(t.value), {}});
    else if (!out.empty()) out.back().tags.emplace_back(t.code, std::string(t.value));
  }
  return out;
}

// The pointer leads into the vector passed in and is valid only while that vector lives unchanged.
// It is null when the type does not occur.
const Object* first(const std::vector<Object>& objects, const std::string& type) {
  for (const Object& o : objects)
    if (o.type == type) return &o;
  return nullptr;
}

// These types are exempt from the handle and owner checks because DXF gives them neither. TABLE is
// left out on purpose of the list: a table has a handle and an owner, so it is checked.
bool is_structure(const std::string& type) {
  return type == "SECTION" || type == "ENDSEC" || type == "ENDTAB" || type == "EOF" || type == "CLASS";
}

/// Every object has a handle of its own, and every owner is an object of the file.
void expect_handles_and_owners(const std::vector<Object>& objects) {
  // Two passes are needed because an owner may stand later in the file than what it owns. All
  // handles are collected first and owners looked up afterwards.
  std::set<std::string> handles;
  for (const Object& o : objects) {
    if (is_structure(o.type)) continue;
    // DXF keeps the handle of a DIMSTYLE record in group 105. The table around those records has
    // the type TABLE and uses group 5 like the rest.
    int code = o.type == "DIMSTYLE" ? 105 : 5;
    std::string h = o.value(code);
    // Counts the group over the whole object, so a handle written a second time under a later
    // marker fails as well as a missing one.
    EXPECT_EQ(std::count_if(o.tags.begin(), o.tags.end(), [&](const auto& t) { return t.first == code; }), 1)
        << o.type << " " << h;
    // insert() reports false in `second` when the handle is already in the set, which means that
    // two objects share it.
    EXPECT_TRUE(handles.insert(h).second) << o.type << " reuses handle " << h;
  }
  for (const Object& o : objects) {
    if (is_structure(o.type)) continue;
    std::string owner = o.value(330);
    EXPECT_NE(owner, "<none>") << o.type << " " << o.value(5) << " names no owner";
    // "0" is the owner of objects at the top, such as the tables and the root dictionary. Other
    // owners are compared as text, so they must be spelled just as the handle is.
    EXPECT_TRUE(owner == "0" || handles.count(owner)) << o.type << " names a missing owner " << owner;
  }
}

// Keeps the order of the ids and puts "<closed>" where an entity can't be opened, so one failure
// doesn't shift the names after it in the comparison.
std::vector<std::wstring> layer_names(const std::vector<BmDbObjectId>& ids) {
  std::vector<std::wstring> names;
  for (BmDbObjectId id : ids) {
    Open<BmDbEntity> e(id, BmDb::kForRead);
    names.push_back(e ? e->layer() : L"<closed>");
  }
  return names;
}

// Gives the keys in the iterator's order, which the tests compare as it is. A dictionary that
// can't be opened gives an empty list, and that fails against any expected key. The iterator
// belongs to the caller and is deleted here.
std::vector<std::wstring> dictionary_keys(BmDbObjectId id) {
  std::vector<std::wstring> keys;
  Open<BmDbDictionary> dict(id, BmDb::kForRead);
  if (!dict) return keys;
  BmDbDictionaryIterator* it = dict->newIterator();
  for (; !it->done(); it->next()) keys.push_back(it->name());
  delete it;
  return keys;
}

// Looks up any block by name; the tests also use it for the ordinary block DOOR.
BmDbObjectId space(BmDbDatabase& db, const wchar_t* name) { return fixture::record(db.blockTableId(), name); }

/// The block is a layout's, and that layout's block is it.
void expect_layout(BmDbDatabase& db, const wchar_t* name) {
  // Callers run this in a loop over block names, so the trace says which one failed.
  SCOPED_TRACE(brimlo::text::narrow(name));
  Open<BmDbBlockTableRecord> block(space(db, name), BmDb::kForRead);
  // A failed ASSERT leaves only this helper; the calling test goes on with its next block.
  ASSERT_TRUE(block);
  EXPECT_TRUE(block->isLayout());
  Open<BmDbLayout> layout(block->getLayoutId(), BmDb::kForRead);
  ASSERT_TRUE(layout);
  // Closes the circle from block to layout and back. A layout that points to another block would
  // pass the checks above and fail here.
  EXPECT_EQ(layout->getBlockTableRecordId(), block->objectId());
}

TEST(LegacyRelease, GenerationAndBlockNames) {
  // An empty release counts as R12, which is how a file without $ACADVER is treated. AC1012 and
  // AC1014 share one generation, and AC1015 is the first that counts as current.
  const std::pair<const char*, legacy::Generation> generations[] = {
      {"", legacy::Generation::kR12},        {"AC1009", legacy::Generation::kR12},
      {"AC1012", legacy::Generation::kR13},  {"AC1014", legacy::Generation::kR13},
      {"AC1015", legacy::Generation::kCurrent}, {"AC1032", legacy::Generation::kCurrent}};
  for (auto [release, generation] : generations) EXPECT_EQ(legacy::generation_of(release), generation) << release;
  // The R12 space names match ignoring case and come out in one fixed spelling. Other names pass
  // through unchanged.
  const std::pair<const wchar_t*, const wchar_t*> names[] = {
      {L"$MODEL_SPACE", L"*Model_Space"}, {L"$Model_Space", L"*Model_Space"},
      {L"$PAPER_SPACE", L"*Paper_Space"}, {L"DOOR", L"DOOR"}};
  for (auto [in, out] : names) EXPECT_EQ(legacy::block_name(in), out);
}

TEST(LegacySubclasses, TypesByTheirFlags) {
  using brimlo::dxf::RawTag;
  // The owner is an input of its own because a vertex's flags may not tell its kind: with flags 0,
  // only the owner k3d makes it an AcDb3dPolylineVertex.
  struct Case {
    const char* type;
    int flags;  // group 70
    legacy::VertexOwner owner;
    std::vector<std::string> markers;
  };
  // In a DIMENSION the low three bits of group 70 give the type and 32 is a separate flag: 33 is
  // 32 + 1, aligned, and 36 is 32 + 4, radial. In an INSERT the group is the column count, so 3
  // makes it a multiple insert. For a polyface vertex 192 is 128 + 64, a position, while 128 alone
  // is a face.
  const Case cases[] = {
      {"DIMENSION", 32, legacy::VertexOwner::kNone, {"AcDbDimension", "AcDbAlignedDimension", "AcDbRotatedDimension"}},
      {"DIMENSION", 33, legacy::VertexOwner::kNone, {"AcDbDimension", "AcDbAlignedDimension"}},
      {"DIMENSION", 36, legacy::VertexOwner::kNone, {"AcDbDimension", "AcDbRadialDimension"}},
      {"INSERT", 3, legacy::VertexOwner::kNone, {"AcDbMInsertBlock"}},
      {"POLYLINE", 64, legacy::VertexOwner::kNone, {"AcDbPolyFaceMesh"}},
      {"POLYLINE", 16, legacy::VertexOwner::kNone, {"AcDbPolygonMesh"}},
      {"VERTEX", 128, legacy::VertexOwner::kPolyFaceMesh, {"AcDbFaceRecord"}},
      {"VERTEX", 192, legacy::VertexOwner::kPolyFaceMesh, {"AcDbVertex", "AcDbPolyFaceMeshVertex"}},
      {"VERTEX", 0, legacy::VertexOwner::k3d, {"AcDbVertex", "AcDb3dPolylineVertex"}},
      {"VERTEX", 64, legacy::VertexOwner::kNone, {"AcDbVertex", "AcDbPolygonMeshVertex"}},
      {"ARC", 0, legacy::VertexOwner::kNone, {"AcDbCircle", "AcDbArc"}},
      {"SEQEND", 0, legacy::VertexOwner::kNone, {}},
      {"DIMSTYLE", 0, legacy::VertexOwner::kNone, {"AcDbSymbolTableRecord", "AcDbDimStyleTableRecord"}},
  };
  for (const Case& c : cases) {
    std::string flags = std::to_string(c.flags);
    std::vector<RawTag> tags = {{70, flags, 0}};
    legacy::Subclasses s = legacy::subclasses_of(c.type, tags, c.owner);
    std::vector<std::string> markers;
    // Only the first `count` entries of the list are read. AcDbEntity is not among them: SEQEND
    // expects none here although its saved form carries that marker. The `entity` member covers
    // it.
    for (std::size_t i = 0; i < s.count; ++i) markers.emplace_back(s.list[i].marker);
    EXPECT_EQ(markers, c.markers) << c.type << " " << c.flags;
  }
  // A type the table does not know keeps its codes after the entity's own.
  legacy::Subclasses unknown = legacy::subclasses_of("HELIX3D", {}, legacy::VertexOwner::kNone);
  EXPECT_TRUE(unknown.entity);
  // A place equal to `count` lies past the last subclass, so no listed subclass claims the code.
  EXPECT_EQ(unknown.place(10), unknown.count);
  // Group 8, the layer, is common to all entities. Group 39, the thickness, belongs to a type's
  // own subclass and must not be taken for a common code.
  EXPECT_TRUE(brimlo::dxf::is_common_entity_code(8));
  EXPECT_FALSE(brimlo::dxf::is_common_entity_code(39));
}

// A new fixture object is made for each test, so every test has its own `dir_` and may reuse names
// such as out.dxf.
class LegacyDrawing : public testing::Test {
 protected:
  fixture::TempDir dir_;
};

TEST_F(LegacyDrawing, R12IsUsableInTheDatabase) {
  auto db = fixture::read(dir_, kR12);
  // The source defines only $MODEL_SPACE. Finding both names shows that the old one was translated
  // and that paper space was created.
  BmDbObjectId model = db->modelSpaceId(), paper = space(*db, L"*Paper_Space");
  ASSERT_FALSE(model.isNull());
  ASSERT_FALSE(paper.isNull());
  // Paper-space entities went to paper space; the circle's layer came into being.
  EXPECT_EQ(layer_names(fixture::entities(model)),
            (std::vector<std::wstring>{L"WALLS", L"WALLS", L"0", L"GHOST"}));
  // The two entities with group 67 set to 1, in file order: the viewport, then the line. The
  // viewport check below relies on index 0.
  std::vector<BmDbObjectId> sheet = fixture::entities(paper);
  ASSERT_EQ(sheet.size(), 2u);
  for (BmDbObjectId id : fixture::entities(model)) {
    Open<BmDbEntity> e(id, BmDb::kForRead);
    EXPECT_EQ(e->blockId(), model);
  }
  for (const wchar_t* name : {L"*Model_Space", L"*Paper_Space"}) expect_layout(*db, name);
  // The source has no OBJECTS section, so these dictionaries and their entries were all made while
  // reading.
  EXPECT_EQ(dictionary_keys(db->layoutDictionaryId()), (std::vector<std::wstring>{L"Layout1", L"Model"}));
  EXPECT_EQ(dictionary_keys(db->plotStyleNameDictionaryId()), (std::vector<std::wstring>{L"Normal"}));
  EXPECT_EQ(dictionary_keys(db->namedObjectsDictionaryId()),
            (std::vector<std::wstring>{L"ACAD_GROUP", L"ACAD_LAYOUT", L"ACAD_PLOTSTYLENAME"}));
  EXPECT_FALSE(db->byLayerLinetype().isNull());
  EXPECT_FALSE(db->byBlockLinetype().isNull());
  {
    Open<BmDbLayerTableRecord> walls(fixture::record(db->layerTableId(), L"WALLS"), BmDb::kForRead);
    ASSERT_TRUE(walls);
    // R12 layers name no plot style, so "Normal" was supplied by the upgrade.
    EXPECT_EQ(walls->plotStyleName().str(), L"Normal");
    EXPECT_EQ(walls->linetypeObjectId(), db->continuousLinetype());
  }
  // The block reference, its attribute and the block with its definition.
  Open<BmDbBlockReference> insert(fixture::entities(model)[1], BmDb::kForRead);
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->blockTableRecord(), space(*db, L"DOOR"));
  std::vector<BmDbObjectId> attributes = fixture::attributes(insert->objectId());
  ASSERT_FALSE(attributes.empty());
  {
    Open<BmDbAttribute> attribute(attributes[0], BmDb::kForRead);
    EXPECT_EQ(attribute->ownerId(), insert->objectId());
  }
  Open<BmDbBlockTableRecord> door(space(*db, L"DOOR"), BmDb::kForRead);
  EXPECT_TRUE(door->hasAttributeDefinitions());
  Open<BmDbViewport> viewport(sheet[0], BmDb::kForRead);
  ASSERT_TRUE(viewport);
  // The number comes from group 69, which is 2; group 68 holds 1, so mixing up the two would show.
  EXPECT_EQ(viewport->number(), 2);
  // The frozen layer comes from the nested braces in the viewport's MVIEW data, where group 1003
  // names WALLS. It must have become the id of that layer.
  BmDbObjectIdArray frozen;
  EXPECT_EQ(viewport->getFrozenLayerList(frozen), Brim::eOk);
  ASSERT_EQ(frozen.length(), 1);
  EXPECT_EQ(frozen[0], fixture::record(db->layerTableId(), L"WALLS"));
}

TEST_F(LegacyDrawing, R12SavesWithSubclassesOwnersAndLayouts) {
  auto db = fixture::read(dir_, kR12);
  ASSERT_EQ(db->saveAs(dir_.file("out.dxf").c_str()), Brim::eOk);
  std::string text = dir_.text("out.dxf");
  std::vector<Object> objects = objects_of(text);
  expect_handles_and_owners(objects);
  // No trace of the old block name may remain, neither in a block nor in a reference to one.
  EXPECT_EQ(text.find("$MODEL_SPACE"), std::string::npos);
  EXPECT_EQ(text.find("MVIEW"), std::string::npos);  // the view is in the viewport's own codes now
  EXPECT_NE(text.find("$ACADVER\n  1\nAC1032\n"), std::string::npos);
  struct Case {
    const char* type;
    std::vector<std::string> markers;
    int code;
    const char* subclass;
  };
  // Each row gives the full marker list and the subclass one group must land in. Some types appear
  // twice because their groups are split: an ATTDEF keeps its text, group 1, in AcDbText, while
  // group 73 is its field length and goes to AcDbAttributeDefinition. In a TEXT the same 73 is the
  // vertical alignment, in the second AcDbText. For a LAYOUT the first 330 is the owner and so
  // stands before the markers.
  const Case cases[] = {
      {"TEXT", {"AcDbEntity", "AcDbText", "AcDbText"}, 73, "AcDbText#2"},
      {"TEXT", {"AcDbEntity", "AcDbText", "AcDbText"}, 8, "AcDbEntity"},
      {"ATTRIB", {"AcDbEntity", "AcDbText", "AcDbAttribute"}, 2, "AcDbAttribute"},
      {"ATTDEF", {"AcDbEntity", "AcDbText", "AcDbAttributeDefinition"}, 73, "AcDbAttributeDefinition"},
      {"ATTDEF", {"AcDbEntity", "AcDbText", "AcDbAttributeDefinition"}, 1, "AcDbText"},
      {"INSERT", {"AcDbEntity", "AcDbBlockReference"}, 66, "AcDbBlockReference"},
      {"POLYLINE", {"AcDbEntity", "AcDb3dPolyline"}, 70, "AcDb3dPolyline"},
      {"VERTEX", {"AcDbEntity", "AcDbVertex", "AcDb3dPolylineVertex"}, 10, "AcDb3dPolylineVertex"},
      {"SEQEND", {"AcDbEntity"}, 8, "AcDbEntity"},
      {"VIEWPORT", {"AcDbEntity", "AcDbViewport"}, 67, "AcDbEntity"},
      {"VIEWPORT", {"AcDbEntity", "AcDbViewport"}, 331, "AcDbViewport"},
      {"BLOCK", {"AcDbEntity", "AcDbBlockBegin"}, 2, "AcDbBlockBegin"},
      {"ENDBLK", {"AcDbEntity", "AcDbBlockEnd"}, 8, "AcDbEntity"},
      {"LAYER", {"AcDbSymbolTableRecord", "AcDbLayerTableRecord"}, 390, "AcDbLayerTableRecord"},
      {"LTYPE", {"AcDbSymbolTableRecord", "AcDbLinetypeTableRecord"}, 72, "AcDbLinetypeTableRecord"},
      {"BLOCK_RECORD", {"AcDbSymbolTableRecord", "AcDbBlockTableRecord"}, 340, "AcDbBlockTableRecord"},
      {"TABLE", {"AcDbSymbolTable"}, 70, "AcDbSymbolTable"},
      {"LAYOUT", {"AcDbPlotSettings", "AcDbLayout"}, 330, "<before markers>"},
  };
  for (const Case& c : cases) {
    const Object* o = first(objects, c.type);
    // Stops the test before a null pointer is used when the type is absent from the output.
    ASSERT_TRUE(o) << c.type;
    EXPECT_EQ(o->markers(), c.markers) << c.type;
    EXPECT_EQ(o->subclass_of(c.code), c.subclass) << c.type << " " << c.code;
  }
  // The circle is the one object with a handle in the source. It must keep it, so the handles made
  // for the others have to avoid 7F.
  EXPECT_EQ(first(objects, "CIRCLE")->value(5), "7F");
  // The R12 view: centre and height in the viewport's codes, switches in its flags.
  const Object* viewport = first(objects, "VIEWPORT");
  EXPECT_EQ(viewport->value(12), "5.0");
  EXPECT_EQ(viewport->value(22), "6.0");
  EXPECT_EQ(viewport->value(45), "20.0");
  // Fast zoom 1 gives 128, the UCS icon value 3 gives 32 for visible plus 64 for at the origin,
  // and grid 1 gives 512. Snap is 0 and adds nothing, so the sum is 736.
  EXPECT_EQ(viewport->value(90), std::to_string(128 | 32 | 64 | 512));
  std::vector<std::string> sections;
  // A section's name is the first pair after its "0" pair, so value(2) finds it even in HEADER,
  // where many pairs follow.
  for (std::size_t i = 0; i + 1 < objects.size(); ++i)
    if (objects[i].type == "SECTION") sections.push_back(objects[i].value(2));
  // The order counts as well as the presence: the source has neither CLASSES nor OBJECTS.
  EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}));
  std::vector<std::string> tables;
  for (const Object& o : objects)
    if (o.type == "TABLE") tables.push_back(o.value(2));
  // The source brings only LTYPE and LAYER; the other seven tables were added.
  EXPECT_EQ(tables, (std::vector<std::string>{"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID",
                                              "DIMSTYLE", "BLOCK_RECORD"}));
}

TEST_F(LegacyDrawing, UpgradedFilesSaveAgainUnchanged) {
  // Once saved, a drawing reads as AC1032: saving it again gives the same bytes.
  for (const std::string* source : {&kR12, &kR14}) {
    auto db = fixture::read(dir_, *source);
    // Writes the upgraded drawing as first.dxf and reads it back, so the second save starts from a
    // current file.
    auto again = fixture::reread(*db, dir_, "first.dxf");
    ASSERT_EQ(again->saveAs(dir_.file("second.dxf").c_str()), Brim::eOk);
    // Comparing bytes catches what a comparison of content may miss, such as handles numbered
    // afresh, a changed order, or an upgrade step that runs again on its own output.
    EXPECT_EQ(dir_.text("first.dxf"), dir_.text("second.dxf"));
    EXPECT_EQ(fixture::entities(again->modelSpaceId()).size(), fixture::entities(db->modelSpaceId()).size());
  }
}

TEST_F(LegacyDrawing, R14GetsLayoutsPlotStylesAndOwners) {
  auto db = fixture::read(dir_, kR14);
  // Unlike the R12 names, these keep the file's upper-case spelling.
  for (const wchar_t* name : {L"*MODEL_SPACE", L"*PAPER_SPACE"}) expect_layout(*db, name);
  // The circle is the only entity with group 67 set, so it alone goes to paper space.
  EXPECT_EQ(fixture::entities(space(*db, L"*PAPER_SPACE")).size(), 1u);
  EXPECT_EQ(dictionary_keys(db->namedObjectsDictionaryId()),
            (std::vector<std::wstring>{L"ACAD_GROUP", L"ACAD_LAYOUT", L"ACAD_PLOTSTYLENAME"}));
  {
    Open<BmDbLayerTableRecord> zero(db->layerZero(), BmDb::kForRead);
    EXPECT_EQ(zero->plotStyleName().str(), L"Normal");
  }
  ASSERT_EQ(db->saveAs(dir_.file("out.dxf").c_str()), Brim::eOk);
  std::vector<Object> objects = objects_of(dir_.text("out.dxf"));
  expect_handles_and_owners(objects);
  // The source entities carry no group 330. The line's owner follows from its section, and the
  // circle's from its group 67; both are the block records' original handles.
  EXPECT_EQ(first(objects, "LINE")->value(330), "1F");
  EXPECT_EQ(first(objects, "CIRCLE")->value(330), "1B");
  // The first block record is model space, as r14_tables() lists it first.
  const Object* model = first(objects, "BLOCK_RECORD");
  EXPECT_EQ(model->subclass_of(340), "AcDbBlockTableRecord");
  const Object* layout = nullptr;
  // Follows the block record's group 340 to the layout with that handle, since taking the first
  // LAYOUT could give the one for paper space.
  for (const Object& o : objects)
    if (o.type == "LAYOUT" && o.value(5) == model->value(340)) layout = &o;
  ASSERT_TRUE(layout);
  // Group 1 occurs in both subclasses of a layout, and the first must be the one in the plot
  // settings.
  EXPECT_EQ(layout->subclass_of(1), "AcDbPlotSettings");
  // The layout's block is the last 330, in its layout subclass.
  EXPECT_EQ(layout->tags.back(), (std::pair<int, std::string>{330, "1F"}));
}

TEST_F(LegacyDrawing, ASectionAloneMakesACompleteDrawing) {
  // The smallest R12 files: one section, no tables, no blocks.
  const char* files[] = {R"(
0 SECTION
2 ENTITIES
0 LINE
8 PIPES
10 0.0
20 0.0
30 0.0
11 1.0
21 0.0
31 0.0
0 ENDSEC
0 EOF
)",
                         R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1009
0 ENDSEC
0 EOF
)"};
  // The first drawing names no release and uses a layer that no table defines. The second has a
  // header but no entities, so its lists of layer names are both empty.
  for (const char* file : files) {
    auto db = fixture::read(dir_, fixture::pairs(file));
    EXPECT_FALSE(db->layerZero().isNull());
    EXPECT_FALSE(db->continuousLinetype().isNull());
    EXPECT_FALSE(fixture::record(db->textStyleTableId(), L"Standard").isNull());
    EXPECT_FALSE(fixture::record(db->regAppTableId(), L"ACAD").isNull());
    EXPECT_FALSE(db->layoutDictionaryId().isNull());
    auto again = fixture::reread(*db, dir_);
    // Ids belong to one database, so the two drawings are compared by layer name.
    EXPECT_EQ(layer_names(fixture::entities(again->modelSpaceId())), layer_names(fixture::entities(db->modelSpaceId())));
    std::string text = dir_.text("out.dxf");
    expect_handles_and_owners(objects_of(text));
    EXPECT_NE(text.find("$ACADVER\n  1\nAC1032\n"), std::string::npos);
    // The records readers look for first: the active view and the standard dimension style.
    EXPECT_NE(text.find("  0\nVPORT\n"), std::string::npos);
    // The two leading spaces are part of the match, because the writer pads group codes to three
    // places.
    EXPECT_NE(text.find("  2\n*Active\n"), std::string::npos);
    EXPECT_NE(text.find("  0\nDIMSTYLE\n"), std::string::npos);
    // "EOF" and its line end take four characters. As find() gives the first match, this shows
    // both that the marker ends the file and that it occurs nowhere earlier.
    EXPECT_EQ(text.find("EOF"), text.size() - 4);
  }
}

}  // namespace
