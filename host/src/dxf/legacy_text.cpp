// legacy_text.cpp - decoding the \U+XXXX escapes of older releases.
#include "dxf/legacy_text.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "support/text.h"

namespace brimlo::dxf::legacy {

namespace {

constexpr std::string_view kEscape = "\\U+";
constexpr std::size_t kEscapeSize = 7;  // \U+ and four hex digits

/// The code unit of the escape at `at`; 0 when there is none.
char32_t unit_at(std::string_view text, std::size_t at) {
  if (text.substr(at, kEscape.size()) != kEscape || at + kEscapeSize > text.size()) return 0;
  std::string_view digits = text.substr(at + kEscape.size(), 4);
  unsigned value = 0;
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  return r.ec == std::errc() && r.ptr == digits.data() + digits.size() ? static_cast<char32_t>(value) : 0;
}

/// The character of the escape (or surrogate pair) at `at` and the bytes
/// it takes; 0 bytes when none stands there or it is a control character.
std::size_t decode_at(std::string_view text, std::size_t at, char32_t& cp) {
  char32_t unit = unit_at(text, at);
  if (unit >= 0xDC00 && unit <= 0xDFFF) return 0;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    char32_t low = unit_at(text, at + kEscapeSize);
    if (low < 0xDC00 || low > 0xDFFF) return 0;
    cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    return 2 * kEscapeSize;
  }
  if (unit < 0x20 || unit == 0x7F) return 0;
  cp = unit;
  return kEscapeSize;
}

}  // namespace

bool may_hold_unicode_escapes(std::string_view text) { return text.find(kEscape) != std::string_view::npos; }

bool decode_unicode_escapes(std::string& text) {
  if (text.find(kEscape) == std::string::npos) return false;
  std::string out;
  out.reserve(text.size());
  std::string_view in(text);
  bool changed = false;
  std::size_t i = 0;
  while (i < in.size()) {
    if (in[i] != '\\') {
      out.push_back(in[i++]);
      continue;
    }
    std::size_t run_end = std::min(in.find_first_not_of('\\', i), in.size());
    std::size_t count = run_end - i;
    // Pairs of backslashes stand for themselves; an odd one out may start an escape.
    out.append(in.substr(i, count - 1));
    std::size_t last = run_end - 1;
    char32_t cp = 0;
    std::size_t used = count % 2 == 1 ? decode_at(in, last, cp) : 0;
    if (used == 0) {
      out.push_back('\\');
      i = run_end;
      continue;
    }
    text::append_utf8(out, cp);
    i = last + used;
    changed = true;
  }
  if (changed) text.swap(out);
  return changed;
}

}  // namespace brimlo::dxf::legacy
