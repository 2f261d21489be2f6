// Text conversion at the file edge and name comparison ignoring case.
#include "support/text.h"

#include <gtest/gtest.h>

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
  };
  for (const auto& c : cases) EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal);
}

}  // namespace
