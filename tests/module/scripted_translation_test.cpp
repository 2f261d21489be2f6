// scripted_translation_test.cpp - NOVI-STRATMAP as a script calls it, with
// the module loaded as the host loads it: what it translates and erases for
// each set of flags, the log, the undo group and the layer states after it.
#include "stratmap_fixture.h"

namespace {

using fixture::StratmapTest;

class ScriptedTest : public StratmapTest {
 protected:
  void SetUp() override {
    open_fixture("work.dxf");
    dir_.write("office.dxf", fixture::read_file(fixture::kModuleData / "office.dxf"));
    std::string error;
    ASSERT_NE(session_.modules().load((fixture::kModuleBin / "Stratmap.bmx").string(), error), nullptr) << error;
  }

  std::string saved(const std::string& name) {
    EXPECT_EQ(db()->saveAs(dir_.file(name).c_str(), true, BmDb::kDHL_1032), Brim::eOk);
    return dir_.text(name);
  }

  static bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  }
};

TEST_F(ScriptedTest, TranslatesWithTheSavedMappingsErasesEmptiedLayersAndLogs) {
  std::string printed = run(L"(NOVI-STRATMAP \"office.dxf\" 15)");
  EXPECT_TRUE(ends_with(printed, "T\n")) << printed;
  EXPECT_NE(printed.find("work.log"), std::string::npos) << printed;
  EXPECT_FALSE(dir_.text("work.log").empty());

  for (const wchar_t* erased : {L"Door", L"furn", L"text", L"old", L"empty"})
    EXPECT_FALSE(layer(erased).exists) << brimlo::text::narrow(erased);
  // A same-named applied target is the standard layer itself and stays;
  // unmapped layers stay.
  for (const wchar_t* kept : {L"wall", L"gone", L"window"}) EXPECT_TRUE(layer(kept).exists) << brimlo::text::narrow(kept);
  EXPECT_EQ(layer(L"wall").color, 7);
  EXPECT_EQ(layer(L"A-DOOR").color, 3);
  EXPECT_EQ(layer(L"A-DOOR").linetype, "DASHED");
  EXPECT_EQ(layer(L"A-FURN").linetype, "CENTER");

  auto model = entities(L"*Model_Space");
  EXPECT_EQ(model[2].layer, "A-DOOR");
  EXPECT_EQ(model[2].color, 256);
  EXPECT_EQ(model[4].layer, "A-OLD");
  EXPECT_EQ(entities(L"TABLE")[0].layer, "A-FURN");
  EXPECT_EQ(clayer_name(), "0");
}

TEST_F(ScriptedTest, AnEmptyLayerMappedToItsOwnNameIsKept) {
  dir_.write("same_name.dxf", fixture::read_file(fixture::kModuleData / "same_name.dxf"));
  EXPECT_TRUE(ends_with(run(L"(NOVI-STRATMAP \"same_name.dxf\" 7)"), "T\n"));
  EXPECT_TRUE(layer(L"gone").exists);
  EXPECT_EQ(layer(L"gone").color, 1);  // updated as its target, not erased
  EXPECT_FALSE(layer(L"empty").exists);
  EXPECT_TRUE(layer(L"A-EMPTY").exists);
}

TEST_F(ScriptedTest, ALayerNamingAnUndefinedLinetypeDoesNotEndTheReadingOfTheDrawing) {
  // The file is its own standard: A-WALL's saved names take in A-LATE, which
  // comes after the layer without a linetype.
  open_fixture("undefined_linetype.dxf");
  dir_.write("std.dxf", fixture::read_file(fixture::kModuleData / "undefined_linetype.dxf"));
  std::string printed = run(L"(NOVI-STRATMAP \"std.dxf\" 8)");
  EXPECT_TRUE(ends_with(printed, "T\n")) << printed;
  EXPECT_NE(printed.find("A-BAD names the linetype NOSUCH"), std::string::npos) << printed;
  EXPECT_EQ(entities(L"*Model_Space")[1].layer, "A-WALL");
  EXPECT_FALSE(layer(L"A-LATE").exists);
  EXPECT_NE(dir_.text("undefined_linetype.log").find("A-LATE"), std::string::npos);
}

TEST_F(ScriptedTest, OneUndoTakesTheWholeTranslationBack) {
  std::string before = saved("before.dxf");
  EXPECT_TRUE(ends_with(run(L"(NOVI-STRATMAP \"office.dxf\" 15)"), "T\n"));
  EXPECT_FALSE(layer(L"Door").exists);
  run(L"U");
  EXPECT_TRUE(layer(L"Door").exists);
  EXPECT_EQ(saved("after.dxf"), before);
}

