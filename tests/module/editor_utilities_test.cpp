// editor_utilities_test.cpp - system variables as text and as integers, and
// the echo and undo bracket on every way out.
#include "entry/utility.h"
#include "stratmap_fixture.h"

namespace {

using fixture::StratmapTest;

class UtilityTest : public StratmapTest {
 protected:
  void SetUp() override { open(); }
  brimlo::editor::UndoJournal& journal() { return session_.current()->undo(); }
};

TEST_F(UtilityTest, SystemVariablesAsTextAndAsIntegers) {
  run(L"(setvar \"LUPREC\" 3)");
  EXPECT_STREQ(GetSysVarText(L"CLAYER"), L"0");
  EXPECT_STREQ(GetSysVarText(L"LUPREC"), L"3");
  EXPECT_STREQ(GetSysVarText(L"NOSUCHVAR"), L"");
  EXPECT_EQ(GetIntSysVar(L"LUPREC", -1), 3);
  EXPECT_EQ(GetIntSysVar(L"CLAYER", -7), -7);  // not numeric: the fallback
  EXPECT_EQ(GetIntSysVar(L"NOSUCHVAR", 1), 1);

  // A value longer than the buffer is cut, never written past it.
  std::wstring folders;
  while (folders.size() < 3000) folders += L"/folder" + std::to_wstring(folders.size()) + L":";
  run(L"(setvar \"SUPPORTPATH\" \"" + folders + L"\")");
  std::wstring text = GetSysVarText(L"SUPPORTPATH");
  EXPECT_EQ(text.size(), 2399u);
  EXPECT_EQ(text, folders.substr(0, 2399));
}

TEST_F(UtilityTest, TheBracketEndsItsGroupAndRestoresEchoOnEveryWayOut) {
  run(L"(setvar \"CMDECHO\" 1)");
  {
    CUndoEchoGuard guard;
    guard.Begin();
    EXPECT_EQ(GetIntSysVar(L"CMDECHO", -1), 0);
    EXPECT_EQ(journal().explicit_groups(), 1);
  }
  EXPECT_EQ(journal().explicit_groups(), 0);
  EXPECT_EQ(GetIntSysVar(L"CMDECHO", -1), 1);

  try {
    CUndoEchoGuard guard;
    guard.Begin();
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(journal().explicit_groups(), 0);
  EXPECT_EQ(GetIntSysVar(L"CMDECHO", -1), 1);
}

TEST_F(UtilityTest, WithUndoControlOffNoGroupIsBegunOrEnded) {
  run(L"UNDO C N");
  CUndoEchoGuard guard;
  guard.Begin();
  // A group of someone else's, opened meanwhile, must survive the end.
  run(L"UNDO C A");
  run(L"UNDO BE");
  guard.End();
  EXPECT_EQ(journal().explicit_groups(), 1);
  run(L"UNDO EN");
}

}  // namespace
