// value_data.cpp - the bytes of string, string-list and number values.
#include "profile/value_data.h"

#include <cstdlib>
#include <cstring>

#include "support/text.h"

namespace brimlo::profile {

namespace {

constexpr std::size_t kChar = sizeof(wchar_t);

// Adds to what out already holds, so string_list_data can call it once per string. The one extra
// character is the terminator.
void append_chars(std::vector<BYTE>& out, std::wstring_view s) {
  std::size_t at = out.size();
  out.resize(at + (s.size() + 1) * kChar);
  // An empty view may hold a null pointer, which memcpy must not be given.
  if (!s.empty()) std::memcpy(out.data() + at, s.data(), s.size() * kChar);
  std::memset(out.data() + at + s.size() * kChar, 0, kChar);
}

/// The bytes as characters; none when they are not whole characters.
std::optional<std::wstring> characters(const std::vector<BYTE>& data) {
  if (data.size() % kChar != 0) return std::nullopt;
  std::wstring chars(data.size() / kChar, L'\0');
  if (!data.empty()) std::memcpy(chars.data(), data.data(), data.size());
  return chars;
}

}  // namespace

bool valid_character(wchar_t c) {
  // The cast to unsigned turns a negative wchar_t into a number above 0x10FFFF, so it is refused
  // too.
  auto cp = static_cast<std::uint32_t>(c);
  return cp != 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

std::vector<BYTE> string_data(std::wstring_view s) {
  std::vector<BYTE> out;
  append_chars(out, s);
  return out;
}

std::optional<std::wstring> exact_string(const std::vector<BYTE>& data) {
  auto chars = characters(data);
  if (!chars || chars->empty() || chars->back() != L'\0') return std::nullopt;
  chars->pop_back();
  // Zero is not a valid character, so a terminator in the middle fails here; string_data could not
  // tell such bytes from one string.
  for (wchar_t c : *chars)
    if (!valid_character(c)) return std::nullopt;
  return chars;
}

std::wstring leading_string(const std::vector<BYTE>& data) {
  // The division drops an incomplete last character: with a four-byte wchar_t, 9 bytes give 2
  // characters.
  std::wstring chars(data.size() / kChar, L'\0');
  if (!chars.empty()) std::memcpy(chars.data(), data.data(), chars.size() * kChar);
  std::size_t end = chars.find(L'\0');
  if (end != std::wstring::npos) chars.resize(end);
  return chars;
}

std::vector<BYTE> string_list_data(const std::vector<std::wstring>& list) {
  std::vector<BYTE> out;
  for (const auto& s : list) append_chars(out, s);
  // An empty list is therefore a single terminator.
  append_chars(out, L"");
  return out;
}

std::optional<std::vector<std::wstring>> exact_string_list(const std::vector<BYTE>& data) {
  auto chars = characters(data);
  if (!chars || chars->empty() || chars->back() != L'\0') return std::nullopt;
  chars->pop_back();
  // With the list's own terminator taken off, what remains must be empty or end with the last
  // string's terminator. "a\0b\0\0" passes and gives two strings, while "a\0" fails.
  if (!chars->empty() && chars->back() != L'\0') return std::nullopt;
  std::vector<std::wstring> list;
  std::size_t start = 0;
  for (std::size_t i = 0; i < chars->size(); ++i) {
    wchar_t c = (*chars)[i];
    if (c == L'\0') {
      // Empty strings are kept: two terminators read as a list of one empty string, which
      // string_list_data turns back into the same bytes.
      list.push_back(chars->substr(start, i - start));
      start = i + 1;
    } else if (!valid_character(c)) {
      return std::nullopt;
    }
  }
  return list;
}

std::vector<BYTE> number_data(std::uint64_t n, std::size_t width) {
  std::vector<BYTE> out(width);
  // Lowest byte first: 1024 with width 4 gives 00 04 00 00.
  for (std::size_t i = 0; i < width; ++i) out[i] = static_cast<BYTE>(n >> (8 * i));
  return out;
}

std::uint64_t number_of(const std::vector<BYTE>& data) {
  std::uint64_t n = 0;
  // Stops after eight bytes, as a shift by 64 or more is undefined.
  for (std::size_t i = 0; i < data.size() && i < 8; ++i) n |= static_cast<std::uint64_t>(data[i]) << (8 * i);
  return n;
}

std::wstring expand_environment(std::wstring_view s) {
  std::wstring out;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t open = s.find(L'%', i);
    std::size_t close = open == std::wstring_view::npos ? open : s.find(L'%', open + 1);
    // Without a complete pair of signs the rest is copied as it stands after the loop.
    if (close == std::wstring_view::npos) break;
    out.append(s.substr(i, open - i));
    std::wstring_view name = s.substr(open + 1, close - open - 1);
    // An empty name, as in %%, is not looked up and stays as written.
    const char* found = name.empty() ? nullptr : std::getenv(text::narrow(name).c_str());
    if (found) {
      // The variable's text goes straight to out and is not searched again, so percent signs in it
      // stay.
      out += text::widen(found);
      i = close + 1;
    } else {
      // The closing sign may open the next name.
      out.append(s.substr(open, close - open));
      // In %x%HOME% with x unset, "%x" is copied and the second sign then opens %HOME%. i still
      // moves forward, so the loop ends.
      i = close;
    }
  }
  out.append(s.substr(i));
  return out;
}

}  // namespace brimlo::profile
