// The special controls of the dialog library in a dialog, driven by UI
// scripts: the colour, line-weight, plot-style and number boxes, and the
// symbol edit's refusals.
#include <gtest/gtest.h>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_dictionary.h"
#include "dialog_library/color_items.h"
#include "dialog_library_fixture.h"
#include "support/text.h"

namespace {

/// Template 201 with the library's controls attached.
class ControlsDialog : public CBmUiDialog {
 public:
  ControlsDialog() : CBmUiDialog(201) {}

  // Set up before DoModal.
  BmCmColor color = BmCmColor(BmCm::kByACI);
  bool by_layer = false;
  // In the units of the line-weight box, where -3 stands for the entry "Default" and 25 for 0.25
  // mm.
  std::int32_t weight = -3;
  bool color_dependent = false;
  // May lie outside the box's range of 0 to 90; SetValue then moves it to the nearer end.
  int number = 0;
  DWORD name_mask = 0x240;

  // Found during the run.
  int added_out_of_range = 0;
  int added_text = 0;
  // Copied while the dialog is open, since the box can no longer be asked for its items after the
  // dialog has closed.
  std::vector<std::wstring> weight_items;
  CString refusal;
  int refusals = 0;
  BmCmColor chosen_color;
  std::int32_t chosen_weight = 0;
  CString chosen_plot_style;
  bool number_valid = false;
  // Starts at a value outside the range, so a test can tell that GetValue refused the text and
  // left this untouched.
  int chosen_number = -1;

  CBmUiSymbolEdit m_name;
  CBmUiTrueColorComboBox m_color;
  CBmUiLineWeightComboBox m_weight;
  CBmUiPlotStyleNamesComboBox m_plotStyle;
  CBmUiNumericComboBox m_number;

  void DoDataExchange(CDataExchange* pDX) override {
    CBmUiDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1025, m_name);
    DDX_Control(pDX, 1023, m_color);
    DDX_Control(pDX, 1016, m_weight);
    DDX_Control(pDX, 1018, m_plotStyle);
    DDX_Control(pDX, 1036, m_number);
    // Has to follow the DDX_Control calls, which tie the members to the controls of the template.
    m_name.SetStyleMask(name_mask);
  }
  BOOL OnInitDialog() override {
    // The scripts wait for the dialog under this name.
    SetDialogName(L"Test:Controls");
    // The base class runs the data exchange that attaches the controls, so nothing may be done
    // with them before this call.
    CBmUiDialog::OnInitDialog();
    // AddItems builds the list from these switches, so they come first. The line-weight and
    // plot-style boxes below keep to the same order.
    m_color.SetUseByBlock(false);
    m_color.SetUseByLayer(by_layer);
    m_color.AddItems();
    // Adding the colour to the recent ones yields the index to select, so a colour such as 42 gets
    // an entry of its own before it is chosen.
    m_color.SetCurSel(m_color.AddColorToMRU(color));

    m_weight.SetUseByBlock(false);
    m_weight.SetUseByLayer(false);
    m_weight.SetUseDefault(true);
    m_weight.AddItems();
    // A weight that is not in the list, such as 999 in the tests, leaves the box without a text.
    m_weight.SetCurSel(m_weight.FindItemByLineWeight(weight));
    for (int i = 0; i < m_weight.GetCount(); ++i) weight_items.emplace_back(m_weight.GetLBString(i).GetString());

    if (color_dependent) {
      // Needs no list of names: the box then shows the single entry ByColor and is disabled.
      m_plotStyle.SetColorDependentMode();
    } else {
      m_plotStyle.SetUseByBlock(false);
      m_plotStyle.SetUseByLayer(false);
      m_plotStyle.SetUseOther(false);
      m_plotStyle.m_useNormal = 0;
      m_plotStyle.m_useNone = 0;
      m_plotStyle.AddItems();
      m_plotStyle.SetNamedMode();
    }

    m_number.SetEditStyleMask(0x404);
    // The range must be set before the items are added, because AddString checks against it. That
    // is why 95 is turned down below while 0 to 90 are taken.
    m_number.SetRange(0, 90);
    for (int v = 0; v <= 90; v += 10) m_number.AddString(std::to_wstring(v).c_str());
    added_out_of_range = m_number.AddString(L"95");
    added_text = m_number.AddString(L"5%");
    m_number.SetValue(number);
    // An acceptable name, so that tests of the other boxes get past the validation in OnOK.
    m_name.SetWindowText(L"Layer");
    return TRUE;
  }
  void OnOK() override {
    // Returning without the base call keeps the dialog open, so a script can correct the name and
    // press OK again.
    if (!m_name.Validate()) {
      refusal = m_name.GetValidationError();
      ++refusals;
      return;
    }
    // The results are read before the base OnOK, which ends the dialog and with it the controls.
    chosen_color = m_color.GetCurrentItemColor();
    chosen_weight = m_weight.GetCurrentItemLineWeight();
    m_plotStyle.GetLBString(m_plotStyle.GetCurSel(), chosen_plot_style);
    // The result is recorded but does not hold up the dialog, so OK also closes it with an invalid
    // number.
    number_valid = m_number.GetValue(chosen_number);
    CBmUiDialog::OnOK();
  }
};

