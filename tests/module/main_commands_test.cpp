// main_commands_test.cpp - the main dialog's commands as a person uses
// them: Map by button and double-click, Map same, Remove, Remove all, the
// purge command, the filter box, the context menus and Load.
#include <filesystem>

#include "main_dialog_fixture.h"
#include "ui/actions.h"

namespace {

using fixture::MainDialogTest;

// The scripts address controls by id: 1017 is the From list, 1019 the To list, 1009 the Mappings
// list and 1022 the filter box; the buttons are 1001 Map, 1003 Remove, 1034 Map same, 1004 Load,
// 1005 Save and 1033 Translate. Row positions count from 0.
class MainCommandsTest : public MainDialogTest {
 protected:
  /// Target records T-A and B7 in the To list.
  void add_targets() {
    // The step is only queued here and runs once the dialog is open, so add_targets must come
    // before the script that uses the targets. The filled list is sorted: B7 is row 0 and T-A row
    // 1.
    step(L"targets", [](CStratmap& d) {
      add_target(d, L"T-A", 3)->m_lineWeight = 25;
      add_target(d, L"B7", 4)->m_lineWeight = 25;
      d.FillToList();
    });
  }
};

TEST_F(MainCommandsTest, MapMovesTheSelectionToTheItemAfterTheLastOneMapped) {
  open_fixture("lists.dxf");
  add_targets();
  // The selected number is a position in the shortened list. Mapping rows 2, 3 and 4 leaves five
  // rows, and position 4 is now "unused". Mapping row 1 selects position 1, now L10. Mapping the
  // last row, 3, leaves three rows, so the selection falls back to position 2.
  script(R"(expect items 1019 B7 T-A
expect disabled 1001
select 1019 1
select 1017 2 3 4
click 1001
expect rows 1009 "b7|T-A|3|Continuous|0.25 mm|0|" "Defpoints|T-A|3|Continuous|0.25 mm|0|" "L2|T-A|3|Continuous|0.25 mm|0|"
expect items 1017 0 a1 L10 spare unused
expect selected 1017 4
expect enabled 1005
select 1017 1
click 1001
expect items 1017 0 L10 spare unused
expect selected 1017 1
select 1017 3
click 1001
expect items 1017 0 L10 spare
expect selected 1017 2
click 2
)");
  EXPECT_EQ(run_stratmap(), "");
}

TEST_F(MainCommandsTest, DoubleClicksMapOnlyWithBothListsSelected) {
  open_fixture("lists.dxf");
  add_targets();
  // The first double-click maps nothing because no target is selected yet. Once a1 has left the
  // From list, position 1 there is b7, which the double-click on target B7 then maps.
  script(R"(dblclick 1017 1
expect items 1009
select 1019 1
dblclick 1017 1
expect items 1009 a1
select 1017 1
dblclick 1019 0
expect items 1009 a1 b7
click 2
)");
  EXPECT_EQ(run_stratmap(), "");
}

// Equal names are compared without regard to case: source b7 pairs with target B7.
TEST_F(MainCommandsTest, MapSameMapsEqualNamesOnceAndThenStaysDisabled) {
  open_fixture("lists.dxf");
  add_targets();
  // Mapping the only same-named pair by hand leaves Map same enabled; it then
  // maps nothing and disables itself. Removing that mapping offers it again.
  script(R"(expect enabled 1034
select 1019 0
select 1017 2
click 1001
expect enabled 1034
click 1034
expect items 1009 b7
expect disabled 1034
select 1009 0
click 1003
expect enabled 1034
click 1034
expect items 1009 b7
expect disabled 1034
click 2
)");
  EXPECT_EQ(run_stratmap(), "");

  // Map same without a hand mapping first maps b7 to B7.
  session_.close_document(session_.current());
  open_fixture("lists.dxf");
  add_targets();
  script("click 1034\nexpect rows 1009 \"b7|B7|4|Continuous|0.25 mm|0|\"\nexpect disabled 1034\nclick 2\n");
  EXPECT_EQ(run_stratmap(), "");
}

TEST_F(MainCommandsTest, RemoveSelectedAndRemoveAllGiveTheLayersBack) {
  for (bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "preview on" : "preview off");
    open_fixture("lists.dxf");
    // The setting has to be stored before the command runs, because the dialog reads it on
    // opening. It outlives the pass, so both passes write their own value.
    store(L"ViewLayers", preview ? 1 : 0);
    step(L"map four", [](CStratmap& d) {
      CLyrRcd* a = add_target(d, L"T-A", 3);
      for (const wchar_t* name : {L"a1", L"b7", L"L2", L"L10"}) map_row(d, name, a);
      // map_row adds only the mapping and its Mappings row, so the From list is refilled here to
      // drop the four mapped layers.
      d.FillFromList(false);
    });
    std::string steps = R"(select 1009 1 2
click 1003
expect items 1009 a1 L10
expect items 1017 0 b7 Defpoints L2 spare unused
rclick 1009
menu 32789
expect items 1009
expect items 1017 0 a1 b7 Defpoints L2 L10 spare unused
expect disabled 1003
)";
    // With the preview on every source layer ends hidden; off, none changed.
    steps += preview ? "expect layer a1 off\nexpect layer b7 off\nexpect layer 0 off\n"
                     : "expect layer a1 on\nexpect layer b7 on\nexpect layer 0 on\n";
    script(steps + "click 2\n");
    EXPECT_EQ(run_stratmap(), "");
    session_.close_document(session_.current());
  }
}

