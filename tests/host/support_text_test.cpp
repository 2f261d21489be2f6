// Text conversion at the file edge and name comparison ignoring case.
#include "support/text.h"

#include <gtest/gtest.h>

#include <string>

#include "brimlo/bm_ut_text.h"

namespace {

using brimlo::text::equal_ignoring_case;
using brimlo::text::narrow;
using brimlo::text::widen;

TEST(Text, WidenTurnsMalformedUtf8IntoReplacementCharacters) {
  const struct {
    const char* utf8;
    std::wstring wide;
  } cases[] = {
      {"abc", L"abc"},
      {"W\xC3\xA4nde", L"W\u00e4nde"},
      {"\xE5\xB1\x82", L"\u5c42"},
      {"\xF0\x9F\x98\x80", std::wstring(1, static_cast<wchar_t>(0x1F600))},
      {"\xC0\x80", L"\uFFFD"},          // overlong NUL
      {"\xED\xA0\x80", L"\uFFFD"},      // a surrogate
      {"\xE2\x82", L"\uFFFD\uFFFD"},    // cut short
      {"\x80x", L"\uFFFDx"},            // a lone continuation byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(widen(c.utf8), c.wide) << c.utf8;
    EXPECT_EQ(narrow(widen(c.utf8)).find('\0'), std::string::npos) << c.utf8;
  }
  EXPECT_EQ(narrow(L"W\u00e4nde \u5c42"), "W\xC3\xA4nde \xE5\xB1\x82");
}

TEST(Text, NamesCompareIgnoringCase) {
  const struct {
    const wchar_t* a;
    const wchar_t* b;
    bool equal;
  } cases[] = {
      {L"wall", L"WALL", true},
      {L"W\u00e4nde", L"W\u00c4NDE", true},
      {L"\u0441\u043b\u043e\u0439", L"\u0421\u041b\u041e\u0419", true},  // Cyrillic
      {L"wall", L"walls", false},
      {L"L2", L"L3", false},
      // Unicode simple case folding, beyond the letters towupper pairs up.
      {L"\u03a3\u03a0\u038a\u03a4\u0399", L"\u03c3\u03c0\u03af\u03c4\u03b9", true},  // Greek with tonos
      {L"\u03bf\u03b4\u03cc\u03c2", L"\u039f\u0394\u038c\u03a3", true},                // final sigma
      {L"\u03c2", L"\u03c3", true},
      {L"\u00b5m", L"\u039cM", true},                      // micro sign and Greek mu
      {L"\u212a", L"k", true},                              // Kelvin sign
      {L"\u017f", L"S", true},                              // long s
      {L"\u1e9e", L"\u00df", true},                        // capital sharp s
      {L"\u00df", L"SS", false},                            // full folding only
      {L"\uab70", L"\u13a0", true},                        // Cherokee small and capital
      {L"\U00010428", L"\U00010400", true},                // Deseret, beyond the first plane
      {L"\u0131", L"I", false},                             // dotless i has no simple folding
      {L"\u0130", L"i", false},                             // nor has capital I with dot
      {L"\u01c5", L"\u01c6", true},                        // title case digraph
      {L"\u01c5", L"\u01c4", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal);
    // Folding a whole name folds each of its characters.
    for (const wchar_t* text : {c.a, c.b}) {
      const std::wstring name(text);
      std::wstring whole(name.size(), L'\0'), each;
      bmutFoldChars(name.data(), name.size(), whole.data());
      for (wchar_t ch : name) each += bmutFoldChar(ch);
      EXPECT_EQ(whole, each);
    }
  }
}

}  // namespace
