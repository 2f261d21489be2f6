// edit_layer_dialog_test.cpp - the layer edit dialog opened by New and Edit of
// the main dialog: what it starts with, which names and transparencies it
// refuses, what OK writes into the target record and the Mappings rows, and
// that Cancel writes nothing.
#include <functional>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_dictionary.h"
#include "dialogs/edit_ref.h"
#include "main_dialog_fixture.h"

namespace {

using brimlo::text::narrow;

/// What OK writes into a target record.
struct Props {
  std::wstring name;
  int color = 0;
  std::wstring linetype;
  // In hundredths of a millimetre, so 50 is "0.50 mm"; -3 stands for the default weight.
  int lineWeight = 0;
  // The serialized value rather than a percentage, so two settings that would show the same number
  // can still be told apart.
  std::uint32_t transparency = 0;
  std::wstring plotStyle;
  // Lets one EXPECT_EQ check a whole record; PrintTo below makes a mismatch readable.
  bool operator==(const Props&) const = default;
};

// Copies the values out, so they can be compared after the dialog and its records are gone. A null
// record gives a name no test uses, and a missing target then fails the comparison instead of
// crashing.
Props props_of(const CLyrRcd* r) {
  if (!r) return {L"(no record)", 0, L"", 0, 0, L""};
  return {r->m_name.GetString(), r->m_color.colorIndex(),          r->m_linetype.GetString(),
          r->m_lineWeight,       r->m_transparency.serializeOut(), r->m_plotStyle.GetString()};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Props.
// The stream is set back to decimal after the transparency.
void PrintTo(const Props& p, std::ostream* os) {
  *os << narrow(p.name) << " colour " << p.color << " " << narrow(p.linetype) << " weight " << p.lineWeight
      << " transparency 0x" << std::hex << p.transparency << std::dec << " plot style \"" << narrow(p.plotStyle)
      << "\"";
}

// Script lines and C++ steps are queued in the order written and run inside run_stratmap, so
// locals filled by a step are checked only after it. In the scripts 1010 is New, 1011 Edit, 1 OK
// and 2 Cancel; 1019 is the target list and 1009 the Mappings list. In the edit dialog 1025 is the
// name, 1023 the colour, 1028 the linetype, 1016 the line weight, 1036 the transparency and 1018
// the plot style.
class EditLayerDialogTest : public fixture::MainDialogTest {
 protected:
  /// A C++ step on the open layer edit dialog.
  void on_edit(const std::wstring& name, std::function<void(CEditRef&)> body) {
    // Captures by copy, because the step runs long after on_edit has returned.
    driver_.add_step(name, [body, name] {
      auto* d =
          dynamic_cast<CEditRef*>(CWnd::FromHandlePermanent(brimlo::win::handle_of(brimlo::win::topmost_dialog())));
      // If another dialog is on top, the step fails under its own name and the body is not called.
      if (!d) return brimlo::ui::Outcome::fail(L"no layer edit dialog for " + name);
      body(*d);
      return brimlo::ui::Outcome{};
    });
  }

  /// A target record with the default line weight, which the dialog offers.
  static CLyrRcd* add_layer(CStratmap& d, const wchar_t* name, int color, const wchar_t* linetype = L"Continuous") {
    CLyrRcd* t = add_target(d, name, color, linetype);
    t->m_lineWeight = -3;
    return t;
  }

  // Compares names in exact letter case, unlike the dialog's check for duplicates, so a test also
  // sees how a name was spelled when stored. Gives null if there is no such target.
  static CLyrRcd* target(CStratmap& d, const wchar_t* name) {
    for (POSITION pos = d.m_targetLayers.GetHeadPosition(); pos;) {
      auto* r = static_cast<CLyrRcd*>(d.m_targetLayers.GetNext(pos));
      if (r->m_name == name) return r;
    }
    return nullptr;
  }

  /// Adds plot-style names to the working drawing.
  void add_plot_styles(std::initializer_list<const wchar_t*> names) {
    BmDbDictionary* dict = nullptr;
    ASSERT_EQ(db()->getPlotStyleNameDictionary(dict, BmDb::kForWrite), Brim::eOk);
    // The names go in one by one in the order given, and the plot style box lists them in that
    // order, which the test of whole-name matching depends on.
    for (const wchar_t* name : names) {
      auto* placeholder = new BmDbPlaceHolder;
      BmDbObjectId id;
      ASSERT_EQ(dict->setAt(name, placeholder, id), Brim::eOk);
      placeholder->close();
    }
    dict->close();
  }

  // Compares window handles, not CWnd pointers, since MFC may hand out a temporary object for the
  // focused window.
  static bool has_focus(const CWnd& control) {
    CWnd* focus = CWnd::GetFocus();
    return focus && focus->m_hWnd == control.m_hWnd;
  }
};

/// The by-alpha transparency OK stores for a percentage, as stored.
std::uint32_t Percent(int percent) {
  // Integer division cuts the fraction: 40 percent gives 60 * 255 / 100 = 153, 50 gives 127 and 90
  // gives 25.
  return BmCmTransparency(static_cast<std::uint8_t>((100 - percent) * 255 / 100)).serializeOut();
}

TEST_F(EditLayerDialogTest, NewWithoutATemplateStartsFromTheDefaultLayer) {
  open_fixture("lists.dxf");
  bool nameFocused = false;
  script(R"(click 1010
wait BmStratmap:Edit
expect caption "New Layer"
expect enabled 1025
expect enabled 1026
expect text 1025 ""
expect text 1028 Continuous
expect text 1023 White
expect text 1016 Default
expect text 1036 0
expect items 1036 0 10 20 30 40 50 60 70 80 90
expect items 1018 Normal
expect text 1018 ""
)");
  // Has to come before the script types a name, so that it sees the focus the dialog opened with.
  on_edit(L"focus", [&](CEditRef& e) { nameFocused = has_focus(e.m_nameEdit); });
  script("click 57670\nexpect help stratmap-edit-layer\ntype 1025 NEW1\nclick 1\nexpect items 1019 NEW1\n");
  Props created;
  // Reads the record while the main dialog is still open; the click on Cancel that ends the run is
  // queued after it.
  step(L"read the new target", [&](CStratmap& d) { created = props_of(target(d, L"NEW1")); });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_TRUE(nameFocused);
  // Colour 7 is the White shown, and 0 percent is stored as alpha 255. The plot style stays empty
  // because nothing was picked, although the box offers Normal.
  EXPECT_EQ(created, (Props{L"NEW1", 7, L"Continuous", -3, Percent(0), L""}));
}

TEST_F(EditLayerDialogTest, NewCopiesTheSelectedTargetAndRefusesItsNameInAnyCase) {
  open_fixture("lists.dxf");
  // The style must be in the drawing for New to copy it from the template: a style the drawing
  // lacks is left blank in a new layer.
  add_plot_styles({L"Wide"});
  step(L"targets", [](CStratmap& d) {
    CLyrRcd* wall = add_target(d, L"WALL", 1, L"DASHED");
    wall->m_lineWeight = 50;
    wall->m_transparency.serializeIn(Percent(40));
    wall->m_plotStyle = L"Wide";
    // Shows the record added behind the dialog's back in the target list, where the script then
    // selects it by name.
    d.FillToList();
  });
  bool nameSelected = false;
  // The answer to a message box is scripted before the click that raises it, and the box is
  // checked afterwards by its id.
  script(R"(select 1019 name:WALL
click 1010
wait BmStratmap:Edit
expect text 1025 WALL
expect text 1023 Red
expect text 1028 DASHED
expect text 1016 "0.50 mm"
expect text 1036 40
expect text 1018 Wide
answer task 1
click 1
expect task BmStandard.DuplicateName
wait BmStratmap:Edit
)");
  on_edit(L"name box after the refusal", [&](CEditRef& e) {
    // Both start at -1, so the selection test cannot pass on values that were never set. 0 to 4
    // spans the four letters of WALL.
    int start = -1, end = -1;
    e.m_nameEdit.GetSel(start, end);
    nameSelected = has_focus(e.m_nameEdit) && start == 0 && end == 4;
  });
  // A layer of the drawing that is no target layer is a free name.
  script(R"(type 1025 wall
answer task 1
click 1
expect task BmStandard.DuplicateName
wait BmStratmap:Edit
type 1025 b7
click 1
expect items 1019 b7 WALL
)");
  Props created, wall;
  int targets = 0;
  step(L"read the targets", [&](CStratmap& d) {
    targets = static_cast<int>(d.m_targetLayers.GetCount());
    created = props_of(target(d, L"b7"));
    wall = props_of(target(d, L"WALL"));
  });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_TRUE(nameSelected);
  // WALL and b7 only: the two refused attempts left no record behind.
  EXPECT_EQ(targets, 2);
  EXPECT_EQ(created, (Props{L"b7", 1, L"DASHED", 50, Percent(40), L"Wide"}));
  // The template keeps its own values after serving for the new layer.
  EXPECT_EQ(wall, (Props{L"WALL", 1, L"DASHED", 50, Percent(40), L"Wide"}));
}

TEST_F(EditLayerDialogTest, TheTemplateZeroGivesNoNameAndAnUnusableNameIsRefused) {
  open_fixture("lists.dxf");
  step(L"target 0", [](CStratmap& d) {
    // Only the name of layer 0 is held back; its colour 3 still arrives in the new layer's dialog
    // as Green. The first OK is then refused for the empty name and the second for the character
    // "<".
    add_layer(d, L"0", 3);
    d.FillToList();
  });
  bool nameFocused = false;
  script(R"(select 1019 name:0
click 1010
wait BmStratmap:Edit
expect text 1025 ""
expect text 1023 Green
answer task 1
click 1
expect task BmStandard.InvalidName
type 1025 a<b
answer task 1
click 1
expect task BmStandard.InvalidName
wait BmStratmap:Edit
)");
  // Queued after the second refusal, so it checks that the focus is back in the name box for
  // another try.
  on_edit(L"focus", [&](CEditRef& e) { nameFocused = has_focus(e.m_nameEdit); });
  script("type 1025 A-NEW\nclick 1\nexpect items 1019 0 A-NEW\nclick 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_TRUE(nameFocused);
}

TEST_F(EditLayerDialogTest, TransparencyIsAWholePercentageUpToNinety) {
  open_fixture("lists.dxf");
  struct Accepted {
    const char* text;
    int alpha;
  };
  // An empty box counts as 0 percent. "09" is read as decimal 9, giving 91 * 255 / 100 = 232.
  const Accepted accepted[] = {{"", 255}, {"0", 255}, {"50", 127}, {"90", 25}, {"09", 232}};
  // The last text is 2^64 + 5, which would pass as 5 if the number were allowed to wrap around in
  // 64 bits. The others break the upper limit or hold something besides digits: a sign, a percent
  // sign, a point or a leading space.
  const char* const refused[] = {"91", "-5", "5%", "1.5", " 5", "100", "18446744073709551621"};
  // Accepted texts make the targets T0 to T4, to be read back by number. Refused ones share the
  // name R, which stays free because the dialog is cancelled after the message.
  std::string steps;
  for (std::size_t i = 0; i < std::size(accepted); ++i)
    steps += "click 1010\nwait BmStratmap:Edit\ntype 1025 T" + std::to_string(i) + "\ntype 1036 \"" + accepted[i].text +
             "\"\nclick 1\nwait BmStratmap\n";
  for (const char* text : refused)
    steps += std::string("click 1010\nwait BmStratmap:Edit\ntype 1025 R\ntype 1036 \"") + text +
             "\"\nanswer task 1\nclick 1\nexpect task BmStratmap.InvalidTransparencyValue\nwait BmStratmap:Edit\n"
             "click 2\nwait BmStratmap\n";
  script(steps);
  std::vector<std::uint32_t> stored;
  // Starts as true, so the test fails if the step that reads the targets never runs.
  bool refusedAny = true;
  step(L"read the targets", [&](CStratmap& d) {
    for (std::size_t i = 0; i < std::size(accepted); ++i) {
      CLyrRcd* t = target(d, (L"T" + std::to_wstring(i)).c_str());
      stored.push_back(props_of(t).transparency);
    }
    refusedAny = target(d, L"R") != nullptr;
  });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  // Has to be an ASSERT: the loop below indexes stored by the same count.
  ASSERT_EQ(stored.size(), std::size(accepted));
  for (std::size_t i = 0; i < std::size(accepted); ++i)
    EXPECT_EQ(stored[i], BmCmTransparency(static_cast<std::uint8_t>(accepted[i].alpha)).serializeOut())
        << accepted[i].text;
  EXPECT_FALSE(refusedAny);
}

TEST_F(EditLayerDialogTest, ARefusedTransparencyKeepsTheDialogOpenWithTheBoxFocused) {
  open_fixture("lists.dxf");
  bool boxFocused = false;
  script(R"(click 1010
wait BmStratmap:Edit
type 1025 T
type 1036 95
answer task 1
click 1
expect task BmStratmap.InvalidTransparencyValue
)");
  on_edit(L"focus", [&](CEditRef& e) { boxFocused = has_focus(e.m_transparencyCombo); });
  // Goes on in the same dialog without clicking New again, which works only if the refusal of 95
  // left it open with its name T.
  script("type 1036 30\nclick 1\nexpect items 1019 T\nclick 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_TRUE(boxFocused);
}

TEST_F(EditLayerDialogTest, AWeightEqualToTheDefaultLineWeightIsStoredAsDefault) {
  open_fixture("lists.dxf");
  struct Case {
    short lwdefault;
    const char* pick;
    int stored;
  };
  // With LWDEFAULT at 25, picking "0.25 mm" is stored as -3, just like "Default", while "0.30 mm"
  // stays 30. With LWDEFAULT at 30 the same "0.25 mm" is stored as 25.
  const Case cases[] = {{25, "0.25 mm", -3}, {25, "Default", -3}, {25, "0.30 mm", 30}, {30, "0.25 mm", 25}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    short lwdefault = cases[i].lwdefault;
    // Set in a queued step and not directly in the loop; otherwise the dialogs would all run under
    // the last value, 30. The copy is captured since the loop variable is gone by then.
    step(L"LWDEFAULT", [this, lwdefault](CStratmap&) { session_.lwdefault() = lwdefault; });
    script("click 1010\nwait BmStratmap:Edit\ntype 1025 W" + std::to_string(i) + "\npick 1016 \"" + cases[i].pick +
           "\"\nclick 1\nwait BmStratmap\n");
  }
  std::vector<int> stored;
  step(L"read the targets", [&](CStratmap& d) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      CLyrRcd* t = target(d, (L"W" + std::to_wstring(i)).c_str());
      // 0 marks a missing target, as no case expects it.
      stored.push_back(t ? t->m_lineWeight : 0);
    }
  });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  ASSERT_EQ(stored.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(stored[i], cases[i].stored) << cases[i].lwdefault << " " << cases[i].pick;
}

TEST_F(EditLayerDialogTest, EditChangesTheTargetInPlaceAndRefreshesEveryRowShowingIt) {
  open_fixture("lists.dxf");
  step(L"mappings", [](CStratmap& d) {
    // Nothing selected in the Mappings list: Edit does nothing.
    d.EditTargetLayer(false);
    // One record behind two rows, L10 and a1, with another row between them: an edit started from
    // the first must show in the third and leave the second alone.
    CLyrRcd* shared = add_layer(d, L"T", 1);
    map_row(d, L"L10", shared);
    map_row(d, L"b7", add_layer(d, L"U", 2));
    map_row(d, L"a1", shared);
    // Set by hand so that the clearing of the flag by OK can be seen.
    d.m_mappingsSaved = true;
  });
  script(R"(select 1009 0
click 1011
wait BmStratmap:Edit
expect caption "Edit Layer"
expect text 1025 T
expect disabled 1025
expect disabled 1026
pick 1023 Blue
pick 1028 DASHED
type 1036 20
click 1
wait BmStratmap
expect rows 1009 "L10|T|5|DASHED|Default|20|" "b7|U|2|Continuous|Default|0|" "a1|T|5|DASHED|Default|20|"
expect enabled 1005
)");
  // OK without a change still stores a by-alpha transparency and counts as a change.
  bool savedAfterFirst = true, savedAfterSecond = true;
  std::uint32_t untouched = 0;
  step(L"saved", [&](CStratmap& d) {
    savedAfterFirst = d.m_mappingsSaved;
    // Raised again so that the second OK is judged by itself and not by what the first one left.
    d.m_mappingsSaved = true;
  });
  // A double click on a row opens the same dialog as the Edit button. Nothing is changed before OK
  // here.
  script("dblclick 1009 1\nwait BmStratmap:Edit\nexpect text 1025 U\nexpect text 1036 0\nclick 1\nwait BmStratmap\n");
  step(L"saved again", [&](CStratmap& d) {
    savedAfterSecond = d.m_mappingsSaved;
    untouched = props_of(target(d, L"U")).transparency;
  });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_FALSE(savedAfterFirst);
  EXPECT_FALSE(savedAfterSecond);
  EXPECT_EQ(untouched, Percent(0));
}

TEST_F(EditLayerDialogTest, CancelAndTheCloseBoxChangeNothing) {
  // Both ways out get a freshly opened drawing and must pass the same checks.
  for (const char* leave : {"click 2", "close"}) {
    SCOPED_TRACE(leave);
    open_fixture("lists.dxf");
    Props before;
    step(L"mapping", [&](CStratmap& d) {
      CLyrRcd* t = add_layer(d, L"T", 1);
      t->m_plotStyle = L"Normal";
      map_row(d, L"L10", t);
      d.FillToList();
      d.m_mappingsSaved = true;
      // Taken before a dialog opens, to compare with the same record after both have been left.
      before = props_of(t);
    });
    // Leaves Edit after changing colour, weight and transparency, then leaves New after typing a
    // name. The row, the record, the saved flag and the count of targets must all be as before.
    script(std::string("select 1009 0\nclick 1011\nwait BmStratmap:Edit\npick 1023 Blue\npick 1016 \"0.50 mm\"\n"
                       "type 1036 50\n") +
           leave + "\nwait BmStratmap\nselect 1019 0\nclick 1010\nwait BmStratmap:Edit\ntype 1025 NEW\n" + leave +
           "\nwait BmStratmap\nexpect items 1019 T\nexpect rows 1009 \"L10|T|1|Continuous|Default|0|Normal\"\n");
    Props after;
    bool saved = false;
    int targets = 0;
    step(L"read", [&](CStratmap& d) {
      after = props_of(target(d, L"T"));
      saved = d.m_mappingsSaved;
      targets = static_cast<int>(d.m_targetLayers.GetCount());
    });
    script("click 2\n");
    ASSERT_EQ(run_stratmap(), "");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(saved);
    EXPECT_EQ(targets, 1);
    // Closes the drawing so that the second round does not start with the first one's still open.
    session_.close_document(session_.current());
  }
}

TEST_F(EditLayerDialogTest, ColorDependentPlotStylesLeaveTheTargetsPlotStyleAlone) {
  open_fixture("lists_ctb.dxf");
  step(L"mapping", [](CStratmap& d) {
    CLyrRcd* t = add_layer(d, L"T", 1);
    // A style name the drawing's mode has no use for; it must survive an OK that changes the
    // colour.
    t->m_plotStyle = L"Kept";
    map_row(d, L"L10", t);
  });
  bool colorDependent = false;
  script(R"(select 1009 0
click 1011
wait BmStratmap:Edit
expect disabled 1021
expect disabled 1018
expect items 1018 ByColor
expect text 1018 ByColor
)");
  on_edit(L"mode", [&](CEditRef& e) { colorDependent = e.m_plotStyleCombo.IsColorDependentMode(); });
  script("pick 1023 Cyan\nclick 1\nwait BmStratmap\nclick 1010\nwait BmStratmap:Edit\ntype 1025 NEW\nclick 1\n");
  CString kept, created;
  step(L"read", [&](CStratmap& d) {
    kept = target(d, L"T")->m_plotStyle;
    // A word for a missing record, since an empty style is the very result expected for NEW.
    created = target(d, L"NEW") ? target(d, L"NEW")->m_plotStyle : CString(L"missing");
  });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_TRUE(colorDependent);
  EXPECT_EQ(kept, L"Kept");
  EXPECT_EQ(created, L"");
}

TEST_F(EditLayerDialogTest, PlotStylesAreMatchedByTheWholeName) {
  open_fixture("lists.dxf");
  add_plot_styles({L"Wide1", L"Wide"});
  step(L"mappings", [](CStratmap& d) {
    // "wide" begins "Wide1", which the drawing lists first; it has no "Thin".
    CLyrRcd* wide = add_layer(d, L"A", 1);
    wide->m_plotStyle = L"wide";
    map_row(d, L"L10", wide);
    CLyrRcd* thin = add_layer(d, L"B", 2);
    thin->m_plotStyle = L"Thin";
    map_row(d, L"b7", thin);
    d.FillToList();
  });
  // Edit adds the unknown "Thin" to the box, so that OK does not lose it. New from the same target
  // B leaves it out and starts with an empty box, and C is stored without a style.
  script(R"(select 1009 0
click 1011
wait BmStratmap:Edit
expect text 1018 Wide
click 1
wait BmStratmap
select 1009 1
click 1011
wait BmStratmap:Edit
expect items 1018 Normal Wide1 Wide Thin
expect text 1018 Thin
click 1
wait BmStratmap
select 1019 name:B
click 1010
wait BmStratmap:Edit
expect items 1018 Normal Wide1 Wide
expect text 1018 ""
type 1025 C
click 1
wait BmStratmap
)");
  CString a, b, c;
  step(L"read", [&](CStratmap& d) {
    a = target(d, L"A")->m_plotStyle;
    b = target(d, L"B")->m_plotStyle;
    c = target(d, L"C") ? target(d, L"C")->m_plotStyle : CString(L"missing");
  });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  // The record said "wide"; OK stores the name as the drawing spells it.
  EXPECT_EQ(a, L"Wide");
  EXPECT_EQ(b, L"Thin");
  EXPECT_EQ(c, L"");
}

TEST_F(EditLayerDialogTest, TheLinetypeBoxListsTheDrawingsLinetypesALayerCanTake) {
  // The drawing spells the continuous linetype in capitals, has a dependent
  // linetype, and a name beginning with "DOT" ahead of DOT itself.
  std::string dxf = fixture::read_file(fixture::kModuleData / "lists.dxf");
  // Replaces the first match only. The patterns include the DXF codes 2 (name) and 70 (flags)
  // around the name, so they hit the linetype's own record and not a layer that uses it. A pattern
  // that is not found fails the test at that point.
  auto rename = [&dxf](const std::string& from, const std::string& to) {
    std::size_t at = dxf.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    dxf.replace(at, from.size(), to);
  };
  rename("  2\nContinuous\n 70\n0\n", "  2\nCONTINUOUS\n 70\n0\n");
  rename("  2\nCENTER\n 70\n0\n", "  2\nDOTTY\n 70\n0\n");
  // 48 is 16 + 32, the DXF flags of an entry that depends on an external reference and has been
  // resolved.
  rename("  2\nDOT2\n 70\n0\n", "  2\nXR|DOT2\n 70\n48\n");
  open(dxf, "linetypes.dxf");
  step(L"mapping", [](CStratmap& d) { map_row(d, L"L10", add_layer(d, L"T", 1, L"DOT")); });
  // Continuous comes first in its usual spelling despite the drawing's capitals, and XR|DOT2 is
  // left out. DOTTY stands ahead of DOT, so a search by prefix would have selected it instead of
  // DOT.
  script(R"(select 1009 0
click 1011
wait BmStratmap:Edit
expect items 1028 Continuous DOTTY CENTERX2 CENTER2 DASHED DASHEDX2 DASHED2 PHANTOM PHANTOMX2 PHANTOM2 DASHDOT DASHDOTX2 DASHDOT2 DOT DOTX2 DIVIDE DIVIDEX2 DIVIDE2
expect text 1028 DOT
click 1
wait BmStratmap
)");
  CString linetype;
  step(L"read", [&](CStratmap& d) { linetype = target(d, L"T")->m_linetype; });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_EQ(linetype, L"DOT");
}

TEST_F(EditLayerDialogTest, OkRefusesALinetypeThatNoneOfTheListedOnesIs) {
  open_fixture("lists.dxf");
  // The target starts as Continuous, so the DASHED in the final row can only come from the typed
  // "dashed". Reading the name box after the two refusals shows that the edit dialog is still open
  // with its contents.
  step(L"mapping", [](CStratmap& d) { map_row(d, L"L10", add_layer(d, L"T", 1)); });
  // A typed name that nothing defines, then an empty box, are refused; a
  // listed one typed in other letter case is taken as the list spells it.
  script(R"(select 1009 0
click 1011
wait BmStratmap:Edit
type 1028 NOSUCH
click 1
expect message "NOSUCH"
expect text 1025 T
type 1028 ""
click 1
expect text 1025 T
type 1028 dashed
click 1
wait BmStratmap
expect rows 1009 "L10|T|1|DASHED|Default|0|"
click 2
)");
  ASSERT_EQ(run_stratmap(), "");
}

}  // namespace
