// Wildcard patterns: each syntax element, alternatives, negation, escapes, case.
#include <gtest/gtest.h>

#include <string>

#include "brimlo/bm_ut_text.h"
#include "support/wildcard.h"

namespace {

using brimlo::text::wildcard_match;

// A tilde negates its own alternative only, and one matching alternative is enough: B matches ~A,B
// through ~A, while A fails both parts. A lone ~ negates the empty pattern and so matches any
// string but the empty one. In [0-37-9] the ranges are 0-3 and 7-9, which leaves 5 out and lets 8
// in.
TEST(TextWildcard, MatchesTheWholeStringByEachSyntaxElement) {
  const struct {
    const wchar_t* s;
    const wchar_t* pattern;
    // Reaches into brackets as well: q is then within [A-Z], and [~A] refuses a.
    bool ignore_case;
    bool match;
  } cases[] = {
      {L"WALL", L"WALL", false, true},
      {L"WALLS", L"WALL", false, false},  // whole string, not a prefix
      {L"AWALL", L"WALL", false, false},
      {L"", L"", false, true},
      {L"L7", L"L#", false, true},
      {L"LA", L"L#", false, false},
      {L"LA", L"L@", false, true},
      {L"L\u00e4", L"L@", false, true},
      {L"L\u0436", L"L@", false, true},
      {L"L7", L"L@", false, false},
      {L"A-1", L"A.1", false, true},
      {L"A 1", L"A.1", false, true},
      {L"AB1", L"A.1", false, false},
      {L"A71", L"A.1", false, false},
      {L"", L"*", false, true},
      {L"A-WALL-FULL", L"A-*-FULL", false, true},
      {L"A--FULL", L"A-*-FULL", false, true},
      {L"A-WALL", L"A-*-FULL", false, false},
      {L"A-B-C-D", L"*-*-D", false, true},
      {L"AB", L"A?", false, true},
      {L"A", L"A?", false, false},
      {L"B", L"[ABC]", false, true},
      {L"D", L"[ABC]", false, false},
      {L"Q", L"[A-Z]", false, true},
      {L"q", L"[A-Z]", false, false},
      {L"5", L"[0-37-9]", false, false},
      {L"8", L"[0-37-9]", false, true},
      {L"Q", L"[Z-A]", false, true},  // ends in either order
      {L"D", L"[~ABC]", false, true},
      {L"A", L"[~ABC]", false, false},
      {L"-", L"[A-]", false, true},
      {L",", L"[,]", false, true},  // a comma inside brackets is a member
      {L"]", L"[`]]", false, true},
      {L"x", L"[]", false, false},
      {L"x", L"[~]", false, true},
      {L"[A", L"[A", false, true},  // unterminated bracket: a literal `[`
      {L"A", L"[A", false, false},
      {L"[A", L"[A,[B", false, true},
      {L"WALL", L"~DOOR", false, true},
      {L"DOOR", L"~DOOR", false, false},
      {L"DOOR-1", L"~DOOR*", false, false},
      {L"X", L"~", false, true},
      {L"", L"~", false, false},
      {L"~X", L"`~X", false, true},
      {L"A~B", L"A~B", false, true},  // a tilde not first is literal
      {L"*", L"`*", false, true},
      {L"X", L"`*", false, false},
      {L"#", L"`#", false, true},
      {L"1", L"`#", false, false},
      {L"A,B", L"A`,B", false, true},
      {L"A", L"A`,B", false, false},
      {L"`", L"`", false, true},  // a trailing backquote is literal
      {L"DOOR", L"WALL,DOOR", false, true},
      {L"ROOF", L"WALL,DOOR", false, false},
      {L"", L"A,", false, true},  // an empty alternative matches the empty string
      {L"A", L"~A,B", false, false},
      {L"B", L"~A,B", false, true},
      {L"C", L"~A,B", false, true},
      {L"wall", L"WALL", false, false},
      {L"wall", L"WALL", true, true},
      {L"W\u00e4nde", L"W\u00c4NDE", true, true},
      {L"\u0441\u043b\u043e\u0439", L"\u0421\u041b\u041e\u0419", true, true},
      {L"\u03c3\u03c0\u03af\u03c4\u03b9", L"\u03a3\u03a0\u038a*", true, true},
      {L"\u03b5\u03c2", L"?\u03a3", true, true},  // final sigma
      {L"\u00b5", L"[\u039c]", true, true},
      {L"q", L"[A-Z]", true, true},
      {L"Q", L"[a-z]", true, true},
      {L"a", L"[~A]", true, false},
      {L"wall", L"~WALL", true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wildcard_match(c.s, c.pattern, c.ignore_case), c.match)
        << "string \"" << testing::PrintToString(std::wstring(c.s)) << "\" pattern "
        << testing::PrintToString(std::wstring(c.pattern)) << " ignore case " << c.ignore_case;
}

TEST(TextWildcard, ManyStarsAgainstALongStringDoNotBacktrackExponentially) {
  // With no b in the text, trying every place for the five a's of the first pattern would mean
  // about 5000^5 / 120, or 2.6e16, attempts. No time is checked, so such a matcher shows up as a
  // test that does not finish.
  const std::wstring as(5000, L'a');
  EXPECT_FALSE(wildcard_match(as, L"*a*a*a*a*a*b", false));
  EXPECT_TRUE(wildcard_match(as, L"*a*a*a*a*a*a", false));
  // The only b is the very last character, so the final star has to stretch to the end before the
  // match succeeds.
  EXPECT_TRUE(wildcard_match(as + L"b", L"*a*a*a*a*a*b", false));
  // None of the 2000 brackets is closed, so each stands for itself and cannot match an a.
  // Searching for the closing bracket anew from each one costs about 2000 * 2000 / 2, or two
  // million, steps a pass.
  EXPECT_FALSE(wildcard_match(as, std::wstring(2000, L'[') + L"*b", false));
}

// RTERROR stands both for no match and for a null argument, so a caller cannot tell the two apart
// by the result.
TEST(TextWildcard, PublicCallReportsResultCodes) {
  EXPECT_EQ(bmutWcMatchEx(L"A-WALL", L"a-*", true), RTNORM);
  EXPECT_EQ(bmutWcMatchEx(L"A-WALL", L"a-*", false), RTERROR);
  // The pattern * matches even an empty string, so this result shows that null is refused and not
  // taken as empty text.
  EXPECT_EQ(bmutWcMatchEx(nullptr, L"*", false), RTERROR);
  EXPECT_EQ(bmutWcMatchEx(L"A", nullptr, false), RTERROR);
}

}  // namespace
