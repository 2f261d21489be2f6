// Partial opening: which entities of model space, the layouts and blocks
// load, and that those left out are saved back byte for byte in their place,
// after edits and undo too.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db/change_set.h"
#include "db/store.h"
#include "dxf/object_fields.h"
#include "db_fixture.h"

using fixture::Open;

namespace {

// Opens one small drawing with a list of layers and checks which entities load and what a save
// writes. kDrawing holds entities in model space, paper space, a second layout and a block, and
// the fixture's open() reads it partially or in full. A full read given the same edits is the
// reference for the saved bytes. Further tests undo a change, read again in full, and give input
// that has to load in full although a partial read was asked for.
constexpr std::string_view kLayout = "142";  // a layout written in BLOCKS

const fixture::Extra kDrawing = {
    .layers = fixture::layer_record("100", "Keep") + fixture::layer_record("101", "Drop") +
              fixture::layer_record("102", "OtherA") + fixture::layer_record("103", "Keeper"),
    .block_records = fixture::block_record("141", "Part") + fixture::block_record("142", "*Paper_Space0"),
    .blocks = fixture::block({.record = "141", .begin = "150", .end = "152", .name = "Part"},
                             fixture::line("151", "141", "Drop")) +
              fixture::block({.record = "142", .begin = "160", .end = "164", .name = "*Paper_Space0"},
                             fixture::line("161", kLayout, "Drop") + fixture::line("162", kLayout, "KEEP") +
                                 fixture::line("163", kLayout, "Drop")),
    .entities = fixture::line("180", fixture::kModel, "Drop") + fixture::line("181", fixture::kModel, "keep") +
                fixture::line("182", fixture::kModel, "Drop") + fixture::line("183", fixture::kModel, "Keeper") +
                fixture::insert("184", fixture::kModel, "Part", {{.tag = "T", .value = "v", .layer = "Keep"}}) +
                fixture::line("187", fixture::kModel, "OtherA") + fixture::line("188", fixture::kPaper, "Keep") +
                fixture::line("189", fixture::kPaper, "Ghost") + fixture::line("18A", fixture::kModel, "Drop")};

const std::vector<std::wstring> kLayers = {L"KEEP", L"Other*"};

using Handles = std::set<std::uint64_t>;

// A set drops the order and any repeats. Order is covered by the tests that compare saved files.
Handles handles(BmDbObjectId blockId) {
  Handles out;
  for (const BmDbObjectId& id : fixture::entities(blockId)) out.insert(id.handle().value());
  return out;
}

class PartialRead : public fixture::DrawingTest {
 protected:
  // Null layers ask for a full read, while an empty list is still a partial one. A test that holds
  // both kinds gives them different file names.
  std::unique_ptr<BmDbDatabase> open(const std::vector<std::wstring>* layers, const std::string& name) {
    dir_.write(name, fixture::drawing(kDrawing));
    auto db = std::make_unique<BmDbDatabase>(false);
    Brim::ErrorStatus s =
        layers ? db->readDwgFilePartial(dir_.file(name).c_str(), *layers) : db->readDwgFile(dir_.file(name).c_str());
    EXPECT_EQ(s, Brim::eOk) << brimlo::text::narrow(db->lastReadError());
    return db;
  }
  /// The same edits of entities loaded in any read of kDrawing, and of records.
  static void edit(BmDbDatabase& db) {
    // The result of find is used unchecked, and find gives null for an entity left out. So only
    // handles that load with kLayers may be named here, such as 181, 187 and 162.
    auto id = [&](std::uint64_t handle) { return brimlo::db::store_of(db).find(handle)->objectId(); };
    // The new layer has to exist before setLayer names it below. Its handle is written to the file
    // too, so both kinds of read must hand out the same one for the outputs to match.
    fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"Added");
    // Each edit touches a neighbour of left-out text: 181 stands between 180 and 182, and 162
    // between 161 and 163. Erasing 187 makes 184 and 18A, both left out, follow each other in
    // model space.
    Open<BmDbEntity> recolored(id(0x181), BmDb::kForWrite), erased(id(0x187), BmDb::kForWrite),
        moved(id(0x162), BmDb::kForWrite);
    ASSERT_TRUE(recolored && erased && moved);
    EXPECT_EQ(recolored->setColorIndex(3), Brim::eOk);
    EXPECT_EQ(erased->erase(), Brim::eOk);
    EXPECT_EQ(moved->setLayer(L"Added"), Brim::eOk);
  }
};