using DialogControls = fixture::DialogLibraryTest;

// Each text gets a blank in front and quotes around it, so the result can be appended directly to
// a command like "expect items 1023".
std::string items(std::initializer_list<const char*> texts) {
  std::string s;
  for (const char* t : texts) s += std::string(" \"") + t + "\"";
  return s;
}

TEST_F(DialogControls, ColourBoxOffersStandardRecentAndChosenColours) {
  // The recent colours outlive a dialog, which the second dialog below relies on. They are cleared
  // here and at the end so that tests do not depend on their order.
  brimlo::uilib::clear_recent_colors();
  const std::string standard = items({"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta", "White"});
  ControlsDialog dialog;
  // run_dialog returns an empty string when the script ran through. The newest colour leads the
  // recent ones: after 42 and then 10,20,30 the RGB entry stands first.
  ASSERT_EQ(
      run_dialog(dialog, "expect items 1023" + standard +
                             " \"Select Colour...\"\n"
                             "expect text 1023 White\n"
                             "answer color 42\npick 1023 \"Select Colour...\"\nexpect text 1023 \"Colour 42\"\n"
                             "answer color 10,20,30\npick 1023 \"Select Colour...\"\n"
                             "expect items 1023" +
                             standard +
                             " \"RGB 10,20,30\" \"Colour 42\" \"Select Colour...\"\n"
                             "answer color cancel\npick 1023 \"Select Colour...\"\nexpect text 1023 \"RGB 10,20,30\"\n"
                             "click 1\n"),
      "");
  EXPECT_TRUE(dialog.chosen_color.isByColor());
  // The bytes are red, green and blue: 10, 20, 30 are 0x0A, 0x14, 0x1E.
  EXPECT_EQ(dialog.chosen_color.rgb(), 0x0A141Eu);

  // The next box starts with the recent colours, and with BYLAYER when offered.
  ControlsDialog again;
  again.by_layer = true;
  // Starting with 42 moves it back to the front, so the two recent colours now appear in the
  // opposite order to the first dialog.
  again.color.setColorIndex(42);
  ASSERT_EQ(run_dialog(again, "expect items 1023 ByLayer" + standard +
                                  " \"Colour 42\" \"RGB 10,20,30\" \"Select Colour...\"\n"
                                  "expect text 1023 \"Colour 42\"\npick 1023 ByLayer\nclick 1\n"),
            "");
  EXPECT_TRUE(again.chosen_color.isByLayer());

  // A colour selected by the program is where a cancelled colour dialog returns to.
  ControlsDialog preset;
  preset.color.setColorIndex(2);
  ASSERT_EQ(run_dialog(preset, "expect text 1023 Yellow\nanswer color cancel\npick 1023 \"Select Colour...\"\n"
                                   "expect text 1023 Yellow\nclick 1\n"),
            "");
  EXPECT_EQ(preset.chosen_color.colorIndex(), 2);
  brimlo::uilib::clear_recent_colors();
}

TEST_F(DialogControls, LineWeightBoxOffersDefaultAndTheStandardWeights) {
  const struct {
    // Chooses how the box writes its weights: 1 for millimetres, 0 for inches. The weights
    // themselves are hundredths of a millimetre, so 211 is 2.11 mm, or 2.11 / 25.4 = 0.083 inches.
    short lwunits;
    std::int32_t start;
    const char* start_text;
    const char* pick;
    std::int32_t chosen;
  } cases[] = {{1, -3, "Default", "0.25 mm", 25}, {0, 211, "0.083\\\"", "Default", -3}, {1, 999, "", "2.11 mm", 211}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pick);
    // Set before the dialog runs, as the item texts are made while it is being initialised.
    session_.lwunits() = c.lwunits;
    ControlsDialog dialog;
    dialog.weight = c.start;
    ASSERT_EQ(run_dialog(dialog, std::string("expect text 1016 \"") + c.start_text + "\"\npick 1016 \"" + c.pick +
                                     "\"\nclick 1\n"),
              "");
    EXPECT_EQ(dialog.chosen_weight, c.chosen);
    // "Default" and 24 weights, the first of which is zero.
    ASSERT_EQ(dialog.weight_items.size(), 25u);
    EXPECT_EQ(dialog.weight_items[0], L"Default");
    EXPECT_EQ(dialog.weight_items[1], c.lwunits ? L"0.00 mm" : L"0.000\"");
  }
}

