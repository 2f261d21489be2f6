// mapping_file_test.cpp - saving mappings into a mapping file: its layers and
// saved-mapping lists, loading it back, the file dialog, and the failures
// that leave the mappings unsaved.
#include <cstdio>

#include "dialog_library/dialog_driver.h"
#include "files/mapping_app.h"
#include "stratmap_fixture.h"

namespace {

namespace fs = std::filesystem;
using fixture::StratmapTest;

/// Answers the file dialog with one path (or cancels, also after the first
/// call when cancelLater is set) and notes how it was asked; answers the
/// question about replacing a file with the ids of replaceAnswers in turn.
class FileDialogDriver : public brimlo::uilib::DialogDriver {
 public:
  void update_display() override {}
  // An empty answer cancels every call. The call is counted before the test, so with cancelLater
  // set the first call still returns the path and the second and later ones cancel.
  int file_nav_dialog(const std::wstring& title, const std::wstring& defaultName, const std::wstring& extensions,
                      const std::wstring& dialogName, int flags, std::vector<std::wstring>& chosen) override {
    ++calls;
    // Kept in this order, so asked[2] is the extension list. It is noted for cancelled calls too.
    asked = {title, defaultName, extensions, dialogName};
    askedFlags = flags;
    if (answer.empty() || (cancelLater && calls > 1)) return RTCAN;
    chosen.push_back(answer);
    return RTNORM;
  }
  int help(const std::wstring&, const std::wstring&, int) override { return RTERROR; }
  // The key is recorded before the answer is chosen, so unanswered questions are counted as well.
  // Each id is used once; when none is left the result is -1.
  int task_dialog(const std::wstring& key, const std::vector<int>&) override {
    tasks.push_back(key);
    if (replaceAnswers.empty()) return -1;
    int id = replaceAnswers.front();
    replaceAnswers.erase(replaceAnswers.begin());
    return id;
  }

  std::wstring answer;
  bool cancelLater = false;
  std::vector<int> replaceAnswers;
  std::vector<std::wstring> tasks;
  int calls = 0;
  std::vector<std::wstring> asked;
  int askedFlags = 0;
};

/// A layer of a saved file as the tests compare it.
struct SavedLayer {
  std::string name;
  int color;
  std::string linetype;
  // In hundredths of a millimetre, so 25 is 0.25 mm; -3 stands for the default weight.
  int lineWeight;
  std::vector<std::string> savedNames;  // the 1000 groups of the mapping application
  // Compares savedNames as a sequence, so the order of the names counts as well as their presence.
  bool operator==(const SavedLayer&) const = default;
};

// Lets a failed comparison print the layers in readable form.
std::ostream& operator<<(std::ostream& out, const SavedLayer& l) {
  out << l.name << " " << l.color << " " << l.linetype << " " << l.lineWeight << " [";
  for (const std::string& n : l.savedNames) out << n << ";";
  return out << "]";
}

class MappingFileTest : public StratmapTest {
 protected:
  MappingFileTest() { session_.set_ui(&driver_); }
  // The session belongs to the base class and outlives driver_, so it must let go of the pointer
  // before driver_ is destroyed.
  ~MappingFileTest() override { session_.set_ui(nullptr); }

