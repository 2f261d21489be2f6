// win_crt.h - functions of the Windows C runtime that the standard library
// lacks, with that runtime's behaviour.
#pragma once

#include <cstdint>
#include <cwctype>

/// The number at the start of a wide string, as the Windows runtime reads
/// it: leading white space, an optional sign, then decimal digits up to the
/// first other character. 0 when no digit follows (also for null). A value
/// beyond the range of a Windows long (32 bits) gives that range's end.
inline long _wtol(const wchar_t* text) {
  if (!text) return 0;
  while (*text && std::iswspace(static_cast<std::wint_t>(*text))) ++text;
  const bool negative = *text == L'-';
  if (*text == L'-' || *text == L'+') ++text;
  constexpr std::int64_t kLargest = INT32_MAX;
  const std::int64_t limit = negative ? kLargest + 1 : kLargest;
  std::int64_t value = 0;
  for (; *text >= L'0' && *text <= L'9'; ++text) {
    // Once past the limit the value stays there: later digits cannot wrap it.
    if (value <= limit) value = value * 10 + (*text - L'0');
  }
  if (value > limit) value = limit;
  return static_cast<long>(negative ? -value : value);
}
