// List clicks, ctrl- and shift-clicks, double-clicks, focus moves and keys
// produce the notifications the desktop platform sends, in its order.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using fixture::CProbeDialog;
using Log = std::vector<std::string>;

class UiListMessages : public fixture::UiTest {};

// Focus starts in edit 200; each case selects item 1 first (logged), then
// runs its steps with a fresh log, then cancels.
TEST_F(UiListMessages, SequencesOfClicksAndKeys) {
  const struct {
    const wchar_t* steps;
    Log expected;
  } cases[] = {
      {L"click 100", {"changed 100 1 3>1", "click 100 -1"}},  // empty space: the selection goes, the focus stays
      {L"select 100 3", {"changed 100 1 3>1", "changed 100 1 1>0", "changed 100 3 0>3", "click 100 3"}},
      {L"ctrl 100 3", {"changed 100 1 3>2", "changed 100 3 0>3", "click 100 3"}},
      {L"ctrl 100 1", {"changed 100 1 3>1", "click 100 1"}},
      {L"shift 100 3",
       {"changed 100 2 0>2", "changed 100 3 0>2", "changed 100 1 3>2", "changed 100 3 2>3", "click 100 3"}},
      {L"select 100 2 4",
       {"changed 100 1 3>1", "changed 100 1 1>0", "changed 100 2 0>3", "click 100 2", "changed 100 2 3>2",
        "changed 100 4 0>3", "click 100 4"}},
      {L"dblclick 100 1", {"click 100 1", "dblclk 100 1"}},
      {L"key 100 down", {"pretranslate 100 key 40", "changed 100 1 3>1", "changed 100 1 1>0", "changed 100 2 0>3"}},
      {L"key 100 shift+down",
       {"pretranslate 100 key 40", "changed 100 2 0>2", "changed 100 1 3>2", "changed 100 2 2>3"}},
      {L"key 100 apps", {"pretranslate 100 key 93", "context list outside", "menu closed"}},  // at (-1, -1)
      {L"focus 200", {"killfocus 100"}},
      {L"colclick 100 1", {"column 1"}},
      {L"colwidth 100 0 90", {"begintrack 0 60", "track 0 90", "changing 0 90", "changed 0 90", "endtrack 0 90"}},
      // Fitted to the widest of "Value" and the items' texts (6 pixels a character and 12 more).
      {L"colfit 100 1", {"begintrack 1 50", "endtrack 1 50", "dividerdblclick 1", "changing 1 42", "changed 1 42"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(brimlo::text::narrow(c.steps));
    brimlo::ui::HeadlessDriver driver(ui_err_);
    session_.set_ui(&driver);
    std::wstring error;
    ASSERT_TRUE(driver.load(L"select 100 1", error));
    driver.add_step(L"mark", [this] {
      log_.clear();
      return brimlo::ui::Outcome{};
    });
    ASSERT_TRUE(driver.load(c.steps, error)) << brimlo::text::narrow(error);
    Log seen;
    driver.add_step(L"copy", [&] {
      seen = log_;
      return brimlo::ui::Outcome{};
    });
    ASSERT_TRUE(driver.load(L"click 2", error));
    CProbeDialog dialog(log_);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(driver.failed()) << brimlo::text::narrow(driver.failure().found);
    EXPECT_EQ(seen, c.expected);
  }
  session_.set_ui(&driver_);
}

TEST_F(UiListMessages, ColumnWidthsFollowTheDividersUnlessTheDialogRefuses) {
  script(L"colwidth 100 1 75\nexpect columns 100 60 75\ncolfit 100 0\nexpect columns 100 36 75\nclick 2\n");
  CProbeDialog dialog(log_);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  expect_no_failure();
  // A dialog that refuses the drag keeps its widths.
  script(L"colwidth 100 1 75\nexpect columns 100 60 50\nclick 2\n");
  CProbeDialog fixed(log_);
  fixed.m_fixedColumns = true;
  EXPECT_EQ(fixed.DoModal(), IDCANCEL);
  expect_no_failure();
  EXPECT_EQ(log_, (Log{"setfocus 100", "begintrack 1 50", "killfocus 100", "cancel"}));
}

TEST_F(UiListMessages, FirstClickMovesTheFocusBeforeTheSelection) {
  script(L"select 100 2\nclick 2\n");
  CProbeDialog dialog(log_);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  expect_no_failure();
  EXPECT_EQ(log_, (Log{"setfocus 100", "changed 100 2 0>3", "click 100 2", "killfocus 100", "cancel"}));
}

// Each ctrl-click of a selection aims at the list as the clicks before it left it scrolled.
TEST_F(UiListMessages, SelectingItemsOfSeveralPagesClicksThoseItems) {
  CProbeDialog dialog(log_);
  dialog.m_listItems.clear();
  for (int i = 0; i < 20; ++i) dialog.m_listItems.push_back(L"L" + std::to_wstring(i));
  script(L"select 100 1 15 2\nexpect selected 100 1 2 15\nclick 2\n");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  expect_no_failure();
}

TEST_F(UiListMessages, EnterGoesToPreTranslateMessageBeforeTheDefaultButton) {
  const struct {
    bool eat;
    int result;
    Log expected;
  } cases[] = {
      {false, IDOK, {"pretranslate 200 key 13", "ok"}},
      {true, IDCANCEL, {"pretranslate 200 key 13", "pretranslate 200 key 27", "cancel"}},
  };
  for (const auto& c : cases) {
    brimlo::ui::HeadlessDriver driver(ui_err_);
    session_.set_ui(&driver);
    std::wstring error;
    ASSERT_TRUE(driver.load(L"key 200 enter\nkey 200 escape\n", error));
    CProbeDialog dialog(log_);
    dialog.m_eatEnterInEdit = c.eat;
    EXPECT_EQ(dialog.DoModal(), c.result) << c.eat;
    EXPECT_EQ(log_, c.expected) << c.eat;
  }
  session_.set_ui(&driver_);
}

TEST_F(UiListMessages, RightClickSendsTheContextMenuInScreenCoordinates) {
  script(
      L"rclick 100 4\nexpect menu 700 enabled\nexpect menu 701 disabled\nmenu 700\n"
      L"expect selected 100 4\nrclick 100\nclick 2\n");
  CProbeDialog dialog(log_);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  expect_no_failure();
  // A right-click focuses the item, then selects it. The second right-click,
  // on empty space, clears the selection; the menu it opens is dismissed by
  // the next step, whose click moves the focus.
  EXPECT_EQ(log_,
            (Log{"setfocus 100", "changed 100 4 0>1", "changed 100 4 1>3", "context list inside", "menu closed",
                 "command 700", "changed 100 4 3>1", "context list inside", "menu closed", "killfocus 100", "cancel"}));
}

TEST_F(UiListMessages, AGreyedMenuCommandCannotBeChosen) {
  script(L"rclick 100 0\nmenu 701\n");
  CProbeDialog dialog(log_);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_TRUE(driver_.failed());
  EXPECT_EQ(driver_.failure().line, 2);
  EXPECT_EQ(driver_.failure().found, L"command 701 is greyed");
  EXPECT_NE(ui_err_.str().find("ui script line 2: menu 701: command 701 is greyed"), std::string::npos);
}

}  // namespace
