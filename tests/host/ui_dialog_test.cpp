// Dialogs from templates: modal loops nested two deep, data exchange with
// its maximum-length refusal, combo boxes, check boxes, the close box,
// reflection, and sizes at a display scale.
#include <gtest/gtest.h>

#include "brimlo/win_display.h"
#include "ui_fixture.h"
#include "win/window.h"

namespace {

using fixture::CProbeDialog;
using Log = std::vector<std::string>;
using brimlo::ui::Outcome;

// A test that opens a dialog first queues its steps on driver_ and then calls DoModal, which runs
// them while the window is open. Values seen by a step are captured in locals or in log_ and
// checked once the modal loop has returned.
class UiDialog : public fixture::UiTest {};

TEST_F(UiDialog, ModalLoopsNestTwoDeep) {
  CProbeDialog outer(log_);
  outer.m_name = L"Outer";
  INT_PTR inner_result = 0;
  bool outer_enabled_meanwhile = true;
  outer.m_onAct = [&](CProbeDialog& self) {
    // The inner dialog needs a log of its own: OnInitDialog clears the log it was given, so
    // sharing log_ would wipe the "act" line the outer dialog has just written.
    std::vector<std::string> inner_log;
    CProbeDialog inner(inner_log);
    inner.m_name = L"Inner";
    // This runs inside the outer dialog's handler for button 300, so the second modal loop starts
    // while the first is still dispatching a click.
    inner_result = inner.DoModal();
    self.log("inner " + std::to_string(inner_result));
  };
  // Both dialogs come from template 500 and share the caption Probe; `wait` tells them apart by
  // m_name, which OnInitDialog stores on the window.
  script(L"wait Outer\nclick 300\nwait Inner\nexpect caption Probe\n");
  // Runs with the inner dialog open, when its owner must be disabled. The flag starts as true, so
  // a step that never ran would fail the check too.
  driver_.add_step(L"outer disabled", [&] {
    outer_enabled_meanwhile = outer.IsWindowEnabled();
    return Outcome{};
  });
  // Button 1 is IDOK and ends the inner loop, hence "inner 1" in the log. The outer dialog must
  // then be enabled again for Escape to reach it.
  script(L"click 1\nwait Outer\nexpect enabled 300\nkey 300 escape\nexpect closed\n");
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  expect_no_failure();
  EXPECT_EQ(inner_result, IDOK);
  EXPECT_FALSE(outer_enabled_meanwhile);
  // Escape went to the button that had the focus before the inner dialog opened.
  EXPECT_EQ(log_, (Log{"act", "inner 1", "pretranslate 300 key 27", "cancel"}));
  EXPECT_EQ(outer.m_hWnd, nullptr);
}

TEST_F(UiDialog, DataExchangeLimitsTypingAndRefusesALongerText) {
  CProbeDialog dialog(log_);
  dialog.m_text = L"seed";
  dialog.m_maxChars = 5;
  script(L"expect text 200 seed\ntype 200 abcdefgh\nexpect text 200 abcde\n");
  // A text set by the program is not limited; OK refuses it and stays open.
  driver_.add_step(L"set a long text", [&] {
    dialog.SetDlgItemText(200, L"1234567");
    return Outcome{};
  });
  script(L"click 1\nexpect message \"no more than 5 characters\"\nexpect text 200 1234567\n");
  // A refused exchange puts the focus back in the edit box and selects the whole text, so the
  // range runs from 0 to 7 for "1234567".
  driver_.add_step(L"focus and selection on the edit box", [&] {
    int start = 0, end = 0;
    static_cast<CEdit*>(dialog.GetDlgItem(200))->GetSel(start, end);
    if (::GetDlgCtrlID(::GetFocus()) != 200 || start != 0 || end != 7) return Outcome::fail(L"not on the edit box");
    return Outcome{};
  });
  // Typing replaces the selected text; three characters are within the limit of five, so this time
  // OK stores the text and closes.
  script(L"type 200 xyz\nclick 1\nexpect closed\n");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  expect_no_failure();
  EXPECT_STREQ(dialog.m_text, L"xyz");
  // Typing changes the text one character at a time; the limit refuses the rest.
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "change abcde"), 1);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "change abcdef"), 0);
}