TEST_F(MainCommandsTest, PurgeUnreferencedRunsOnceAndIsGreyedWhenItCannotApply) {
  open_fixture("lists.dxf");
  script(R"(rclick 1017
expect menu 32790 enabled
menu 32790
expect items 1017 0 a1 b7 Defpoints L2 L10
rclick 1017
expect menu 32790 disabled
click 2
)");
  EXPECT_EQ(run_stratmap(), "");
  // The dialog was left by Cancel, yet the purged layers stay gone: Cancel does not undo a purge.
  EXPECT_FALSE(layer(L"spare").exists);
  EXPECT_FALSE(layer(L"unused").exists);

  // Nothing unreferenced at start, and a partially opened drawing.
  session_.close_document(session_.current());
  open();
  script("rclick 1017\nexpect menu 32790 disabled\nclick 2\n");
  EXPECT_EQ(run_stratmap(), "");
  session_.close_document(session_.current());
  // The same drawing has two unreferenced layers, so here it is the partial opening alone that
  // greys the command.
  session_.set_partial_layers(std::vector<std::wstring>{L"a1"});
  open_fixture("lists.dxf");
  script("rclick 1017\nexpect menu 32790 disabled\nclick 2\n");
  EXPECT_EQ(run_stratmap(), "");
  EXPECT_TRUE(layer(L"spare").exists);
}

TEST_F(MainCommandsTest, TheFilterBoxAddsMatchingLayersToTheSelection) {
  open_fixture("lists.dxf");
  // Matching ignores case: l* adds L2 and L10 at positions 4 and 5 to the selected row 0, and S*
  // adds spare at 6. Enter in the box applies the filter and leaves the dialog open; with an empty
  // filter it changes nothing.
  script(R"(expect disabled 1012
type 1022 l*
expect enabled 1012
click 1012
expect selected 1017 0 4 5
type 1022 S*
key 1022 enter
expect selected 1017 0 4 5 6
expect enabled 1033
type 1022 ""
expect disabled 1012
key 1022 enter
expect selected 1017 0 4 5 6
click 2
)");
  EXPECT_EQ(run_stratmap(), "");
}

TEST_F(MainCommandsTest, ContextMenusGreyWhatCannotApplyAndNoneOpensOutsideTheLists) {
  open_fixture("lists.dxf");
  add_targets();
  script(R"(rclick 1009
expect menu 32791 disabled
expect menu 32788 disabled
expect menu 32789 disabled
rclick 1019
expect menu 32784 enabled
expect menu 32786 enabled
rclick 1017
expect menu 32782 enabled
menu 32782
expect selected 1017 0 1 2 3 4 5 6 7
rclick 1017
menu 32783
expect selected 1017
select 1017 1
select 1019 0
click 1001
rclick 1009
expect menu 32789 enabled
expect menu 32788 disabled
select 1009 0
rclick 1009 0
expect menu 32791 enabled
expect menu 32788 enabled
click 2
)");
  EXPECT_EQ(run_stratmap(), "");

  // The menu key in a list gives no position inside it: no menu opens.
  script("key 1017 apps\nexpect menu 32782 enabled\n");
  EXPECT_EQ(run_stratmap(false), "line 2: expect menu 32782 enabled: no menu is open");
}

TEST_F(MainCommandsTest, LoadReadsEachChosenFileInTurnAndCountsItsMappingsAsUnsaved) {
  open_fixture("work.dxf");
  dir_.write("office.dxf", fixture::read_file(fixture::kModuleData / "office.dxf"));
  dir_.write("same_name.dxf", fixture::read_file(fixture::kModuleData / "same_name.dxf"));
  // The unreadable file stands between two good ones, so the rows of same_name.dxf show that a
  // failed file does not stop the rest.
  dir_.write("bad.dwg", "not a drawing\n");
  std::vector<std::string> rows_after_office;
  script("answer file " + brimlo::text::narrow(dir_.file("office.dxf")) + " " +
         brimlo::text::narrow(dir_.file("bad.dwg")) + " " + brimlo::text::narrow(dir_.file("same_name.dxf")) +
         "\nclick 1004\nexpect message bad.dwg\n");
  // Queued between two scripts, this step reads the rows after the Load click and before the next
  // script goes on.
  step(L"rows", [&](CStratmap& d) { rows_after_office = column(d.m_listMap, 0); });
  script(R"(expect items 1019 0 A-DOOR A-EMPTY A-FURN A-OLD A-XREF Defpoints GONE WALL window
expect enabled 1005
expect enabled 1034
answer task 2
click 1033
expect task BmStratmap.ChangesNotSaved
click 2
)");
  EXPECT_EQ(run_stratmap(), "");
  // office.dxf's mappings come first, then what same_name.dxf adds.
  EXPECT_EQ(rows_after_office, (std::vector<std::string>{"wall", "Door", "furn", "text", "old", "empty", "XR|wall", "gone"}));
  ASSERT_EQ(driver_.file_dialog_extensions().size(), 1u);
  EXPECT_EQ(driver_.file_dialog_extensions()[0], L"dwg;dwt;csv");
}