  /// Every layer of a saved file, in table order, with its saved names.
  std::vector<SavedLayer> saved_layers(const std::wstring& path) {
    std::vector<SavedLayer> out;
    // Created without a default drawing, because readDwgFile supplies the whole content.
    BmDbDatabase file(false, true);
    EXPECT_EQ(file.readDwgFile(path.c_str()), Brim::eOk) << brimlo::text::narrow(file.lastReadError());
    fixture::Open<BmDbLayerTable> table(file.layerTableId(), BmDb::kForRead);
    if (!table) return out;
    BmDbSymbolTableIterator* it = nullptr;
    table->newIterator(it);
    for (; !it->done(); it->step()) {
      BmDbLayerTableRecord* layer = nullptr;
      EXPECT_EQ(it->getRecord(layer, BmDb::kForRead), Brim::eOk);
      SavedLayer s{brimlo::text::narrow(layer->name()), layer->color().colorIndex(), {}, layer->lineWeight(), {}};
      fixture::Open<BmDbLinetypeTableRecord> linetype(layer->linetypeObjectId(), BmDb::kForRead);
      if (linetype) s.linetype = brimlo::text::narrow(linetype->name());
      // Null for a layer without saved names: the loop is then skipped and savedNames stays empty.
      // Otherwise the chain starts with the 1001 application name, followed by one 1000 group per
      // source.
      resbuf* chain = layer->xData(kMappingAppName);
      for (resbuf* rb = chain; rb; rb = rb->rbnext) {
        if (rb == chain) EXPECT_EQ(rb->restype, 1001);
        else if (rb->restype == 1000) s.savedNames.push_back(brimlo::text::narrow(rb->resval.rstring));
      }
      // The caller owns the chain and must free it; the names have been copied into savedNames by
      // now.
      bmutRelRb(chain);
      layer->close();
      out.push_back(s);
    }
    // newIterator hands the iterator over to the caller.
    delete it;
    return out;
  }

  // Builds the expected message from the same string resource the program uses, so a change of
  // wording does not break the tests.
  std::string format(UINT id, const CString& a, const CString& b) {
    CString text;
    text.Format(LoadResourceString(id).GetString(), a, b);
    return brimlo::text::narrow(text.GetString());
  }