TEST_F(PartialRead, LoadsOnlyEntitiesOfNamedLayersInModelSpaceAndLayouts) {
  auto db = open(&kLayers, "in.dxf");
  EXPECT_TRUE(db->isPartiallyOpened());
  // Names ignore case and may be patterns; "Keeper" is no match for "KEEP".
  EXPECT_EQ(handles(db->modelSpaceId()), (Handles{0x181, 0x187}));
  EXPECT_EQ(handles(fixture::paper_space(*db)), (Handles{0x188}));
  EXPECT_EQ(handles(fixture::record(db->blockTableId(), L"*Paper_Space0")), (Handles{0x162}));
  // Block definitions load in full.
  EXPECT_EQ(handles(fixture::record(db->blockTableId(), L"Part")), (Handles{0x151}));
  // An unloaded entity's layer that the table lacks is known, as it is on a full read.
  EXPECT_FALSE(fixture::record(db->layerTableId(), L"Ghost").isNull());
  // Unloaded entities cannot be reached by handle.
  EXPECT_EQ(brimlo::db::store_of(*db).find(0x180), nullptr);

  auto full = open(nullptr, "full.dxf");
  EXPECT_FALSE(full->isPartiallyOpened());
  // The seven are 180 to 184, 187 and 18A. The insert counts once, without its attribute.
  EXPECT_EQ(handles(full->modelSpaceId()).size(), 7u);
}

TEST_F(PartialRead, SavesWhatItLeftOutInPlaceAfterEdits) {
  // A full read given the same edits is the reference, byte for byte.
  for (bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited" : "unchanged");
    auto partial = open(&kLayers, "in.dxf");
    auto full = open(nullptr, "full.dxf");
    if (edited) {
      edit(*partial);
      edit(*full);
    }
    ASSERT_EQ(partial->saveAs(dir_.file("partial_out.dxf").c_str()), Brim::eOk);
    ASSERT_EQ(full->saveAs(dir_.file("full_out.dxf").c_str()), Brim::eOk);
    EXPECT_EQ(dir_.text("partial_out.dxf"), dir_.text("full_out.dxf"));
  }
}

TEST_F(PartialRead, AnyLayerListAndNoneSaveAsAFullRead) {
  // The lists run from no name at all to a pattern that matches every layer. "drop" differs in
  // case from the record, and "Ghost" has no record in the file. What loads differs from list to
  // list, but the saved bytes may not.
  const std::vector<std::vector<std::wstring>> lists = {{}, {L"*"}, {L"drop"}, {L"0"}, {L"Ghost", L"keeper"}};
  auto full = open(nullptr, "in.dxf");
  ASSERT_EQ(full->saveAs(dir_.file("full_out.dxf").c_str()), Brim::eOk);
  for (const auto& layers : lists) {
    SCOPED_TRACE(layers.empty() ? "none" : brimlo::text::narrow(layers[0]));
    BmDbDatabase db(false);
    ASSERT_EQ(db.readDwgFilePartial(dir_.file("in.dxf").c_str(), layers), Brim::eOk);
    ASSERT_EQ(db.saveAs(dir_.file("out.dxf").c_str()), Brim::eOk);
    EXPECT_EQ(dir_.text("out.dxf"), dir_.text("full_out.dxf"));
  }
}

TEST_F(PartialRead, UndoKeepsTheSameEntitiesLoaded) {
  auto db = open(&kLayers, "in.dxf");
  ASSERT_EQ(db->saveAs(dir_.file("before.dxf").c_str()), Brim::eOk);
  BmDbObjectId kept = fixture::entities(db->modelSpaceId())[0];  // 181 on Keep
  brimlo::db::Store& store = brimlo::db::store_of(*db);
  brimlo::db::ChangeSet changes(store);
  {
    Open<BmDbEntity> e(kept, BmDb::kForWrite);
    // The entity is noted before it changes, since undo can only bring back the state that was
    // noted.
    changes.note(store, *e.ptr);
    ASSERT_EQ(e->setLayer(L"Drop"), Brim::eOk);
  }
  // The entity is on "Drop" at this point, a layer that kLayers does not match. The undo must
  // still leave 181 among the loaded entities, and must not bring in any that were left out.
  changes.undo(store, brimlo::dxf::reload_entity);
  EXPECT_TRUE(db->isPartiallyOpened());
  EXPECT_EQ(handles(db->modelSpaceId()), (Handles{0x181, 0x187}));
  ASSERT_EQ(db->saveAs(dir_.file("after.dxf").c_str()), Brim::eOk);
  EXPECT_EQ(dir_.text("after.dxf"), dir_.text("before.dxf"));
}