TEST_F(MainCommandsTest, StandardsFilesAreOfferedWhereTheStandardsModuleIs) {
  open_fixture("lists.dxf");
  // An empty file is enough: its presence alone adds dws to the offered extensions.
  dir_.write("BmStd.bmx", "");
  script("answer file cancel\nclick 1004\nclick 2\n");
  EXPECT_EQ(run_stratmap(), "");
  ASSERT_EQ(driver_.file_dialog_extensions().size(), 1u);
  EXPECT_EQ(driver_.file_dialog_extensions()[0], L"dwg;dws;dwt;csv");
}

}  // namespace

namespace {

TEST_F(MainCommandsTest, SavedMappingsLetTranslateGoWithoutAsking) {
  open_fixture("lists.dxf");
  add_targets();
  const std::string saved = brimlo::text::narrow(dir_.file("saved.dws"));
  // No task answer is queued, unlike in the Load test: after saving, Save is disabled and
  // Translate closes the dialog without the question about unsaved changes.
  script("select 1019 1\nselect 1017 1\nclick 1001\nexpect enabled 1005\nanswer file " + saved +
         "\nclick 1005\nexpect disabled 1005\nclick 1033\nexpect closed\n");
  EXPECT_EQ(run_stratmap(), "");
  EXPECT_TRUE(std::filesystem::exists(dir_.file("saved.dws")));
  EXPECT_EQ(entities(L"*Model_Space")[2].layer, "T-A");
}

}  // namespace

namespace {

// The command works on the filter text, not on the clicked row: the click is on layer "0", but l*
// maps L10 and L2. Between the checks, menu 32783 closes the menu and clears the selection.
// Applying the same pattern twice still leaves one rule.
TEST_F(MainCommandsTest, MapPatternTurnsTheFilterIntoARuleForTheSelectedTarget) {
  open_fixture("lists.dxf");
  add_targets();
  std::size_t rules = 0;
  // Offered only for a pattern (a name with * or ?) and a selected target.
  script(R"(rclick 1017 0
expect menu 32792 disabled
menu 32783
type 1022 l*
rclick 1017 0
expect menu 32792 disabled
menu 32783
select 1019 1
type 1022 L2
rclick 1017 0
expect menu 32792 disabled
menu 32783
type 1022 l*
rclick 1017 0
expect menu 32792 enabled
menu 32792
expect rows 1009 "L10|T-A|3|Continuous|0.25 mm|0|" "L2|T-A|3|Continuous|0.25 mm|0|"
expect items 1017 0 a1 b7 Defpoints spare unused
expect enabled 1005
rclick 1017 0
menu 32792
expect items 1009 L10 L2
)");
  step(L"one rule", [&](CStratmap& d) { rules = d.m_patternRules.size(); });
  // Remove all takes the rules back too: nothing is left to save.
  script("rclick 1009\nmenu 32789\nexpect disabled 1005\n");
  step(L"no rule", [&](CStratmap& d) { EXPECT_TRUE(d.m_patternRules.empty()); });
  script("click 2\n");
  EXPECT_EQ(run_stratmap(), "");
  EXPECT_EQ(rules, 1u);
}

TEST_F(MainCommandsTest, TheToListsTipTellsTheSelectedTargetsDescription) {
  open_fixture("lists.dxf");
  std::wstring ownTip;
  step(L"targets", [&](CStratmap& d) {
    add_target(d, L"A-WALL", 1)->m_description = L"Outer walls";
    add_target(d, L"B-PLAIN", 2);
    d.FillToList();
    // Read before a target is selected, so this is the list's own tip. It is known only at run
    // time, which is why a C++ step, not the script text, compares it later.
    ownTip = d.GetToolTipText(1019).GetString();
  });
  script("select 1019 0\nexpect tip 1019 \"A-WALL: Outer walls\"\nselect 1019 1\n");
  step(L"own tip again", [&](CStratmap&) {
    brimlo::ui::Outcome tip = brimlo::ui::expect_tip(1019, ownTip);
    EXPECT_TRUE(tip.ok) << brimlo::text::narrow(tip.found);
  });
  script("click 2\n");
  EXPECT_EQ(run_stratmap(), "");
  EXPECT_NE(ownTip.find(L"Standard layers"), std::wstring::npos);
}

}  // namespace
