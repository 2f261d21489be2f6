// standards_load_test.cpp - loading standard layers and saved mappings from a
// file into the translation state, and the messages for files that cannot be read.
#include <algorithm>

#include "stratmap_fixture.h"

namespace {

using fixture::StratmapTest;

// Lists the record names in list order, so comparing with an expected vector checks order and
// duplicates as well as content. The cast is unchecked: each element must be a CLyrRcd. An empty
// list gives an empty vector.
std::vector<std::wstring> names(const CObList& records) {
  std::vector<std::wstring> out;
  // GetNext returns the current element and moves pos on, leaving it null after the last one,
  // which ends the loop.
  for (POSITION pos = records.GetHeadPosition(); pos;)
    out.emplace_back(static_cast<const CLyrRcd*>(records.GetNext(pos))->m_name.GetString());
  return out;
}

// Each test starts with work.dxf as the working drawing. It supplies the source layers that
// make_state reads, while the standards come from a second file passed to LoadStandardsFile.
class LoadTest : public StratmapTest {
 protected:
  void SetUp() override { open_fixture("work.dxf"); }

  // The comparison is exact, case included, although the loader itself matches names ignoring
  // case. A missing name records a failure without stopping the test and returns null, so a caller
  // that goes on to use the pointer needs its own assertion.
  static const CLyrRcd* target(CStratmap& state, const wchar_t* name) {
    for (POSITION pos = state.m_targetLayers.GetHeadPosition(); pos;) {
      auto* r = static_cast<CLyrRcd*>(state.m_targetLayers.GetNext(pos));
      if (r->m_name == name) return r;
    }
    ADD_FAILURE() << "no target record " << brimlo::text::narrow(name);
    return nullptr;
  }

  /// A standards file from extra table records; plot styles set by layer name;
  /// colour-dependent when asked.
  std::wstring standards(const std::string& file, const fixture::Extra& extra,
                         const std::vector<std::pair<const wchar_t*, const wchar_t*>>& plotStyles = {},
                         bool colorDependent = false) {
    // The input is named with an added ".in", which keeps it apart from the file that saveAs
    // writes below.
    std::unique_ptr<BmDbDatabase> db = fixture::read(dir_, fixture::drawing(extra), file + ".in");
    for (const auto& [layerName, style] : plotStyles) {
      fixture::Open<BmDbLayerTableRecord> layer(fixture::record(db->layerTableId(), layerName), BmDb::kForWrite);
      EXPECT_EQ(layer->setPlotStyleName(style), Brim::eOk);
    }
    EXPECT_EQ(db->saveAs(dir_.file(file).c_str()), Brim::eOk);
    // The mode is changed in the saved text, after the plot styles were set on a database in named
    // mode. The file can thus carry style names and still declare itself colour-dependent.
    if (colorDependent) {
      std::string text = dir_.text(file);
      const std::string named = "$PSTYLEMODE\n290\n0\n";
      // The search covers the variable name, its group code and the value 0 as one string, so it
      // also proves that the file was saved in named mode. The check before replace matters
      // because replace throws when the position is npos.
      std::size_t at = text.find(named);
      EXPECT_NE(at, std::string::npos);
      if (at != std::string::npos) text.replace(at, named.size(), "$PSTYLEMODE\n290\n1\n");
      dir_.write(file, text);
    }
    return dir_.file(file);
  }