TEST_F(DialogControls, PlotStyleBoxListsTheDrawingsNamesOrTheColourDependentEntry) {
  BmDbDatabase* db = bmdbHostApplicationServices()->workingDatabase();
  ASSERT_NE(db, nullptr);
  BmDbDictionary* dict = nullptr;
  ASSERT_EQ(db->getPlotStyleNameDictionary(dict, BmDb::kForWrite), Brim::eOk);
  for (const wchar_t* name : {L"Thin", L"Thick"}) {
    BmDbObjectId id;
    auto* holder = new BmDbPlaceHolder;
    ASSERT_EQ(dict->setAt(name, holder, id), Brim::eOk);
    // After setAt the dictionary owns the new object, which is still open; it is closed here, not
    // deleted.
    holder->close();
  }
  // Closed before the dialog runs, because the box has to read the dictionary that is open for
  // writing here.
  dict->close();

  ControlsDialog named;
  // Thin is expected before Thick, the order in which they were added.
  ASSERT_EQ(run_dialog(named, "expect items 1018 Normal Thin Thick\nexpect enabled 1018\npick 1018 Thick\nclick 1\n"),
            "");
  EXPECT_EQ(std::wstring(named.chosen_plot_style), L"Thick");

  ControlsDialog dependent;
  dependent.color_dependent = true;
  ASSERT_EQ(
      run_dialog(dependent, "expect items 1018 ByColor\nexpect disabled 1018\nexpect text 1018 ByColor\nclick 1\n"),
      "");
  EXPECT_EQ(std::wstring(dependent.chosen_plot_style), L"ByColor");
}

TEST_F(DialogControls, NumberBoxKeepsToItsRange) {
  const struct {
    int start;
    const char* start_text;
    const char* typed;  // null: left as it starts
    bool valid;
    // Program and user are treated differently: SetValue turns 120 into 90, while a typed 91 is
    // refused, not adjusted. `value` is then -1, the starting value of chosen_number.
    int value;
  } cases[] = {{50, "50", nullptr, true, 50}, {120, "90", nullptr, true, 90}, {-7, "0", nullptr, true, 0},
               {0, "0", "45", true, 45},      {0, "0", "91", false, -1},      {0, "0", "-5", false, -1},
               {0, "0", "1.5", false, -1},    {0, "0", "", false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : c.start_text);
    ControlsDialog dialog;
    dialog.number = c.start;
    std::string script = std::string("expect text 1036 \"") + c.start_text + "\"\n";
    // A null `typed` leaves the box alone, whereas an empty one types an empty text and so tests a
    // box without a number.
    if (c.typed) script += std::string("type 1036 \"") + c.typed + "\"\n";
    ASSERT_EQ(run_dialog(dialog, script + "click 1\n"), "");
    EXPECT_EQ(dialog.added_out_of_range, CB_ERR);
    EXPECT_EQ(dialog.added_text, CB_ERR);
    EXPECT_EQ(dialog.number_valid, c.valid);
    EXPECT_EQ(dialog.chosen_number, c.value);
  }
}

TEST_F(DialogControls, SymbolEditRefusesNamesALayerCannotHave) {
  const struct {
    std::string name;
    const wchar_t* reason;
  } cases[] = {
      {"", L"A name is required."},
      {"A/B", L"cannot contain the character /"},
      {"Walls*", L"cannot contain the character *"},
      {" Walls", L"cannot begin or end with a blank"},
      {"Walls ", L"cannot begin or end with a blank"},
      {std::string(256, 'w'), L"at most 255 characters"},
  };
  for (const auto& c : cases) {
    // Shortened because one of the names has 256 characters.
    SCOPED_TRACE(c.name.substr(0, 10));
    ControlsDialog dialog;
    // Refused with the host's message; the dialog stays open until the name is fixed.
    ASSERT_EQ(run_dialog(dialog, "type 1025 \"" + c.name +
                                     "\"\nanswer task 1\nclick 1\n"
                                     "expect task BmStandard.InvalidName\nwait Test:Controls\n"
                                     "type 1025 \"A-WALL \xC3\xA4\"\nclick 1\nexpect closed\n"),
              "");
    // Exactly one: the bad name was refused and the corrected one accepted at the first try.
    EXPECT_EQ(dialog.refusals, 1);
    // Searches for a part of the message, so the wording around the reason may change.
    EXPECT_NE(std::wstring(dialog.refusal).find(c.reason), std::wstring::npos)
        << brimlo::text::narrow(dialog.refusal.GetString());
  }
  // Without kBmUiEditReportErrors the refusal shows nothing (a task dialog would find no answer).
  ControlsDialog quiet;
  quiet.name_mask = kBmUiEditSymbolName;
  ASSERT_EQ(run_dialog(quiet, "type 1025 \"A|B\"\nclick 1\nwait Test:Controls\ntype 1025 B\nclick 1\nexpect closed\n"),
            "");
  EXPECT_EQ(quiet.refusals, 1);
}

}  // namespace
