// UI scripts: reading them, every step and check against the probe dialog,
// the answers of file, task and colour dialogs, and failures with their line.
#include <gtest/gtest.h>

#include "brimlo/bm_ed.h"
#include "ui/script.h"
#include "ui_fixture.h"

namespace {

using brimlo::ui::Outcome;
using fixture::CProbeDialog;
using Log = std::vector<std::string>;

TEST(UiScriptReader, WordsQuotesAndComments) {
  std::vector<brimlo::ui::Step> steps;
  std::wstring error;
  ASSERT_TRUE(brimlo::ui::parse_script(L"# a comment\n\n  type 200 \"a \\\"b\\\" # c\"  # note\r\nexpect items 100\n",
                                       steps, error))
      << brimlo::text::narrow(error);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].line, 3);
  // Inside quotes a # is plain text and \" stands for a quote character, so the third argument is
  // one word with its quotes resolved.
  EXPECT_EQ(steps[0].words, (std::vector<std::wstring>{L"type", L"200", L"a \"b\" # c"}));
  // The text keeps the spelling of the script, escapes included, without the indent and the
  // trailing comment, for use in messages.
  EXPECT_EQ(steps[0].text, L"type 200 \"a \\\"b\\\" # c\"");
  EXPECT_EQ(steps[1].line, 4);
  EXPECT_EQ(steps[1].words, (std::vector<std::wstring>{L"expect", L"items", L"100"}));
}

TEST(UiScriptReader, RefusesBadStepsWithTheirLine) {
  const struct {
    const wchar_t* script;
    const wchar_t* error;
  } cases[] = {
      {L"click 1\ntype 200 \"open", L"line 2: a quoted word is not closed"},
      {L"press 1", L"line 1: unknown step press"},
      {L"click", L"line 1: click takes 1 argument"},
      {L"\n\nrclick 1 2 3", L"line 3: rclick takes 1 or 2 arguments"},
      {L"select 100", L"line 1: select takes at least 2 arguments"},
      {L"expect", L"line 1: expect needs a check"},
      {L"expect shown 3", L"line 1: unknown check shown"},
      {L"expect closed now", L"line 1: expect closed takes 0 arguments"},
      {L"close now", L"line 1: close takes 0 arguments"},
      {L"answer file", L"line 1: answer needs a dialog kind and an answer"},
      {L"answer print x", L"line 1: unknown dialog kind print"},
      {L"answer task 1 2", L"line 1: answer task takes one answer"},
  };
  for (const auto& c : cases) {
    std::vector<brimlo::ui::Step> steps;
    std::wstring error;
    EXPECT_FALSE(brimlo::ui::parse_script(c.script, steps, error)) << brimlo::text::narrow(c.script);
    EXPECT_EQ(error, c.error);
  }
}

class UiScript : public fixture::UiTest {};

