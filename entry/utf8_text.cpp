// utf8_text.cpp - encoding and strict decoding of UTF-8.
#include "entry/utf8_text.h"

// Converts wide text to UTF-8 and back one code point at a time, taking each wchar_t as a whole
// code point, so surrogate halves are never joined. Encoding cannot reject its input, since it
// substitutes what it cannot express; decoding stops at the first malformed sequence.
std::string Utf8Of(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t ch : text) {
    auto cp = static_cast<char32_t>(ch);
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // U+00E9 takes this branch: its top bits give C3 and its low six bits A9.
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

bool TextOfUtf8(std::string_view bytes, std::wstring& text) {
  text.clear();
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      text += static_cast<wchar_t>(lead);
      ++i;
      continue;
    }
    // The length of the sequence and the smallest code point it may hold.
    int more = 0;
    // The smallest value exposes overlong forms: C0 AF decodes to 0x2F, which one byte could hold,
    // and fails against 0x80.
    char32_t cp = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
      more = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      more = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      more = 3, cp = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    // The last continuation byte sits at i + more, so that index must exist: a three-byte lead at
    // index 4 of six bytes needs index 6 and is refused.
    if (i + more >= bytes.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    text += static_cast<wchar_t>(cp);
    i += more + 1;
  }
  return true;
}
