// encoding.cpp - code pages and \U+XXXX escapes of older releases.
#include "dxf/encoding.h"

#include <algorithm>

#include "dxf/names.h"
#include "dxf/tokenizer.h"
#include "support/text.h"

namespace brimlo::dxf {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

/// The code point of an escape at `at` ("\U+XXXX"); -1 when none stands there.
long escape_at(std::string_view text, std::size_t at) {
  if (at + 7 > text.size() || text[at] != '\\' || (text[at + 1] != 'U' && text[at + 1] != 'u') || text[at + 2] != '+')
    return -1;
  long cp = 0;
  for (std::size_t i = at + 3; i < at + 7; ++i) {
    int d = hex_digit(text[i]);
    if (d < 0) return -1;
    cp = cp * 16 + d;
  }
  return cp;
}

}  // namespace

void header_release_and_codepage(std::string_view text, std::string& release, std::string& codepage) {
  Tokenizer tok(text);
  RawTag tag;
  std::string_view var;
  int seen = 0;
  while (!tok.at_end() && seen < 2) {
    if (tok.next(tag) != Brim::eOk) return;
    if (tag.code == 0 && tag.value == "ENDSEC") return;
    if (tag.code == 9)
      var = tag.value;
    else if (var == names::kVarRelease && tag.code == 1)
      release = std::string(tag.value), ++seen;
    else if (var == names::kVarCodepage && tag.code == 3)
      codepage = std::string(tag.value), ++seen;
  }
}

bool decode_unicode_escapes(std::string& text) {
  std::size_t first = text.find('\\');
  if (first == std::string::npos) return false;
  std::string out(text, 0, first);
  out.reserve(text.size());
  bool found = false;
  for (std::size_t i = first; i < text.size();) {
    if (text[i] != '\\') {
      out += text[i++];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out.append(text, i, 2);
      i += 2;
      continue;
    }
    // Control characters stay escaped: a line end would split the value's line.
    long cp = escape_at(text, i);
    if (cp < 0x20) {
      out += text[i++];
      continue;
    }
    text::append_utf8(out, static_cast<char32_t>(cp));
    found = true;
    i += 7;
  }
  if (found) text.swap(out);
  return found;
}

bool text_to_utf8(std::string& bytes) {
  std::string release, codepage;
  header_release_and_codepage(bytes, release, codepage);
  // Only a well-formed older release says the text is in a code page; anything else is taken as UTF-8.
  bool well_formed = release.size() == 6 && release.compare(0, 3, "AC1") == 0 &&
                     std::all_of(release.begin() + 3, release.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!well_formed || release >= names::kFirstUtf8Release) return false;
  bool changed = false;
  bool ascii_only =
      std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (!ascii_only) {
    std::string converted;
    if (text::codepage_to_utf8(codepage.empty() ? "ANSI_1252" : codepage, bytes, converted)) {
      bytes.swap(converted);
      changed = true;
    }
  }
  return decode_unicode_escapes(bytes) || changed;
}

}  // namespace brimlo::dxf