TEST_F(UiScript, StepsAndChecksThatHold) {
  CProbeDialog dialog(log_);
  // Pressing button 300 opens a file, a colour and a task dialog in turn, and the handler writes
  // all three answers on one log line.
  dialog.m_onAct = [&](CProbeDialog&) {
    resbuf* chosen = nullptr;
    int rc = bmedGetFileNavDialog(L"Load", nullptr, L"dxf", L"Probe", 4096, &chosen);
    int files = 0;
    // The chosen files come back as a linked list. Two answered paths make two nodes, and the list
    // is released once they are counted.
    for (resbuf* rb = chosen; rb; rb = rb->rbnext) ++files;
    bmutRelRb(chosen);
    brimlo::editor::UiDriver* ui = brimlo::editor::host_ui();
    BmCmColor color;
    bool picked = ui->color_dialog(color);
    int task = ui->task_dialog(L"Probe.Question", {1001, 1002, 2});
    // A cancelled file dialog is logged as -1, and so is a colour that is not an index: the answer
    // 10,20,30 is picked but gives "color -1".
    dialog.log("file " + std::to_string(rc == RTNORM ? files : -1) + " color " +
               (picked ? std::to_string(color.isByACI() ? color.colorIndex() : -1) : "none") + " task " +
               std::to_string(task));
  };
  CToolTipCtrl tips;
  driver_.add_step(L"disable the To list, add a tool tip", [&] {
    dialog.GetDlgItem(101)->EnableWindow(FALSE);
    tips.Create(&dialog);
    tips.AddTool(dialog.GetDlgItem(300), L"Does something");
    return Outcome{};
  });
  // Answers are queued before the click because the handler needs them while the click is being
  // processed. In `select 100 name:D 0`, D is item 3 and 0 is added with ctrl, which is why the
  // check lists 0 and 3.
  script(
      LR"(
    wait Probe
    expect disabled 101
    expect enabled 300
    expect unchecked 220
    expect rows 100 A|Av B|Bv C|Cv D|Dv E|Ev
    select 100 name:D 0
    expect selected 100 0 3
    expect selected 101
    expect tip 300 "Does something"
    answer file /a.dxf /b.dxf
    answer color 3
    answer task 1002
    click 300
    expect task Probe.Question
    expect layer 0 on
    expect layer 0 thawed
    expect layer 0 unlocked
    expect layer 0 exists
    expect layer Walls missing
    resize 500 400
  )");
  // `resize` sets the client area, so the client rectangle is measured, not the outer window.
  driver_.add_step(L"size", [&] {
    CRect r;
    dialog.GetClientRect(&r);
    return r.Width() == 500 && r.Height() == 400 ? Outcome{} : Outcome::fail(L"another size");
  });
  // Answers may also follow the step that opens their dialog.
  script(
      L"click 300\nanswer file cancel\nanswer color 10,20,30\nanswer task 2\nexpect caption Probe\nclick 2\n"
      L"expect closed\n");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  expect_no_failure();
  // True when no step is left waiting and none has failed.
  EXPECT_TRUE(driver_.finish());
  // The third "changed" line, 3>2, is D giving up the focus to item 0 while staying selected.
  EXPECT_EQ(log_, (Log{"setfocus 100", "changed 100 3 0>3", "click 100 3", "changed 100 3 3>2", "changed 100 0 0>3",
                       "click 100 0", "killfocus 100", "act", "file 2 color 3 task 1002", "act",
                       "file -1 color -1 task 2", "cancel"}));
}

// The close box, help topics, column widths and item images.
TEST_F(UiScript, CloseBoxHelpColumnsAndImages) {
  CProbeDialog dialog(log_);
  // Each press opens two topics. A help check uses up the topic it matches, while help_topics()
  // keeps the full history, so two presses leave four entries at the end.
  dialog.m_onAct = [](CProbeDialog&) {
    bmedHelp(L"probe.chm", L"Probe.Act", 0);
    bmedHelp(L"probe.chm", L"Probe.More", 0);
  };
  driver_.add_step(L"widen column 1, give items images, disable Cancel", [&] {
    dialog.m_list.SetColumnWidth(1, 75);
    // The image is i + 1 for items 0, 2 and 4; items 1 and 3 keep image 0, which gives the row 1 0
    // 3 0 5 checked below.
    for (int i : {0, 2, 4}) dialog.m_list.SetItem(i, 0, LVIF_IMAGE, nullptr, i + 1, 0, 0, 0);
    dialog.GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    return Outcome{};
  });
  script(
      LR"(
    expect columns 100 60 75
    expect columns 101
    expect images 100 1 0 3 0 5
    expect images 101
    click 300
    expect help Probe.Act
    click 300
    close
    expect caption Probe
  )");
  // With Cancel disabled the close box only beeps, so the dialog is still open above.
  driver_.add_step(L"enable Cancel", [&] {
    // The second `close` takes effect because the close box goes through Cancel, which has to be
    // enabled.
    dialog.GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    return Outcome{};
  });
  script(L"close\nexpect closed\nexpect help Probe.More\n");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(driver_.finish());
  expect_no_failure();
  EXPECT_EQ(log_, (Log{"act", "act", "cancel"}));
  EXPECT_EQ(driver_.help_topics(),
            (std::vector<std::wstring>{L"Probe.Act", L"Probe.More", L"Probe.Act", L"Probe.More"}));
}