  FileDialogDriver driver_;
};

TEST_F(MappingFileTest, WritesTheMappedTargetsWithTheirSourcesAndLoadsBack) {
  open_fixture("work.dxf");
  auto state = make_state();
  CLyrRcd* furniture = add_target(*state, L"A-FURN", 30, L"CENTER");
  furniture->m_lineWeight = 18;
  map(*state, L"text", furniture);
  map(*state, L"furn", furniture);
  CLyrRcd* door = add_target(*state, L"A-DOOR", 3, L"DASHED");
  door->m_lineWeight = 35;
  map(*state, L"Door", door);
  CLyrRcd* zero = add_target(*state, L"0", 5);
  zero->m_lineWeight = 50;
  map(*state, L"wall", zero);
  // A target without sources; the file must not contain it.
  add_target(*state, L"UNUSED", 6);
  state->m_mappingsSaved = false;
  driver_.answer = dir_.file("office.dws");

  // Emptied first, so that the check after the save sees only what SaveMappings prints, which is
  // nothing on success.
  out_.str({});
  state->SaveMappings();
  EXPECT_EQ(out_.str(), "");
  EXPECT_TRUE(state->m_mappingsSaved);
  EXPECT_EQ(state->m_standardsFile, driver_.answer.c_str());
  EXPECT_EQ(driver_.asked, (std::vector<std::wstring>{LoadResourceString(30).GetString(), L"", L"dwg;csv",
                                                      L"BmStratmapFindFile"}));
  EXPECT_EQ(driver_.askedFlags, 1);

  // Default drawing first; one layer per mapped target, sources in layer-table
  // order (furn before text), the target "0" on the default layer "0".
  std::vector<SavedLayer> layers = saved_layers(driver_.answer);
  EXPECT_EQ(layers, (std::vector<SavedLayer>{{"0", 5, "Continuous", 50, {"wall"}},
                                             {"A-DOOR", 3, "DASHED", 35, {"Door"}},
                                             {"A-FURN", 30, "CENTER", 18, {"furn", "text"}}}));
  EXPECT_NE(dir_.text("office.dws").find("$ACADVER\n  1\nAC1032\n"), std::string::npos);

  // Read back into a fresh state on the same drawing: the same mappings.
  auto again = make_state();
  CObList mapped;
  ASSERT_TRUE(again->LoadStandardsFile(state->m_standardsFile, mapped));
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
  // GetNext returns the current record and moves pos on, until pos is null. The pairs follow the
  // target layers in the file: "0", A-DOOR, then A-FURN with its two sources.
  for (POSITION pos = mapped.GetHeadPosition(); pos;) {
    auto* r = static_cast<CLyrRcd*>(mapped.GetNext(pos));
    pairs.emplace_back(r->m_name.GetString(), r->m_target->m_name.GetString());
  }
  EXPECT_EQ(pairs, (std::vector<std::pair<std::wstring, std::wstring>>{
                       {L"wall", L"0"}, {L"Door", L"A-DOOR"}, {L"furn", L"A-FURN"}, {L"text", L"A-FURN"}}));
}

TEST_F(MappingFileTest, APeerReaderSeesTheTargetLayersAndTheirSavedNames) {
  open_fixture("work.dxf");
  auto state = make_state();
  CLyrRcd* furniture = add_target(*state, L"A-FURN", 30, L"CENTER");
  furniture->m_lineWeight = 18;
  // The reader reports transparency as a fraction: alpha 51 of 255 is 0.20 opaque, which gives the
  // 0.80 expected for A-FURN.
  furniture->m_transparency.setAlpha(51);
  map(*state, L"text", furniture);
  CLyrRcd* wall = add_target(*state, L"A-WALL", 1, L"DASHED");
  wall->m_lineWeight = 25;
  map(*state, L"wall", wall);
  // The order of the map calls does not show in the file. Sources are taken in the drawing's layer
  // order, wall before furn before text, so A-WALL is written before A-FURN.
  map(*state, L"furn", furniture);
  driver_.answer = dir_.file("peer.dwg");
  state->SaveMappings();
  ASSERT_TRUE(state->m_mappingsSaved);

  // The reader's error output is joined to its normal output, so a Python failure shows up in the
  // compared text.
  std::string command = "/usr/bin/python3 '" + (fixture::kModuleData / "read_mapping_file.py").string() + "' '" +
                        brimlo::text::narrow(driver_.answer) + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_EQ(output,
            "version AC1032 appid True\n"
            "0|7|Continuous|-3|0.00|\n"
            "A-WALL|1|DASHED|25|0.00|wall\n"
            "A-FURN|30|CENTER|18|0.80|furn,text\n"
            "Defpoints|7|Continuous|-3|0.00|\n"  // the reader adds it to a drawing without one
            "audit errors 0 fixes 0\n");
}

TEST_F(MappingFileTest, ReplacesAnExistingFileAndWritesAnEmptyOneWithoutMappings) {
  open_fixture("work.dxf");
  auto state = make_state();
  dir_.write("old.dwg", "old content\n");
  driver_.answer = dir_.file("old.dwg");
  driver_.replaceAnswers = {IDYES};
  state->SaveMappings();
  EXPECT_TRUE(state->m_mappingsSaved);
  EXPECT_EQ(driver_.tasks, std::vector<std::wstring>{L"BmStandard.ReplaceFile"});
  std::vector<SavedLayer> layers = saved_layers(driver_.answer);
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_TRUE(layers[0].savedNames.empty());
  BmDbDatabase file(false, true);
  ASSERT_EQ(file.readDwgFile(driver_.answer.c_str()), Brim::eOk);
  // The application is registered even when there are no names to save.
  EXPECT_FALSE(fixture::record(file.regAppTableId(), kMappingAppName).isNull());
}

TEST_F(MappingFileTest, AnExistingFileIsKeptUnlessTheUserAgreesToReplaceIt) {
  const struct {
    std::vector<int> answers;
    int file_dialogs;  // No asks for another file; here the second dialog is cancelled
  } cases[] = {
      {{IDNO}, 2},
      {{IDCANCEL}, 1},
      {{}, 1},  // no answer at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers.size());
    open_fixture("work.dxf");
    auto state = make_state();
    map(*state, L"wall", add_target(*state, L"WALL", 1));
    state->m_mappingsSaved = false;
    dir_.write("office.dws", "the standards file\n");
    // Resets the counters and answers for each case. The object keeps its address, so the
    // session's pointer to it stays valid.
    driver_ = {};
    driver_.answer = dir_.file("office.dws");
    // After No the program asks for another file; this cancels that second dialog and ends the
    // save.
    driver_.cancelLater = true;
    driver_.replaceAnswers = c.answers;
    state->SaveMappings();
    EXPECT_FALSE(state->m_mappingsSaved);
    EXPECT_EQ(driver_.calls, c.file_dialogs);
    EXPECT_EQ(dir_.text("office.dws"), "the standards file\n");
  }
}

// The driver's answer is left empty, so the dialog is cancelled; the earlier standards file name
// must survive.
TEST_F(MappingFileTest, ACancelledDialogWritesNothing) {
  open_fixture("work.dxf");
  auto state = make_state();
  map(*state, L"wall", add_target(*state, L"WALL", 1));
  state->m_mappingsSaved = false;
  state->m_standardsFile = L"before.dws";
  state->SaveMappings();
  EXPECT_EQ(driver_.calls, 1);
  EXPECT_FALSE(state->m_mappingsSaved);
  EXPECT_EQ(state->m_standardsFile, L"before.dws");
}

TEST_F(MappingFileTest, TheStandardsModuleOnTheSupportPathAddsTheStandardsExtension) {
  open_fixture("work.dxf");
  dir_.write("BmStd.bmx", "");
  // The path of "x" serves only to obtain the test folder, where the module file was just written.
  session_.set_support_path(brimlo::text::widen(fs::path(dir_.file("x")).parent_path().string()));
  auto state = make_state();
  state->SaveMappings();
  // Guards the index below: asked stays empty if the dialog was never called.
  ASSERT_EQ(driver_.asked.size(), 4u);
  EXPECT_EQ(driver_.asked[2], L"dws;dwg;csv");
}

TEST_F(MappingFileTest, NamesBeyondTheExtendedDataLimitAreReportedAndTheRestIsSaved) {
  // 70 sources with 250-character names and a short one, all to one target:
  // 64 long names fill the layer's extended data, the short one still fits.
  std::string layers;
  std::vector<std::wstring> longNames;
  for (int i = 0; i < 70; ++i) {
    // 100 + i stays at three digits up to 169, so each name is 3 + 247 = 250 characters long and
    // unique.
    std::string name = std::to_string(100 + i) + std::string(247, 'n');
    longNames.push_back(brimlo::text::widen(name));
    layers += fixture::layer_record(fixture::handle_after("100", i), name);
  }
  layers += fixture::layer_record("200", "short");
  open(fixture::drawing({.layers = layers}), "many.dxf");
  auto state = make_state();
  CLyrRcd* target = add_target(*state, L"A-MANY", 1);
  for (const std::wstring& name : longNames) map(*state, name.c_str(), target);
  map(*state, L"short", target);
  state->m_mappingsSaved = false;
  driver_.answer = dir_.file("many.dws");

  out_.str({});
  state->SaveMappings();
  CString expected;
  // The 6 is the number of names left out: 70 long names less the 64 that fit.
  expected.Format(LoadResourceString(43).GetString(), 6, L"A-MANY", driver_.answer.c_str(),
                  brimErrorStatusText(Brim::eXdataSizeExceeded));
  EXPECT_EQ(out_.str(), brimlo::text::narrow(expected.GetString()));
  // The file is written, but with names missing the mappings still count as unsaved.
  EXPECT_FALSE(state->m_mappingsSaved);
  std::vector<SavedLayer> saved = saved_layers(driver_.answer);
  // The default layer "0" comes first and A-MANY second, hence saved[1] below.
  ASSERT_EQ(saved.size(), 2u);
  std::vector<std::string> fitted;
  for (int i = 0; i < 64; ++i) fitted.push_back(brimlo::text::narrow(longNames[i]));
  fitted.push_back("short");
  EXPECT_EQ(saved[1].savedNames, fitted);
}

TEST_F(MappingFileTest, AFileThatCannotBeWrittenIsReportedAndLeavesTheMappingsUnsaved) {
  open_fixture("work.dxf");
  auto state = make_state();
  map(*state, L"wall", add_target(*state, L"WALL", 1));
  state->m_mappingsSaved = true;  // saved elsewhere before: this save still counts as failed
  driver_.answer = dir_.file("no such folder/office.dws");
  BmDbDatabase probe(true, true);
  // Saving a spare database to the same path yields the status that the program's message should
  // carry, so no particular error code is assumed.
  Brim::ErrorStatus refused = probe.saveAs(driver_.answer.c_str());
  ASSERT_NE(refused, Brim::eOk);

  out_.str({});
  state->SaveMappings();
  EXPECT_EQ(out_.str(), format(44, driver_.answer.c_str(), brimErrorStatusText(refused)));
  EXPECT_FALSE(state->m_mappingsSaved);
  EXPECT_FALSE(fs::exists(fs::path(driver_.answer)));
}

TEST_F(MappingFileTest, TheApplicationIsRegisteredOnceAndNamesGoOnlyToExistingLayers) {
  open();
  BmDbDatabase empty(false, true);  // no tables at all
  EXPECT_FALSE(RegisterMappingApp(&empty));
  // Starts as eOk, so the check below shows that AddSavedMapping sets the status itself.
  Brim::ErrorStatus es = Brim::eOk;
  EXPECT_FALSE(AddSavedMapping(L"0", L"wall", &empty, &es));
  EXPECT_EQ(es, Brim::eNoDatabase);

  BmDbDatabase file(true, true);
  // Names can be added only after the application is registered in that database; before that the
  // call fails even for the existing layer "0".
  EXPECT_EQ(AddSavedMapping(L"0", L"wall", &file, &es), false);
  EXPECT_EQ(es, Brim::eRegappIdNotFound);
  ASSERT_TRUE(RegisterMappingApp(&file));
  // The second call also succeeds but adds no second record, as the count of 1 below confirms.
  ASSERT_TRUE(RegisterMappingApp(&file));
  fixture::Open<BmDbSymbolTable> apps(file.regAppTableId(), BmDb::kForRead);
  int count = 0;
  BmDbSymbolTableIterator* it = nullptr;
  apps->newIterator(it);
  for (; !it->done(); it->step()) {
    BmDbSymbolTableRecord* r = nullptr;
    it->getRecord(r, BmDb::kForRead);
    count += r->name() == kMappingAppName;
    r->close();
  }
  delete it;
  EXPECT_EQ(count, 1);

  EXPECT_FALSE(AddSavedMapping(L"MISSING", L"wall", &file, &es));
  EXPECT_EQ(es, Brim::eKeyNotFound);
  EXPECT_TRUE(AddSavedMapping(L"0", L"wall", &file, &es));
  // The status argument may be omitted. A second name for the same layer is appended and does not
  // replace the first.
  EXPECT_TRUE(AddSavedMapping(L"0", L"Door", &file));
  fixture::Open<BmDbLayerTableRecord> zero(file.layerZero(), BmDb::kForRead);
  resbuf* chain = zero->xData(kMappingAppName);
  std::vector<std::pair<int, std::string>> items;
  // Reading rstring for every item relies on the chain holding only string groups, here 1001 and
  // 1000.
  for (resbuf* rb = chain; rb; rb = rb->rbnext) items.emplace_back(rb->restype, brimlo::text::narrow(rb->resval.rstring));
  bmutRelRb(chain);
  EXPECT_EQ(items, (std::vector<std::pair<int, std::string>>{{1001, "BMSTRATMAP"}, {1000, "wall"}, {1000, "Door"}}));
}

}  // namespace