TEST_F(UiDialog, ComboBoxesFindByPrefixAndByExactText) {
  CProbeDialog dialog(log_);
  std::vector<int> found;
  driver_.add_step(L"find", [&] {
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(210));
    for (const wchar_t* s : {L"Dashed", L"Continuous", L"DASHDOT", L"Hidden"}) combo->AddString(s);
    // Combo 210 is not sorted, so Dashed is 0, Continuous 1, DASHDOT 2 and Hidden 3. A search
    // starts after the given index and ignores case: "DA" after 0 finds 2. An exact search refuses
    // the prefix "Dash", and a SelectString that finds nothing leaves item 3 selected.
    found = {combo->FindString(-1, L"da"),
             combo->FindString(0, L"DA"),
             combo->FindStringExact(-1, L"dashdot"),
             combo->FindStringExact(-1, L"Dash"),
             combo->FindString(-1, L""),
             combo->SelectString(-1, L"hid"),
             combo->GetCurSel(),
             combo->SelectString(-1, L"none"),
             combo->GetCurSel()};
    combo->SetCurSel(-1);  // no selection: the field is emptied too
    found.push_back(combo->GetWindowTextLength());
    return Outcome{};
  });
  // Combo 211 is sorted, which puts Red at index 2. Typed text in 210 selects no item even when it
  // is accepted, so `expect selected 210` names no index.
  script(
      L"expect items 211 Blue Green Red\npick 211 Red\nexpect selected 211 2\nexpect text 211 Red\n"
      L"pick 211 Red\ntype 210 Dot\nexpect text 210 Dot\nexpect selected 210\nclick 2\n");
  dialog.DoModal();
  expect_no_failure();
  EXPECT_EQ(found, (std::vector<int>{0, 2, 2, CB_ERR, CB_ERR, 3, 3, CB_ERR, 3, 0}));
  // A choice of the item already chosen changes nothing; typing notifies per character.
  EXPECT_EQ(log_, (Log{"selchange 211 2", "editchange 210", "editchange 210", "editchange 210", "cancel"}));
}