// Each check fails with what it found instead; the script stops there.
TEST_F(UiScript, FailingChecksReportTheirLineAndWhatWasFound) {
  const struct {
    const wchar_t* script;
    int line;
    const wchar_t* found;
  } cases[] = {
      {L"expect text 200 x", 1, L"text \"\""},
      {L"\nexpect items 100 A B", 2, L"items \"A\" \"B\" \"C\" \"D\" \"E\""},
      {L"expect selected 100 1", 1, L"selected none"},
      {L"select 100 1\nexpect rows 100 A|Av", 2, L"rows \"A|Av\" \"B|Bv\" \"C|Cv\" \"D|Dv\" \"E|Ev\""},
      {L"expect checked 220", 1, L"check box 220 is unchecked"},
      {L"expect disabled 300", 1, L"button 300 is enabled"},
      {L"expect caption Other", 1, L"caption \"Probe\""},
      {L"wait Other", 1, L"dialog \"Probe\" (caption \"Probe\")"},
      {L"click 999", 1, L"no control 999 in dialog \"Probe\""},
      {L"select 100 9", 1, L"list 100 has 5 items"},
      {L"select 100 name:Z", 1, L"no item \"Z\" in list 100"},
      {L"pick 211 Pink", 1, L"combo box 211 holds \"Blue\" \"Green\" \"Red\""},
      {L"colclick 101 0", 1, L"list 101 has no headings"},
      {L"key 200 hyper", 1, L"unknown key \"hyper\""},
      {L"menu 700", 1, L"no menu is open"},
      {L"expect message hello", 1, L"no line contains it"},
      {L"expect task Probe.Question", 1, L"task dialogs shown: none"},
      {L"expect layer 0 off", 1, L"layer \"0\" is on, thawed, unlocked"},
      {L"expect closed", 1, L"dialog \"Probe\" is open"},
      {L"type 200 abc\nclick 300", 2, L"no answer is waiting"},
      {L"expect help Probe.Act", 1, L"no help opened"},
      {L"answer file cancel\nclick 300\nexpect help Other", 3, L"help opened: \"Probe.Act\""},
      {L"answer file cancel\nclick 300\nexpect help Probe.Act\nexpect help Probe.Act", 4, L"no help opened"},
      {L"expect columns 100 60", 1, L"columns 60 50"},
      {L"expect columns 101 60", 1, L"columns none"},
      {L"expect images 100 0 0 0 0", 1, L"images 0 0 0 0 0"},
      {L"expect images 211 0", 1, L"control 211 is a combo box"},
      {L"expect columns 100 60 wide", 1, L"\"wide\" is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(brimlo::text::narrow(c.script));
    // A driver stops at its first failure, so each case gets a fresh one and none inherits an
    // earlier result.
    brimlo::ui::HeadlessDriver driver(ui_err_);
    session_.set_ui(&driver);
    std::wstring error;
    ASSERT_TRUE(driver.load(c.script, error)) << brimlo::text::narrow(error);
    CProbeDialog dialog(log_);
    // Help opens before the file dialog, so the cases that check help topics must queue a file
    // answer first or they would fail at the click.
    dialog.m_onAct = [](CProbeDialog&) {
      bmedHelp(L"probe.chm", L"Probe.Act", 0);
      resbuf* chosen = nullptr;
      bmedGetFileNavDialog(L"Load", nullptr, L"dxf", L"Probe", 0, &chosen);
      bmutRelRb(chosen);
    };
    // A failed step cancels the open dialog, so DoModal returns even though the script has no
    // closing step.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_TRUE(driver.failed());
    EXPECT_EQ(driver.failure().line, c.line);
    EXPECT_EQ(driver.failure().found, c.found);
    // Just the last line is compared, since the lines before it depend on the steps of the case.
    EXPECT_EQ(log_.back(), "cancel");
  }
  // The drivers above lived inside the loop, so the session is pointed back at the fixture's own.
  session_.set_ui(&driver_);
}

// No dialog is opened here. The first two checks can run without one when input is asked for, but
// `click 1` needs a window and stays pending.
TEST_F(UiScript, StepsLeftWithoutADialogFailAtTheEnd) {
  script(L"expect closed\nexpect layer 0 exists\nclick 1\n");
  EXPECT_TRUE(driver_.input_done());
  EXPECT_EQ(driver_.pending(), 1u);
  // finish() turns the step still pending into a failure with its own line, so a script cannot
  // pass with steps that never ran.
  EXPECT_FALSE(driver_.finish());
  EXPECT_EQ(driver_.failure().line, 3);
  EXPECT_EQ(driver_.failure().found, L"no dialog is open");
}

}  // namespace
