// printf-style formatting into wide strings with the desktop's wide conventions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "support/wide_format.h"

namespace {

using brimlo::text::format_wide_v;

// %s takes wide text here, while %hs and %S take UTF-8. Precision counts characters, not bytes:
// %.2hs keeps two letters that fill four bytes. Length prefixes cut the argument down, so 65537
// under %hd gives 1. The %ld case needs a 64-bit long.
TEST(TextWideFormat, ConvertsEachKindOfArgument) {
  // Target for %n, which prints nothing but must still use up its argument; otherwise the %d after
  // it would read this pointer instead of 5.
  int ignored = 0;
  // Long enough to show output being cut at a fixed buffer size, as are the wide field and long
  // precision cases.
  const std::wstring x5000(5000, L'x');
  const struct {
    // Filled while the table is built, so all the calls have run before the loop compares the
    // first result.
    std::wstring got;
    std::wstring want;
  } cases[] = {
      {format_wide_v(L"%s|%ls|%ws", L"wide", L"also", L"too"), L"wide|also|too"},
      {format_wide_v(L"%hs %S", "narrow", "W\xC3\xA4nde"), L"narrow W\u00e4nde"},
      {format_wide_v(L"%.3s|%.2hs|%6.2s|%-5s|", L"abcdef", "\xC3\xA4\xC3\xB6x", L"xyz", L"ab"),
       L"abc|\u00e4\u00f6|    xy|ab   |"},
      {format_wide_v(L"%s|%hs|%.2s", static_cast<const wchar_t*>(nullptr), static_cast<const char*>(nullptr),
                     static_cast<const wchar_t*>(nullptr)),
       L"(null)|(null)|(null)"},
      {format_wide_v(L"%c%lc%hc%C|%3c", L'\u00e4', L'\u00df', 'x', 'y', L'z'), L"\u00e4\u00dfxy|  z"},
      {format_wide_v(L"%5.2f|%-4d|%08d|%+d|% d", 3.14159, 7, -42, 5, 5), L" 3.14|7   |-0000042|+5| 5"},
      {format_wide_v(L"%*d|%-*d|%*d|%.*f", 4, 7, 3, 8, -3, 9, 2, 2.5), L"   7|8  |9  |2.50"},
      {format_wide_v(L"%lld %I64d %I64u %llx", LLONG_MIN, 1LL << 40, ULLONG_MAX, 1ULL << 63),
       L"-9223372036854775808 1099511627776 18446744073709551615 8000000000000000"},
      {format_wide_v(L"%hd %hhu %hx %ld %zu %jd %I32d", 65537, 257, -1, 1234567890123L, std::size_t{123},
                     std::intmax_t{-5}, -6),
       L"1 1 ffff 1234567890123 123 -5 -6"},
      {format_wide_v(L"%x %X %#x %o %#o %u", 255, 255, 255, 8, 8, 3000000000u), L"ff FF 0xff 10 010 3000000000"},
      {format_wide_v(L"%e %E %g %G %a", 1234.5, 1234.5, 0.0001, 1e20, 1.0),
       L"1.234500e+03 1.234500E+03 0.0001 1E+20 0x1p+0"},
      {format_wide_v(L"%Lf %#.0f %F %f", 1.5L, 3.0, INFINITY, -NAN), L"1.500000 3. INF -nan"},
      {format_wide_v(L"%p|%-6p|", reinterpret_cast<void*>(0x10), reinterpret_cast<void*>(0x20)), L"0x10|0x20  |"},
      {format_wide_v(L"100%% %n%d", &ignored, 5), L"100% 5"},
      {format_wide_v(L"%y|%5k|%lq"), L"%y|%5k|%lq"},  // unknown conversions stay as written
      {format_wide_v(L"50%"), L"50%"},
      {format_wide_v(L"abc%-5"), L"abc%-5"},
      {format_wide_v(L"[%s]", x5000.c_str()), L"[" + x5000 + L"]"},
      {format_wide_v(L"%2000d|", 1), std::wstring(1999, L' ') + L"1|"},
      {format_wide_v(L"%.1100f", 1.0), L"1." + std::wstring(1100, L'0')},
      {format_wide_v(nullptr), L""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