TEST_F(UiDialog, ClosingTheWindowRunsTheCancelPath) {
  CProbeDialog dialog(log_);
  driver_.add_step(L"close box", [&] {
    // Posted rather than sent, so the step returns before the modal loop handles the close and
    // ends the dialog.
    dialog.PostMessage(WM_SYSCOMMAND, SC_CLOSE);
    return Outcome{};
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  expect_no_failure();
  EXPECT_EQ(log_, (Log{"cancel"}));
}

TEST_F(UiDialog, ScriptEndingWithTheDialogOpenCancelsIt) {
  CProbeDialog dialog(log_);
  // Neither step closes the dialog. The driver must cancel it when the steps run out, or DoModal
  // would wait for input that never comes; the failure carries the line of the last step.
  script(L"click 220\nexpect checked 220\n");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_TRUE(driver_.failed());
  EXPECT_EQ(driver_.failure().line, 2);
  EXPECT_EQ(driver_.failure().step, L"the script ended");
  EXPECT_EQ(driver_.failure().found, L"dialog \"Probe\" is open");
  EXPECT_EQ(log_, (Log{"check 1", "cancel"}));
}

// A two-state check box shows any state but unchecked as checked, reports it as checked and unchecks on a click.
TEST_F(UiDialog, CheckBoxesKeepToTwoStates) {
  CProbeDialog dialog(log_);
  std::vector<int> states;
  driver_.add_step(L"set 5", [&] {
    // The value 5 is none of the button states, so it shows how an unexpected number is folded
    // into checked.
    dialog.CheckDlgButton(220, 5);
    states.push_back(static_cast<int>(dialog.IsDlgButtonChecked(220)));
    return Outcome{};
  });
  script(L"expect checked 220\nclick 220\nexpect unchecked 220\nclick 2\n");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  expect_no_failure();
  EXPECT_EQ(states, (std::vector<int>{BST_CHECKED}));
}

// A check box that handles its own click by reflection: the parent hears of
// it only when the handler says so.
class CReflectingCheck : public CButton {
 public:
  BOOL m_passOn = FALSE;
  int m_clicks = 0;

 protected:
  // With ON_CONTROL_REFLECT_EX a TRUE result ends the routing at the control and FALSE lets the
  // parent handle the click as well, so the flag is returned inverted.
  BOOL OnClicked() {
    ++m_clicks;
    return !m_passOn;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingCheck, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &CReflectingCheck::OnClicked)
END_MESSAGE_MAP()

TEST_F(UiDialog, ReflectedNotificationsReachTheControlFirst) {
  for (BOOL pass_on : {FALSE, TRUE}) {
    log_.clear();
    CProbeDialog dialog(log_);
    CReflectingCheck check;
    check.m_passOn = pass_on;
    // The control's window exists only once the dialog is open, so subclassing has to be a step,
    // queued ahead of the click it is meant to catch.
    driver_.add_step(L"subclass",
                     [&] { return check.SubclassDlgItem(220, &dialog) ? Outcome{} : Outcome::fail(L"no subclass"); });
    script(L"click 220\nclick 2\n");
    dialog.DoModal();
    expect_no_failure();
    EXPECT_EQ(check.m_clicks, 1);
    EXPECT_EQ(log_, pass_on ? (Log{"check 1", "cancel"}) : (Log{"cancel"}));
    // Destroying the dialog's windows detaches the subclassed control, although the C++ object is
    // still in scope.
    EXPECT_EQ(check.m_hWnd, nullptr);
  }
}

TEST_F(UiDialog, SizesFollowTheDisplayScale) {
  // At scale 1.0 a character is 6 pixels wide, so "abcd" measures 24 and the template's 200 units
  // become 200 * 6 / 4 = 300. The second row is the first times 1.5.
  const struct {
    double scale;
    int width, height, text, column, icon;
  } cases[] = {{1.0, 300, 244, 24, 60, 16}, {1.5, 450, 366, 36, 90, 24}};
  // Icon 9 has pictures of 16 and 24 pixels.
  brimlo::res::Icon icon9{9, {}};
  // Four bytes a pixel: 1024 bytes for the 16-pixel picture and 2304 for the 24-pixel one.
  for (int size : {16, 24})
    icon9.images.push_back({size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4), 255)});
  library_.resources->add_icon(icon9);
  for (const auto& c : cases) {
    // Set before the dialog is built, since its size is worked out from the template when the
    // window is created.
    BmWinSetDisplayScale(c.scale);
    CProbeDialog dialog(log_);
    CRect rect;
    int text = 0;
    driver_.add_step(L"measure", [&] {
      dialog.GetClientRect(&rect);
      CClientDC dc(&dialog);
      text = dc.GetTextExtent(L"abcd").cx;
      return Outcome{};
    });
    script(L"click 2\n");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    int icon_w = 0, icon_h = 0;
    // At 1.5 the size asked for is 24, which must select the second picture of icon 9.
    HICON icon = static_cast<HICON>(
        LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCE(9), IMAGE_ICON, BmWinScale(16), BmWinScale(16), 0));
    EXPECT_TRUE(BmGetIconSize(icon, &icon_w, &icon_h));
    DestroyIcon(icon);
    CImageList images;
    images.Create(BmWinScale(16), BmWinScale(16), ILC_MASK | ILC_COLOR4, 6, 3);
    int cx = 0, cy = 0;
    images.GetIconSize(&cx, &cy);
    EXPECT_EQ(rect.Width(), c.width) << c.scale;
    EXPECT_EQ(rect.Height(), c.height) << c.scale;
    EXPECT_EQ(text, c.text) << c.scale;
    EXPECT_EQ(BmWinScale(60), c.column) << c.scale;
    EXPECT_EQ(icon_w, c.icon) << c.scale;
    EXPECT_EQ(cx, c.icon) << c.scale;
  }
  // The scale is not part of the fixture and would outlast this test, so it is put back for the
  // tests that follow.
  BmWinSetDisplayScale(1.0);
  EXPECT_FALSE(BmWinSetDisplayScale(0.2));
}

}  // namespace

namespace {

TEST_F(UiDialog, MenusAndTemplatesComeFromTheCurrentResourceLibrary) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(600));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetMenuItemCount(), 3u);
  EXPECT_EQ(popup->GetMenuItemID(1), 0u);  // the separator
  // EnableMenuItem returns the state before the call: enabled here, then greyed on the next line,
  // where the same item is reached through the menu bar.
  EXPECT_EQ(popup->EnableMenuItem(701, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
  EXPECT_EQ(menu.EnableMenuItem(701, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(MF_GRAYED));  // found in sub-menus
  EXPECT_EQ(popup->GetMenuState(701, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(popup->GetMenuState(700, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(popup->EnableMenuItem(999, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(-1));
  CString text;
  popup->GetMenuString(700, text, MF_BYCOMMAND);
  EXPECT_STREQ(text, L"&First");
  CMenu missing;
  EXPECT_FALSE(missing.LoadMenu(601));

  // With no current resource library, neither menu 600 nor template 500 can be found. The
  // fixture's destructor puts the earlier handle back.
  AfxSetResourceHandle(nullptr);
  CMenu elsewhere;
  EXPECT_FALSE(elsewhere.LoadMenu(600));
  CProbeDialog dialog(log_);
  // A missing template makes DoModal return -1 before any window exists, so no handler runs and
  // the log stays empty.
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_TRUE(log_.empty());
}

}  // namespace
