// wide_format.h - printf-style formatting into wide strings, with the desktop
// convention for wide formats.
#pragma once

#include <cstdarg>
#include <string>

namespace brimlo::text {

/// printf into a wide string of any length. Conventions:
///   %s %ls %ws %lS %wS  const wchar_t*      %hs %S %hS  const char* (UTF-8)
///   %c %lc %wc %lC %wC  a wide character    %hc %C %hC  a narrow char (Latin-1)
///   %d %i %u %x %X %o   length h hh l ll L z j t I I32 I64 (I64: 64 bits)
///   %f %F %e %E %g %G %a %A  double, L long double       %p  a pointer
///   %%  a percent sign;  %n  takes its pointer and writes nothing
/// Flags -+ #0, width and precision, also as *. A string's precision counts
/// wide characters; a null string is "(null)" whatever the precision. Numbers
/// always use '.' as the decimal point. Width and precision are capped at
/// 1,048,576. An unknown conversion is written as it stands; positional
/// arguments ($) are unknown.
/// A null format gives an empty string.
std::wstring format_wide(const wchar_t* format, va_list args);
std::wstring format_wide_v(const wchar_t* format, ...);

}  // namespace brimlo::text
