// Finding commands as the user types them, and what the command line does
// with inputs: expressions, commands, failures.
#include "editor_fixture.h"

#include "brimlo/bm_ed.h"

namespace {

using fixture::EditorTest;

// Commands are plain functions and cannot carry state of their own, so the count lives here. It
// outlasts a single test; a test that reads it has to reset it first.
int g_runs = 0;
void count_run() { ++g_runs; }

// Each test starts with the default drawing open and one command whose global and local names
// differ, so that a lookup shows which of the two names it matched.
class CommandLineTest : public EditorTest {
 protected:
  void SetUp() override {
    open();
    brimlo::editor::CommandStack& stack = session_.commands();
    ASSERT_EQ(stack.addCommand(L"GRP", L"GLOBALCMD", L"LOKAL", 0, count_run, nullptr, -1, BmRxResourceInstance::empty,
                               nullptr),
              Brim::eOk);
  }
};

TEST_F(CommandLineTest, FindsGlobalNamesWithUnderscoreAndLocalNamesWithout) {
  struct Row {
    const wchar_t* typed;
    const wchar_t* global;  // null: nothing found
  } rows[] = {
      {L"_GLOBALCMD", L"GLOBALCMD"}, {L"_globalcmd", L"GLOBALCMD"}, {L"._GLOBALCMD", L"GLOBALCMD"},
      {L"_.GlobalCmd", L"GLOBALCMD"}, {L"LOKAL", L"GLOBALCMD"},      {L".lokal", L"GLOBALCMD"},
      {L"GLOBALCMD", nullptr},        // the global name needs its underscore
      {L"_LOKAL", nullptr},           // and the local name goes without
      {L"__GLOBALCMD", nullptr},      {L"..LOKAL", nullptr}, {L"_.", nullptr}, {L"", nullptr},
      {L"_.UNDO", L"UNDO"},           {L"u", L"U"},
  };
  for (const Row& row : rows) {
    // One underscore picks the global name and one dot may stand before or after it, in any letter
    // case. A second underscore or dot, or a prefix with no name behind it, finds nothing.
    brimlo::editor::Command* c = session_.commands().find(row.typed);
    SCOPED_TRACE(brimlo::text::narrow(row.typed));
    if (!row.global) {
      EXPECT_EQ(c, nullptr);
    } else {
      // This has to stop the test, since the next line reads through the pointer.
      ASSERT_NE(c, nullptr);
      EXPECT_STREQ(c->globalName(), row.global);
    }
  }
}

TEST_F(CommandLineTest, GroupsRefuseDuplicatesAndGoAsAWhole) {
  BmEdCommandStack& stack = session_.commands();
  // One clashing name is enough, and letter case does not make it different: here only the global
  // name is taken, in the next call only the local one.
  EXPECT_EQ(stack.addCommand(L"GRP", L"globalcmd", L"OTHER", 0, count_run), Brim::eDuplicateKey);
  EXPECT_EQ(stack.addCommand(L"GRP", L"OTHER", L"lokal", 0, count_run), Brim::eDuplicateKey);
  EXPECT_EQ(stack.addCommand(L"GRP", L"", L"X", 0, count_run), Brim::eInvalidInput);
  EXPECT_EQ(stack.addCommand(L"GRP", L"SECOND", nullptr, 0, count_run), Brim::eOk);
  EXPECT_NE(stack.lookupLocalCmd(L"SECOND"), nullptr);  // no local name: the global one serves
  // The group was added as GRP, so group names ignore case too. Both of its commands must go with
  // it, and the second removal then finds no group left.
  EXPECT_EQ(stack.removeGroup(L"grp"), Brim::eOk);
  EXPECT_EQ(stack.lookupGlobalCmd(L"GLOBALCMD"), nullptr);
  EXPECT_EQ(stack.lookupGlobalCmd(L"SECOND"), nullptr);
  EXPECT_EQ(stack.removeGroup(L"GRP"), Brim::eKeyNotFound);
}

TEST_F(CommandLineTest, RunsCommandsAndReportsUnknownOnes) {
  g_runs = 0;
  run(L"  LOKAL  ");
  run(L"_GLOBALCMD");
  EXPECT_EQ(g_runs, 2);
  // The input is run directly because its result is needed, not just its output. The message is
  // searched for, not compared, since the stream still holds what the run before printed.
  brimlo::editor::InputResult r = session_.run_input(L"NOSUCH");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(out_.str().find("Unknown command \"NOSUCH\""), std::string::npos);
  // A command that takes no input refuses words left over.
  EXPECT_FALSE(session_.run_input(L"LOKAL extra").ok);
  EXPECT_TRUE(session_.run_input(L"").ok);
}

TEST_F(CommandLineTest, PrintsResultsAndErrorsOfExpressions) {
  struct Row {
    const wchar_t* input;
    bool ok;
    const char* printed;
  } rows[] = {
      {L"(setq n 5)", true, "5\n"},
      {L"(princ n)", true, "5\n5\n"},  // princ's output, then the result on its own line
      {L"(princ \"a\\tb\")", true, "a\tb\n\"a\\tb\"\n"},
      {L"(getvar \"CMDECHO\")", true, "1\n"},
      {L"(getvar \"NOSUCHVAR\")", true, "nil\n"},
      {L"(nosuchfunction 1)", false, "; error: no function definition: NOSUCHFUNCTION\n"},
      {L"(setq a", false, "; error: malformed list on input\n"},
      {L"(command \"NOSUCH\")", false, "; error: Unknown command \"NOSUCH\".\n"},
  };
  // The rows run in order in one session: the second needs the n set by the first. The output is
  // cleared before each row, so the whole text is compared. In the third, princ writes a real tab,
  // and the result follows in its quoted form with the tab as an escape.
  for (const Row& row : rows) EXPECT_EQ(run(row.input, row.ok), row.printed) << brimlo::text::narrow(row.input);
}

TEST_F(CommandLineTest, AFatalReportFailsTheInputAndTheHostGoesOn) {
  BmEdCommandStack& stack = session_.commands();
  ASSERT_EQ(stack.addCommand(L"GRP", L"ABORTS", L"ABORTS", 0,
                             +[] { bmrx_abort(L"!%s@%d: %s", L"Utility", 73, L"broken"); }),
            Brim::eOk);
  // The report is formatted like printf: the pattern with Utility, 73 and broken gives the text
  // searched for below. It must reach both the output and the error stream and be counted once.
  brimlo::editor::InputResult r = session_.run_input(L"ABORTS");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(out_.str().find("!Utility@73: broken"), std::string::npos);
  EXPECT_NE(err_.str().find("!Utility@73: broken"), std::string::npos);
  EXPECT_EQ(session_.reports(), 1);
  // Another command in the same session shows that the failure ended just that one input.
  EXPECT_TRUE(session_.run_input(L"LOKAL").ok);
}

TEST_F(CommandLineTest, CommandSRunsCommandsWithTheirInputs) {
  // The arguments are untyped, so each string needs its RTSTR in front and RTNONE must close the
  // list; without it the call would read past the last argument. _BE opens an undo group and the
  // count goes from 0 to 1, and _EN below brings it back to 0.
  EXPECT_EQ(bmedCommandS(RTSTR, L"_.UNDO", RTSTR, L"_BE", RTNONE), RTNORM);
  EXPECT_EQ(session_.current()->undo().explicit_groups(), 1);
  EXPECT_EQ(bmedCommandS(RTSTR, L"_.UNDO", RTSTR, L"_EN", RTNONE), RTNORM);
  EXPECT_EQ(session_.current()->undo().explicit_groups(), 0);
  // An unknown command gives RTERROR, while a known command that does not accept its input gives
  // RTCAN.
  EXPECT_EQ(bmedCommandS(RTSTR, L"_NOSUCH", RTNONE), RTERROR);
  EXPECT_EQ(bmedCommandS(RTSTR, L"_.UNDO", RTSTR, L"_WHATEVER", RTNONE), RTCAN);
}

}  // namespace