TEST_F(PartialRead, ReadingInFullAgainLoadsEverything) {
  auto db = open(&kLayers, "in.dxf");
  // The same database object is read a second time, so the layer list and the text kept from the
  // first read must not carry over.
  ASSERT_EQ(db->readDwgFile(dir_.file("in.dxf").c_str()), Brim::eOk);
  EXPECT_FALSE(db->isPartiallyOpened());
  EXPECT_EQ(handles(db->modelSpaceId()).size(), 7u);
}

TEST_F(PartialRead, DuplicateHandlesAmongUnloadedEntitiesOpenTheDrawingInFull) {
  struct Case {
    const char* what;
    std::string entities;
  };
  // The repeated handle is tried with both lines left out and with one loaded, in either order. In
  // the last case the insert is 185 and its attribute takes the next handle, 186, which a loaded
  // line already has.
  const Case cases[] = {
      {"two unloaded", fixture::line("180", fixture::kModel, "Drop") + fixture::line("180", fixture::kModel, "Drop")},
      {"unloaded, then loaded",
       fixture::line("180", fixture::kModel, "Drop") + fixture::line("180", fixture::kModel, "Keep")},
      {"loaded, then unloaded",
       fixture::line("180", fixture::kModel, "Keep") + fixture::line("180", fixture::kModel, "Drop")},
      {"an attribute of an unloaded insert",
       fixture::line("186", fixture::kModel, "Keep") +
           fixture::insert("185", fixture::kModel, "Part", {{.tag = "T", .value = "v"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the entities of model space change; the layers and blocks stay as in kDrawing.
    fixture::Extra e = kDrawing;
    e.entities = c.entities;
    dir_.write("dup.dxf", fixture::drawing(e));
    BmDbDatabase db(false);
    // Entities left out keep their handles: the drawing loads in full, the repeated handle repaired.
    EXPECT_EQ(db.readDwgFilePartial(dir_.file("dup.dxf").c_str(), kLayers), Brim::eOk);
    EXPECT_EQ(db.lastReadRepairs(),
              (std::vector<std::wstring>{L"opened in full, not partially: a handle of an entity left out is used twice",
                                         L"gave new handles to 1 object whose handle was used twice"}));
    EXPECT_FALSE(db.isPartiallyOpened());
    // insert().second is false for a handle already in the set, so the loop fails if two entities
    // still share one after the repair.
    std::set<std::uint64_t> seen;
    for (const BmDbObjectId& id : fixture::entities(db.modelSpaceId())) EXPECT_TRUE(seen.insert(id.handle().value()).second);
  }
}

TEST_F(PartialRead, OlderReleasesReadInFull) {
  // An R12 drawing is upgraded on reading, so none of its entities can stay as text.
  const std::string r12 = fixture::pairs(R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1009
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
8 Drop
10 0.0
20 0.0
30 0.0
11 1.0
21 1.0
31 0.0
0 LINE
8 Keep
10 0.0
20 0.0
30 0.0
11 2.0
21 2.0
31 0.0
0 ENDSEC
0 EOF
)");
  dir_.write("r12.dxf", r12);
  BmDbDatabase db(false);
  ASSERT_EQ(db.readDwgFilePartial(dir_.file("r12.dxf").c_str(), kLayers), Brim::eOk);
  EXPECT_FALSE(db.isPartiallyOpened());
  // Both lines count, the one on "Drop" as well, which a partial read with kLayers would have left
  // out.
  EXPECT_EQ(fixture::entities(db.modelSpaceId()).size(), 2u);
}

}  // namespace