  // Builds the expected text from the same resource string the module uses, so the tests fix the
  // message id and its arguments rather than the wording. Pass b only for a string with two
  // placeholders.
  std::string format(UINT id, const std::wstring& a, const wchar_t* b = nullptr) {
    CString text;
    if (b) text.Format(LoadResourceString(id).GetString(), a.c_str(), b);
    else text.Format(LoadResourceString(id).GetString(), a.c_str());
    return brimlo::text::narrow(text.GetString());
  }
};

TEST_F(LoadTest, NewLayersBecomeTargetsAndTheirSavedNamesMapSourcesIgnoringCase) {
  auto state = make_state();
  CObList mapped;
  // Empties the captured output, so the comparison below sees only what the load prints.
  out_.str({});
  ASSERT_TRUE(state->LoadStandardsFile((fixture::kModuleData / "office.dxf").wstring().c_str(), mapped));
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(names(state->m_targetLayers), (std::vector<std::wstring>{L"0", L"Defpoints", L"WALL", L"A-DOOR", L"A-FURN",
                                                                     L"A-OLD", L"A-EMPTY", L"A-XREF", L"window"}));
  // Chain order, then source-list order; a dependent source matches too, an
  // unknown saved name maps nothing.
  EXPECT_EQ(names(mapped),
            (std::vector<std::wstring>{L"wall", L"Door", L"furn", L"text", L"old", L"empty", L"XR|wall"}));
  const CLyrRcd* door = target(*state, L"A-DOOR");
  ASSERT_NE(door, nullptr);
  // Compares pointers: a mapped source refers to the very record held in m_targetLayers, not to a
  // copy of it.
  EXPECT_EQ(source(*state, L"Door")->m_target, door);
  EXPECT_TRUE(source(*state, L"Door")->m_mapped);
  EXPECT_EQ(source(*state, L"text")->m_target, target(*state, L"A-FURN"));
  EXPECT_FALSE(source(*state, L"window")->m_mapped);  // same name, nothing saved
  EXPECT_EQ(door->m_color.colorIndex(), 3);
  EXPECT_EQ(door->m_linetype, L"DASHED");
  EXPECT_EQ(door->m_lineWeight, 25);
  EXPECT_TRUE(door->m_transparency.isByAlpha());
  // These three members describe a source's mapping or an existing layer, so a freshly loaded
  // target leaves them unset even when sources map to it.
  EXPECT_EQ(door->m_target, nullptr);
  EXPECT_TRUE(door->m_layerId.isNull());
  EXPECT_FALSE(door->m_mapped);
  EXPECT_TRUE(state->m_importedLinetypes.isEmpty());  // the working drawing has them all

  // The same file again: every name is there already.
  CObList again;
  EXPECT_TRUE(state->LoadStandardsFile((fixture::kModuleData / "office.dxf").wstring().c_str(), again));
  EXPECT_TRUE(again.IsEmpty());
  // Still the nine targets of the first load: names already present are not appended a second
  // time.
  EXPECT_EQ(state->m_targetLayers.GetCount(), 9);
}

TEST_F(LoadTest, EarlierTargetsKeepTheirPropertiesAndTakeTheFilesSavedMappings) {
  auto state = make_state();
  // Differs from the file's A-FURN only in case, so the load has to treat the two as one target.
  CLyrRcd* handMade = add_target(*state, L"a-furn", 1);
  CLyrRcd* other = add_target(*state, L"OTHER", 2);
  // Mapped before the load, so wall must be missing from the mapped list: six names remain of the
  // seven in the test above.
  map(*state, L"wall", other);
  CObList mapped;
  ASSERT_TRUE(state->LoadStandardsFile((fixture::kModuleData / "office.dxf").wstring().c_str(), mapped));
  // A-FURN keeps the earlier target's properties, and its saved names map to
  // that target; wall stays with OTHER.
  EXPECT_EQ(names(mapped), (std::vector<std::wstring>{L"Door", L"furn", L"text", L"old", L"empty", L"XR|wall"}));
  EXPECT_EQ(source(*state, L"wall")->m_target, other);
  EXPECT_EQ(source(*state, L"furn")->m_target, handMade);
  EXPECT_EQ(source(*state, L"text")->m_target, handMade);
  EXPECT_EQ(handMade->m_color.colorIndex(), 1);
  // Earlier targets stay in front and the file's new ones follow: two, plus the file's nine less
  // A-FURN, makes ten.
  EXPECT_EQ(names(state->m_targetLayers), (std::vector<std::wstring>{L"a-furn", L"OTHER", L"0", L"Defpoints", L"WALL",
                                                                     L"A-DOOR", L"A-OLD", L"A-EMPTY", L"A-XREF",
                                                                     L"window"}));
}

TEST_F(LoadTest, ALayerNamingAnUndefinedLinetypeReadsAsContinuousAndTheWalkGoesOn) {
  auto state = make_state();
  CObList mapped;
  out_.str({});
  EXPECT_TRUE(state->LoadStandardsFile((fixture::kModuleData / "undefined_linetype.dxf").wstring().c_str(), mapped));
  const std::string printed = out_.str();
  EXPECT_EQ(names(state->m_targetLayers), (std::vector<std::wstring>{L"0", L"Defpoints", L"A-WALL", L"A-BAD", L"A-LATE"}));
  EXPECT_EQ(names(mapped), (std::vector<std::wstring>{L"wall", L"Door", L"furn"}));
  EXPECT_EQ(target(*state, L"A-BAD")->m_linetype, L"Continuous");
  // One line names the layer and the linetype it lacks.
  EXPECT_NE(printed.find("A-BAD names the linetype NOSUCH"), std::string::npos) << printed;
  // Equal first and last positions mean that the name occurs once. Both would also be equal if it
  // were absent, but the check above rules that out.
  EXPECT_EQ(printed.find("NOSUCH"), printed.rfind("NOSUCH")) << printed;
}

TEST_F(LoadTest, LinetypesTheDrawingLacksAreCopiedOnceAndNoted) {
  fixture::Linetype dots{0, "Dots", {{0.0}, {-0.25}}};
  fixture::Extra extra;
  extra.linetypes = fixture::linetype_record("100", "STRAT_DOTS", dots);
  // Two layers share STRAT_DOTS, so a copy made per layer would show up as a second entry. The
  // layer flagged 16 and 32 is externally dependent and must not become a target; A-CONT needs no
  // copy.
  extra.layers = fixture::layer_record("110", "A-ONE", {0, 1, "STRAT_DOTS"}) +
                 fixture::layer_record("111", "A-TWO", {0, 2, "STRAT_DOTS"}) +
                 fixture::layer_record("112", "A-DEP|X", {16 | 32, 3, "STRAT_DOTS"}) +
                 fixture::layer_record("113", "A-CONT", {0, 4, "Continuous"});
  std::wstring path = standards("dots.dxf", extra, {{L"A-ONE", L"Thick"}});
  auto state = make_state();
  const bool workingMode = state->m_colorDependentPlotStyles;
  CObList mapped;
  ASSERT_TRUE(state->LoadStandardsFile(path.c_str(), mapped));
  EXPECT_EQ(names(state->m_targetLayers), (std::vector<std::wstring>{L"0", L"A-ONE", L"A-TWO", L"A-CONT"}));
  ASSERT_EQ(state->m_importedLinetypes.length(), 1);
  // The noted id is the one in the working drawing's linetype table, so the copy has landed there
  // and the id does not belong to the standards file's database.
  EXPECT_EQ(state->m_importedLinetypes[0], fixture::record(db()->linetypeTableId(), L"STRAT_DOTS"));
  EXPECT_EQ(target(*state, L"A-TWO")->m_linetype, L"STRAT_DOTS");
  EXPECT_EQ(target(*state, L"A-ONE")->m_plotStyle, L"Thick");  // a file in named plot-style mode
  EXPECT_EQ(state->m_colorDependentPlotStyles, workingMode);  // a named-mode file does not clear it
  EXPECT_TRUE(mapped.IsEmpty());
}

TEST_F(LoadTest, AColourDependentFileSetsTheModeAndGivesNoPlotStyleNames) {
  fixture::Extra extra;
  extra.layers = fixture::layer_record("110", "A-ONE", {0, 1});
  std::wstring path = standards("ctb.dxf", extra, {{L"A-ONE", L"Thick"}}, true);
  auto state = make_state();
  state->m_colorDependentPlotStyles = false;  // as for a working drawing in named mode
  CObList mapped;
  ASSERT_TRUE(state->LoadStandardsFile(path.c_str(), mapped));
  // The flag was cleared before the load, so only the file can have set it.
  EXPECT_TRUE(state->m_colorDependentPlotStyles);
  EXPECT_EQ(target(*state, L"A-ONE")->m_plotStyle, L"");
  // A named-mode file loaded afterwards still has its names read.
  std::wstring named = standards("stb.dxf", {.layers = fixture::layer_record("110", "A-TWO", {0, 2})},
                                 {{L"A-TWO", L"Thin"}});
  ASSERT_TRUE(state->LoadStandardsFile(named.c_str(), mapped));
  // The flag stays set, yet the next line still finds Thin: whether names are read depends on the
  // mode of the file being loaded, not on the flag left by an earlier one.
  EXPECT_TRUE(state->m_colorDependentPlotStyles);
  EXPECT_EQ(target(*state, L"A-TWO")->m_plotStyle, L"Thin");
}

TEST_F(LoadTest, AFileTheHostRefusesGivesOneMessageByItsReleaseAndChangesNothing) {
  // Follows the signatures below, giving files that begin like a drawing but hold no readable
  // content.
  const std::string junk(64, '\x01');
  struct Row {
    const char* what;
    // Where a signature contains a NUL, the row passes an explicit length, since a string built
    // from the bare literal would stop before it.
    std::string bytes;  // empty: no file at all
    UINT message;
    const wchar_t* status;  // second value of message 28
  } rows[] = {
      {"listed release the host knows", "AC1015" + junk, 18, nullptr},
      {"listed five-character signature", std::string("MC0.0\0", 6) + junk, 18, nullptr},
      {"oldest two-digit release", "AC1.40" + junk, 18, nullptr},
      {"listed release the host does not know", "AC1005" + junk, 28,
       brimErrorStatusText(Brim::eUnknownBinaryDrawing)},
      {"listed release without ACdddd form", "AC2.21" + junk, 28, nullptr},
      {"release the module writes", "AC1032" + junk, 37, nullptr},
      {"newer release in between", "AC1018" + junk, 37, nullptr},
      {"signature as a longer prefix", "AC1.2x" + junk, 37, nullptr},
      {"text file", "This is a note.\n", 37, nullptr},
      {"empty file", std::string(), 37, nullptr},
      {"missing file", std::string(), 37, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string file = std::string(row.what) + ".dwg";
    std::replace(file.begin(), file.end(), ' ', '_');
    // The last two rows both have no bytes, so the description decides: "empty file" is written
    // with length zero, and "missing file" is not written.
    if (std::string_view(row.what) != "missing file") dir_.write(file, row.bytes);
    std::wstring path = dir_.file(file);
    // Asks the host directly first. This proves that the row is a file it refuses, and supplies
    // the status text for rows of message 28 that name none.
    BmDbDatabase probe(false, true);
    Brim::ErrorStatus refused = probe.readDwgFile(path.c_str());
    ASSERT_NE(refused, Brim::eOk);

    auto state = make_state();
    state->m_colorDependentPlotStyles = false;
    CObList mapped;
    out_.str({});
    EXPECT_FALSE(state->LoadStandardsFile(path.c_str(), mapped));
    // Message 37 is expected with a line end after it, the other two without. Message 28 takes the
    // path and then a status, either the row's own or the one the probe returned.
    std::string expected = row.message == 37   ? format(37, path) + "\n"
                           : row.message == 18 ? format(18, path)
                                               : format(28, path, row.status ? row.status : brimErrorStatusText(refused));
    EXPECT_EQ(out_.str(), expected);
    EXPECT_TRUE(mapped.IsEmpty());
    EXPECT_TRUE(state->m_targetLayers.IsEmpty());
    EXPECT_FALSE(state->m_colorDependentPlotStyles);
  }
}

}  // namespace
