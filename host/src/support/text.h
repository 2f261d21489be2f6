// text.h - UTF-8 and wide-string conversion and case folding of names.
#pragma once

#include <string>
#include <string_view>

namespace brimlo::text {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);
/// Appends a code point as UTF-8; NUL, surrogates and values beyond Unicode as U+FFFD.
void append_utf8(std::string& out, char32_t cp);
/// The fold used to compare names ignoring case: two characters fold to the
/// same value exactly when their Unicode simple case foldings are equal.
/// Basic Latin letters fold to upper case.
wchar_t fold(wchar_t c);
std::wstring folded(std::wstring_view name);
bool equal_ignoring_case(std::wstring_view a, std::wstring_view b);
/// Converts text of a Windows code page ("ANSI_1252", ...) to UTF-8; false
/// when the code page is unknown or the text does not convert.
bool codepage_to_utf8(std::string_view codepage, std::string_view in, std::string& out);

}  // namespace brimlo::text