TEST_F(ScriptedTest, FlagsChooseByLayerResetsBlocksAndTheLog) {
  struct Row {
    int flags;
    int door_color;       // the moved Door line's colour afterwards
    const char* in_block;  // the layer of the TABLE block's circle afterwards
    bool furn_erased;      // furn still holds block content when blocks are left alone
    bool log;
  } rows[] = {
      {0, 2, "furn", false, false},
      {16, 2, "furn", false, false},  // bit 4 has no effect
      {1 | 4, 256, "A-FURN", true, false},
      {8, 2, "furn", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    open_fixture("work.dxf");
    std::filesystem::remove(dir_.file("work.log"));
    std::string printed = run(L"(NOVI-STRATMAP \"office.dxf\" " + std::to_wstring(row.flags) + L")");
    EXPECT_TRUE(ends_with(printed, "T\n")) << printed;
    auto model = entities(L"*Model_Space");
    EXPECT_EQ(model[2].layer, "A-DOOR");
    EXPECT_EQ(model[2].color, row.door_color);
    EXPECT_TRUE(model[2].transparencyByLayer);  // always reset by the scripted translation
    EXPECT_EQ(model[0].linetype, row.flags & 2 ? "ByLayer" : "DASHED");
    EXPECT_EQ(entities(L"TABLE")[0].layer, row.in_block);
    EXPECT_EQ(!layer(L"furn").exists, row.furn_erased);
    EXPECT_FALSE(layer(L"Door").exists);
    EXPECT_EQ(std::filesystem::exists(dir_.file("work.log")), row.log);
  }
}

TEST_F(ScriptedTest, AStandardWithoutSavedMappingsTranslatesNothing) {
  // The drawing itself as standard: every name matches, but nothing is saved on its layers.
  dir_.write("same.dxf", fixture::read_file(fixture::kModuleData / "work.dxf"));
  std::string before = saved("before.dxf");
  std::string printed = run(L"(NOVI-STRATMAP \"same.dxf\")");
  EXPECT_TRUE(ends_with(printed, "nil\n")) << printed;
  auto old = layer(L"old");
  EXPECT_TRUE(old.exists && old.frozen && old.locked);
  EXPECT_TRUE(layer(L"gone").exists);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("before.log")));
  EXPECT_FALSE(layer(L"A-DOOR").exists);
}

TEST_F(ScriptedTest, APartiallyOpenedDrawingIsTranslatedButNothingIsErased) {
  ASSERT_EQ(db()->readDwgFilePartial(dir_.file("work.dxf").c_str(), {L"wall", L"Door"}), Brim::eOk);
  ASSERT_TRUE(db()->isPartiallyOpened());
  EXPECT_TRUE(ends_with(run(L"(NOVI-STRATMAP \"office.dxf\" 15)"), "T\n"));
  auto model = entities(L"*Model_Space");
  ASSERT_EQ(model.size(), 3u);  // only the lines on wall and Door are loaded
  EXPECT_EQ(model[2].layer, "A-DOOR");
  for (const wchar_t* kept : {L"Door", L"furn", L"text", L"old", L"empty"})
    EXPECT_TRUE(layer(kept).exists) << brimlo::text::narrow(kept);

  // The entities that were never loaded are saved as they were.
  saved("partial.dxf");
  BmDbDatabase full(false, true);
  ASSERT_EQ(full.readDwgFile(dir_.file("partial.dxf").c_str()), Brim::eOk);
  std::vector<std::string> layers;
  BmDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(bmdbOpenObject(space, full.modelSpaceId(), BmDb::kForRead), Brim::eOk);
  BmDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  for (; !it->done(); it->step()) {
    BmDbEntity* e = nullptr;
    it->getEntity(e, BmDb::kForRead);
    layers.push_back(brimlo::text::narrow(e->layer()));
    e->close();
  }
  delete it;
  space->close();
  EXPECT_EQ(layers, (std::vector<std::string>{"wall", "wall", "A-DOOR", "window", "old", "furn"}));
}

TEST_F(ScriptedTest, EchoAndUndoControlAreLeftAsTheyWere) {
  struct Row {
    const wchar_t* setup;
    const char* echo_after;
  } rows[] = {{L"(setvar \"CMDECHO\" 0)", "0"}, {L"(setvar \"CMDECHO\" 1)", "1"}, {L"UNDO C N", "1"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(brimlo::text::narrow(row.setup));
    open_fixture("work.dxf");
    run(L"(setvar \"CMDECHO\" 1)");
    run(row.setup);
    EXPECT_TRUE(ends_with(run(L"(NOVI-STRATMAP \"office.dxf\" 7)"), "T\n"));
    EXPECT_EQ(run(L"(getvar \"CMDECHO\")"), std::string(row.echo_after) + "\n");
    EXPECT_EQ(session_.current()->undo().explicit_groups(), 0);
  }
}

}  // namespace

