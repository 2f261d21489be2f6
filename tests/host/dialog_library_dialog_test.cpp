// The dialog library's dialogs driven as a person would, through UI
// scripts: task dialogs and their results, resizing rules, dialog data and
// column widths across a restart, the display scale, help and tool tips.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "brimlo/bm_ed.h"
#include "dialog_library_fixture.h"
#include "support/text.h"

namespace {

// Runs one small dialog modally under scripted input and checks what it leaves behind. A test sets
// up a LibraryDialog, run_dialog loads the script and drives the dialog until a button closes it,
// and the handlers copy what they saw into public members that the test reads afterwards. Values
// that must outlast the dialog go through the fixture's profile store, and the display scale is
// global to the tests until the fixture resets it.
constexpr int kList = 1009;

/// The test dialog: Ask (1101) shows the task dialog named by key and puts
/// the answer into 1102; Widen (1103) makes the list's first column wider,
/// as dragging its heading would; OK stores the data and column widths.
class LibraryDialog : public CBmUiDialog {
 public:
  // Template 201 is in the resource table that the fixture installs in SetUp, so this dialog can
  // only be run from tests based on that fixture.
  LibraryDialog() : CBmUiDialog(201) {}

  // Read when 1101 is clicked, so a test has to set it before run_dialog.
  std::wstring key = L"BmStratmap.ChangesNotSaved";
  // Stays 0 until 1101 is clicked; -1 means that no task dialog was shown.
  int answer = 0;
  bool loaded = false;
  // The count found in the store at start. OnOK writes this value plus one, so it counts the runs
  // closed with OK.
  DWORD runs = 0;
  bool had_runs = false;
  // Filled by appending, so an object that is run twice holds the widths of both runs one after
  // the other.
  std::vector<int> widths_at_init;
  std::map<int, CRect> rects;  ///< control rectangles in client coordinates when OK was pressed
  std::vector<std::pair<int, int>> help_calls;

  BOOL OnInitDialog() override {
    SetDialogName(L"Test:Library");
    CBmUiDialog::OnInitDialog();
    SetContextHelpPrefix(L"BmStratmap.");
    SetContextHelpFileName(BM_DIALOG_TOOL_TIPS_FILE);
    SetUseTips(kKvUiTipsFull);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    list->InsertColumn(0, L"Name", LVCFMT_LEFT, CKvUiHiDpi::ScaleX(100));
    list->InsertColumn(1, L"Colour", LVCFMT_LEFT, CKvUiHiDpi::ScaleX(50));
    // Stored widths can only be applied to columns that exist, so this follows the inserts. The
    // loop below then records the result: the scaled defaults of 100 and 50 on a first run, the
    // stored widths later.
    GetColumnSizes(kList);
    for (int i = 0; i < 2; ++i) widths_at_init.push_back(list->GetColumnWidth(i));
    had_runs = GetDialogData(L"Runs", runs);
    SetControlProperty(kList, kKvUiWiden | kKvUiTaller, 100);
    // One call gives a single percentage to all its directions. Control 1101 moves down by half
    // but right by all of the growth, so it needs two calls whose rules add up.
    SetControlProperty(1101, kKvUiMoveDown, 50);
    SetControlProperty(1101, kKvUiMoveRight, 100);
    for (int id : {1, 2, 57670}) SetControlProperty(id, kKvUiMoveRight | kKvUiMoveDown, 100);
    return TRUE;
  }
  // Everything is read and stored before the base class ends the dialog, while the controls still
  // exist. Cancel does not come through here, so it leaves the store as it was.
  void OnOK() override {
    for (int id : {kList, 1101, 1, 1025}) {
      CRect r;
      GetDlgItem(id)->GetWindowRect(&r);
      // GetWindowRect gives screen coordinates. Client coordinates make two runs comparable even
      // if the window stands elsewhere.
      ScreenToClient(&r);
      rects[id] = r;
    }
    SetDialogData(L"Runs", runs + 1);
    SaveColumnSizes(kList);
    CBmUiDialog::OnOK();
  }
  void OnAsk() {
    KvTaskDialog task;
    loaded = task.LoadFromFile(BM_TASK_DIALOGS_FILE, key.c_str());
    // ShowDialog is called even after a failed load, so that the script can see its -1 in control
    // 1102.
    answer = task.ShowDialog(this);
    SetDlgItemText(1102, std::to_wstring(answer).c_str());
  }
  void OnWiden() {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    // The 30 pixels are not scaled: at scale 1.0 two clicks take the column from 100 to 160.
    list->SetColumnWidth(0, list->GetColumnWidth(0) + 30);
  }
  int ShowHelpTopic() override { return bmedHelp(nullptr, L"library-test", 0); }

  DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(LibraryDialog, CBmUiDialog)
  ON_BN_CLICKED(1101, &LibraryDialog::OnAsk)
  ON_BN_CLICKED(1103, &LibraryDialog::OnWiden)
END_MESSAGE_MAP()
// clang-format on

using DialogLibrary = fixture::DialogLibraryTest;

TEST_F(DialogLibrary, TaskDialogsReturnTheChosenButton) {
  for (int button : {1001, 1002, 2}) {
    LibraryDialog dialog;
    // The answer comes before the click because OnAsk does not return until the task dialog is
    // closed. For button 1002 the script then expects the text 1002 in control 1102.
    std::string failure = run_dialog(dialog, "answer task " + std::to_string(button) +
                                                 "\nclick 1101\nexpect task BmStratmap.ChangesNotSaved\n"
                                                 "expect text 1102 " +
                                                 std::to_string(button) + "\nclick 2\n");
    EXPECT_EQ(failure, "") << button;
    EXPECT_TRUE(dialog.loaded);
    EXPECT_EQ(dialog.answer, button);
  }
  // The transparency message offers OK only.
  LibraryDialog dialog;
  dialog.key = L"BmStratmap.InvalidTransparencyValue";
  EXPECT_EQ(run_dialog(dialog,
                       "answer task 1\nclick 1101\nexpect task BmStratmap.InvalidTransparencyValue\n"
                       "click 2\n"),
            "");
  EXPECT_EQ(dialog.answer, 1);
}

TEST_F(DialogLibrary, AnUnknownTaskDialogFailsToLoadAndShowsNothing) {
  LibraryDialog dialog;
  dialog.key = L"BmStratmap.NoSuchQuestion";
  EXPECT_EQ(run_dialog(dialog, "click 1101\nexpect text 1102 -1\nclick 2\n"), "");
  EXPECT_FALSE(dialog.loaded);
  EXPECT_EQ(dialog.answer, -1);

  // The same object goes through a failed load, a refused ShowDialog and a good load, which shows
  // that a failure does not spoil it for later use.
  KvTaskDialog task;
  EXPECT_FALSE(task.LoadFromFile(BM_TASK_DIALOGS_FILE, L"BmStratmap.NoSuchQuestion"));
  EXPECT_NE(std::wstring(task.GetLoadError()).find(L"no task dialog"), std::wstring::npos);
  EXPECT_EQ(task.ShowDialog(), -1);
  ASSERT_TRUE(task.LoadFromFile(BM_TASK_DIALOGS_FILE, L"BmStratmap.ChangesNotSaved"));
  EXPECT_EQ(task.GetButtonCount(), 3);
  // Button indexes start at zero, so 1 is the second button.
  EXPECT_EQ(std::wstring(task.GetButtonText(1)), L"Translate without saving");
}

TEST_F(DialogLibrary, DuplicateNameMessageNamesTheName) {
  LibraryDialog dialog;
  int result = 0;
  std::wstring error;
  ASSERT_TRUE(driver_.load(L"answer task 1\n", error));
  // The answer loaded above comes first, then this step, then the script given to run_dialog. The
  // step runs inside the dialog's modal loop, so the dialog is a live parent window for the
  // message. It captures locals by reference, which must outlive the run.
  driver_.add_step(L"duplicate name", [&] {
    result = CBmStandardTaskDialog::ShowDuplicateNameErrorDialog(L"A layer with this name already exists.", L"WALL",
                                                                 &dialog);
    return brimlo::ui::Outcome{};
  });
  EXPECT_EQ(run_dialog(dialog, "expect task BmStandard.DuplicateName\nclick 2\n"), "");
  EXPECT_EQ(result, 1);

  // The order of the list matters: the first value becomes the main instruction, the second
  // appears in quotes in the content.
  CStringList values;
  values.AddTail(L"A layer with this name already exists.");
  values.AddTail(L"WALL");
  KvTaskDialog task;
  ASSERT_TRUE(task.LoadFromFile(BM_TASK_DIALOGS_FILE, L"BmStandard.DuplicateName", &values));
  EXPECT_EQ(std::wstring(task.GetMainInstruction()), L"A layer with this name already exists.");
  EXPECT_NE(std::wstring(task.GetContent()).find(L"\"WALL\""), std::wstring::npos);
}

TEST_F(DialogLibrary, ControlsFollowTheirResizeRules) {
  LibraryDialog unchanged;
  ASSERT_EQ(run_dialog(unchanged, "click 1\n"), "");
  LibraryDialog grown;
  // The template is 300 x 200 dialog units; grow the client area by 90 x 60 pixels.
  ASSERT_EQ(run_dialog(grown, "resize " + std::to_string(dialog_width() + 90) + " " +
                                  std::to_string(dialog_height() + 60) + "\nclick 1\n"),
            "");
  // The last four fields are the expected shifts of the left, top, right and bottom sides. A
  // control that moves shifts opposite sides alike; one that stretches shifts only its right or
  // bottom side.
  const struct {
    int id, dl, dt, dr, db;
  } cases[] = {
      {kList, 0, 0, 90, 60},   // widen and taller by all
      {1101, 90, 30, 90, 30},  // down by half, right by all
      {1, 90, 60, 90, 60},     // to the corner
      {1025, 0, 0, 0, 0},      // no rule
  };
  for (const auto& c : cases) {
    CRect a = unchanged.rects[c.id], b = grown.rects[c.id];
    EXPECT_EQ(b.left - a.left, c.dl) << c.id;
    EXPECT_EQ(b.top - a.top, c.dt) << c.id;
    EXPECT_EQ(b.right - a.right, c.dr) << c.id;
    EXPECT_EQ(b.bottom - a.bottom, c.db) << c.id;
  }
  // A dialog object run a second time registers its rules anew; they replace those of the first run.
  LibraryDialog again;
  // This first run only registers the rules once. If the second run added to them, 1101 would move
  // right by 180 pixels instead of 90.
  ASSERT_EQ(run_dialog(again, "click 1\n"), "");
  ASSERT_EQ(run_dialog(again, "resize " + std::to_string(dialog_width() + 90) + " " +
                                  std::to_string(dialog_height() + 60) + "\nclick 1\n"),
            "");
  auto sides = [](const CRect& r) { return std::tuple(r.left, r.top, r.right, r.bottom); };
  for (const auto& c : cases) EXPECT_EQ(sides(again.rects[c.id]), sides(grown.rects[c.id])) << c.id;
}

TEST_F(DialogLibrary, DialogDataAndColumnWidthsSurviveARestart) {
  LibraryDialog first;
  ASSERT_EQ(run_dialog(first, "click 1103\nclick 1103\nclick 1\n"), "");
  EXPECT_FALSE(first.had_runs);
  EXPECT_EQ(first.widths_at_init, (std::vector<int>{100, 50}));

  // Reopening the store makes the next dialog depend on what reached the file, not on values held
  // in memory.
  restart_store();
  LibraryDialog second;
  ASSERT_EQ(run_dialog(second, "click 2\n"), "");
  EXPECT_TRUE(second.had_runs);
  EXPECT_EQ(second.runs, 1u);
  // Two clicks on Widen give 100 + 30 + 30 = 160; the second column was not touched.
  EXPECT_EQ(second.widths_at_init, (std::vector<int>{160, 50}));

  // Cancel stores nothing: the next run still finds one run.
  restart_store();
  LibraryDialog third;
  ASSERT_EQ(run_dialog(third, "wait Test:Library\nclick 1\n"), "");
  // The count is read when the dialog opens, so pressing OK in this run does not change the 1 seen
  // here.
  EXPECT_EQ(third.runs, 1u);
}

TEST_F(DialogLibrary, DisplayScaleGivesLargerIconsAndColumns) {
  const struct {
    double scale;
    int icon;
  } cases[] = {{1.0, 16}, {1.5, 24}, {2.0, 32}};
  // The resource holds a single 16 x 16 image, so at 1.5 and 2.0 the loader has to produce 24 and
  // 32 pixels from it. The caller owns the returned icon and destroys it.
  for (const auto& c : cases) {
    ASSERT_TRUE(BmWinSetDisplayScale(c.scale));
    EXPECT_DOUBLE_EQ(CKvUiHiDpi::GetMonitorDpiXScale(), c.scale);
    EXPECT_EQ(CKvUiRm::SmallIconSize(), c.icon);
    HICON icon = CKvUiRm::Icon(CKvUiRmId(301));
    ASSERT_NE(icon, nullptr) << c.scale;
    int w = 0, h = 0;
    ASSERT_TRUE(BmGetIconSize(icon, &w, &h));
    EXPECT_EQ(w, c.icon);
    EXPECT_EQ(h, c.icon);
    DestroyIcon(icon);
  }
  EXPECT_EQ(CKvUiRm::Icon(CKvUiRmId(302)), nullptr) << "no such icon";

  // Widths stored at 1.0 come back scaled at 1.5, and the other way round.
  BmWinSetDisplayScale(1.0);
  LibraryDialog at_one;
  ASSERT_EQ(run_dialog(at_one, "click 1103\nclick 1\n"), "");
  BmWinSetDisplayScale(1.5);
  // The first column was stored as 130 at scale 1.0, so it opens at 130 x 1.5 = 195, and the
  // second at 50 x 1.5 = 75. OK stores these at 1.5, and the last run divides them back to 130 and
  // 50.
  LibraryDialog at_one_and_a_half;
  ASSERT_EQ(run_dialog(at_one_and_a_half, "click 1\n"), "");
  EXPECT_EQ(at_one_and_a_half.widths_at_init, (std::vector<int>{195, 75}));
  BmWinSetDisplayScale(1.0);
  LibraryDialog back;
  ASSERT_EQ(run_dialog(back, "click 2\n"), "");
  EXPECT_EQ(back.widths_at_init, (std::vector<int>{130, 50}));
}

TEST_F(DialogLibrary, HelpCommandToolTipsAndContextHelp) {
  LibraryDialog dialog;
  // F1 on the list: the host help shows the list's description as a popup.
  driver_.add_step(L"F1 on 1009", [&] {
    HELPINFO info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = kList;
    dialog.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    return brimlo::ui::Outcome{};
  });
  ASSERT_EQ(run_dialog(dialog,
                       "expect tip 1009 \"Mappings: Each row maps a drawing layer to a standard layer and shows the "
                       "properties the layer gets. Click a heading to sort.\"\n"
                       "click 57670\nclick 2\n"),
            "");
  // The order follows the script: F1 asks for the prefix plus the control id, then the Help button
  // reaches ShowHelpTopic and its fixed topic.
  EXPECT_EQ(driver_.help_topics(), (std::vector<std::wstring>{L"BmStratmap.1009", L"library-test"}));
  EXPECT_EQ(std::wstring(dialog.GetContextHelp(1101)), L"") << "no tip for 1101 in the file";
}

}  // namespace