namespace {

using fixture::StratmapTest;

/// A drawing of the layers given with a LINE on each one named, and a
/// standard whose target layers carry the given saved mappings.
class SmallDrawingTest : public StratmapTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_NE(session_.modules().load((fixture::kModuleBin / "Stratmap.bmx").string(), error), nullptr) << error;
  }

  void open_drawing(const std::vector<std::string>& layers, const std::vector<std::string>& lines_on) {
    fixture::Extra e;
    int handle = 0x200;
    for (const std::string& name : layers) e.layers += fixture::layer_record(hex(handle++), name);
    for (const std::string& name : lines_on) e.entities += fixture::line(hex(handle++), fixture::kModel, name);
    open(fixture::drawing(e), "small.dxf");
  }

  /// The standard std.dxf: each target with the names saved on it.
  /// A standard whose targets name the given linetype (one of the file's own
  /// when it is not Continuous).
  void write_standard(const std::vector<std::pair<std::string, std::vector<std::string>>>& targets,
                      const std::string& linetype = "Continuous") {
    fixture::Extra e;
    e.appids = fixture::appid_record("1FF", "BMSTRATMAP");
    if (linetype != "Continuous")
      e.linetypes = fixture::linetype_record("1FE", linetype, fixture::Linetype{0, "Dots", {{0.0}, {-0.25}}});
    int handle = 0x200;
    for (const auto& [target, sources] : targets) {
      std::string saved = "1001 BMSTRATMAP\n";
      for (const std::string& s : sources) saved += "1000 " + s + "\n";
      e.layers += fixture::layer_record(hex(handle++), target, {0, 7, linetype, saved});
    }
    dir_.write("std.dxf", fixture::drawing(e));
  }

  static std::string hex(int value) {
    std::ostringstream out;
    out << std::uppercase << std::hex << value;
    return out.str();
  }
};

TEST_F(SmallDrawingTest, AnEmptySourceThatIsAnAppliedTargetIsKeptByTheScriptToo) {
  // other maps to WALL, so the layer wall is the standard WALL itself, though
  // wall is mapped elsewhere; the dialog keeps it as well.
  open_drawing({"wall", "other", "spare"}, {});
  write_standard({{"X", {"wall", "spare"}}, {"WALL", {"other"}}});
  EXPECT_NE(run(L"(NOVI-STRATMAP \"std.dxf\" 0)").find("T\n"), std::string::npos);
  EXPECT_TRUE(layer(L"wall").exists);
  EXPECT_FALSE(layer(L"other").exists);
  EXPECT_FALSE(layer(L"spare").exists);
  EXPECT_TRUE(layer(L"X").exists);
}

TEST_F(SmallDrawingTest, TargetNamesTheHostRefusesAreReportedAndLeftOut) {
  const std::string overlong(300, 'L');
  open_drawing({"a", "b", "c"}, {"a", "b", "c"});
  write_standard({{"A<>B", {"a"}}, {overlong, {"b"}}, {"GOOD", {"c"}}});
  std::string printed = run(L"(NOVI-STRATMAP \"std.dxf\" 0)");
  EXPECT_EQ(printed.find("!Utility"), std::string::npos) << printed;
  EXPECT_NE(printed.find("The target layer A<>B cannot be created"), std::string::npos) << printed;
  EXPECT_NE(printed.find("The target layer " + overlong + " cannot be created"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Translated 1 layers: 1 objects moved, 1 layers erased."), std::string::npos) << printed;
  auto model = entities(L"*Model_Space");
  EXPECT_EQ(model[0].layer, "a");
  EXPECT_EQ(model[1].layer, "b");
  EXPECT_EQ(model[2].layer, "GOOD");
  EXPECT_TRUE(layer(L"a").exists);
  EXPECT_TRUE(layer(L"b").exists);

  // Nothing left to translate answers nil.
  open_drawing({"a"}, {"a"});
  write_standard({{"A<>B", {"a"}}});
  printed = run(L"(NOVI-STRATMAP \"std.dxf\" 0)");
  EXPECT_NE(printed.find("nil\n"), std::string::npos) << printed;
}

TEST_F(SmallDrawingTest, EachOfHundredsOfTargetsGetsTheObjectsOfItsOwnSources) {
  // More distinct targets than the walk's compact per-layer answers can
  // number: the later ones take its other path, and none may be confused.
  constexpr int kLayers = 400, kTargets = 300;
  std::vector<std::string> layers, lines;
  std::vector<std::pair<std::string, std::vector<std::string>>> targets;
  for (int i = 0; i < kLayers; ++i) {
    layers.push_back("S" + std::to_string(i));
    lines.push_back(layers.back());
  }
  lines.insert(lines.end(), layers.rbegin(), layers.rend());
  for (int i = 0; i < kTargets; ++i) targets.push_back({"T" + std::to_string(i), {"S" + std::to_string(i)}});
  open_drawing(layers, lines);
  write_standard(targets);
  EXPECT_NE(run(L"(NOVI-STRATMAP \"std.dxf\" 0)").find("T\n"), std::string::npos);
  const auto model = entities(L"*Model_Space");
  ASSERT_EQ(model.size(), lines.size());
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const int source = std::stoi(lines[at].substr(1));
    const std::string expected = source < kTargets ? "T" + std::to_string(source) : lines[at];
    EXPECT_EQ(model[at].layer, expected) << "line " << at << " of layer " << lines[at];
  }
}

TEST_F(SmallDrawingTest, NamesMatchUnderUnicodeCaseFolding) {
  // The saved name and the target differ from the drawing's layer only in
  // letter case: the layer is the target itself and keeps its objects.
  open_drawing({"\xCE\xA3\xCF\x80\xCE\xAF\xCF\x84\xCE\xB9", "old"}, {"old"});  // Σπίτι
  write_standard({{"\xCE\xA3\xCE\xA0\xCE\x8A\xCE\xA4\xCE\x99", {"OLD", "\xCF\x83\xCF\x80\xCE\xAF\xCF\x84\xCE\xB9"}}});
  std::string printed = run(L"(NOVI-STRATMAP \"std.dxf\" 0)");
  EXPECT_NE(printed.find("Translated 2 layers: 1 objects moved, 1 layers erased."), std::string::npos) << printed;
  EXPECT_TRUE(layer(L"\u03a3\u03c0\u03af\u03c4\u03b9").exists);
  EXPECT_EQ(entities(L"*Model_Space")[0].layer, "\xCE\xA3\xCF\x80\xCE\xAF\xCF\x84\xCE\xB9");
}

TEST_F(SmallDrawingTest, TheSummaryCountsWhatWasDone) {
  std::vector<std::string> lines(1234, "a");
  lines.insert(lines.end(), {"b", "b", "keep"});
  open_drawing({"a", "b", "keep", "empty"}, lines);
  write_standard({{"T", {"a", "b", "empty"}}});
  std::string printed = run(L"(NOVI-STRATMAP \"std.dxf\" 0)");
  EXPECT_NE(printed.find("\nTranslated 3 layers: 1,236 objects moved, 3 layers erased.\n"), std::string::npos)
      << printed;
}

}  // namespace

namespace {

TEST_F(SmallDrawingTest, ARunThatMapsNothingLeavesTheDrawingAsItWas) {
  // A layer only an entity names, a locked layer, another current layer and a
  // target whose linetype the drawing lacks: the run unlocks, makes "0"
  // current, copies the linetype and puts everything back.
  fixture::Extra e;
  e.layers = fixture::layer_record("200", "locked", {4, 7, "Continuous"}) + fixture::layer_record("201", "current");
  e.entities = fixture::line("210", fixture::kModel, "IMPLIED") + fixture::line("211", fixture::kModel, "locked");
  std::string dxf = fixture::drawing(e);
  const std::string clayer = "$CLAYER\n  8\n0\n";
  dxf.replace(dxf.find(clayer), clayer.size(), "$CLAYER\n  8\ncurrent\n");
  open(dxf, "small.dxf");
  write_standard({{"T", {"nosuchlayer"}}}, "STRAT_DOTS");
  EXPECT_NE(run(L"(NOVI-STRATMAP \"std.dxf\" 15)").find("nil\n"), std::string::npos);
  EXPECT_FALSE(session_.current()->modified());
  EXPECT_EQ(db()->saveAs(dir_.file("after.dxf").c_str(), true, BmDb::kDHL_1032), Brim::eOk);
  // The drawing saved as it was read, for comparison.
  open(dxf, "small.dxf");
  EXPECT_EQ(db()->saveAs(dir_.file("before.dxf").c_str(), true, BmDb::kDHL_1032), Brim::eOk);
  EXPECT_TRUE(dir_.text("after.dxf") == dir_.text("before.dxf"));
}

}  // namespace
