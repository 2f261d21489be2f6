// encoding.cpp - code pages and \U+XXXX escapes of older releases.
#include "dxf/encoding.h"

#include <algorithm>

#include "dxf/legacy_text.h"
#include "dxf/names.h"
#include "dxf/tokenizer.h"
#include "support/text.h"

namespace brimlo::dxf {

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

namespace {

/// What making a text UTF-8 involves, found by one look at its header and one
/// pass over its bytes.
struct Conversion {
  bool older = false;         ///< a well-formed release before UTF-8: the text is in its code page
  bool current = false;       ///< a well-formed release from UTF-8 on: the text stands as it is
  bool ascii_only = false;
  std::string codepage;

  /// Plain ASCII is the same in every code page; only escapes would change it.
  bool may_change(std::string_view text) const {
    return !current && !(ascii_only && !legacy::may_hold_unicode_escapes(text));
  }
};

Conversion conversion_of(std::string_view text) {
  std::string release;
  Conversion c;
  header_release_and_codepage(text, release, c.codepage);
  // Only a well-formed older release says the text is in a code page; anything else is taken as UTF-8.
  bool well_formed = release.size() == 6 && release.compare(0, 3, "AC1") == 0 &&
                     std::all_of(release.begin() + 3, release.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  c.older = well_formed && release < names::kFirstUtf8Release;
  c.current = well_formed && !c.older;
  if (!c.current)
    c.ascii_only = std::none_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
  return c;
}

/// Converts bytes as c says; true when they changed.
bool convert(const Conversion& c, std::string& bytes) {
  // Escapes stand for characters in every file that names no current release.
  if (c.current) return false;
  bool changed = false;
  if (c.older && !c.ascii_only) {
    std::string converted;
    if (text::codepage_to_utf8(c.codepage.empty() ? "ANSI_1252" : c.codepage, bytes, converted)) {
      bytes.swap(converted);
      changed = true;
    }
  }
  return legacy::decode_unicode_escapes(bytes) || changed;
}

}  // namespace

bool may_change_to_utf8(std::string_view text) { return conversion_of(text).may_change(text); }

bool text_to_utf8(std::string& bytes) { return convert(conversion_of(bytes), bytes); }

bool text_to_utf8(io::FileText& text) {
  Conversion c = conversion_of(text.view());
  // Text that stays as it is keeps the block it was read into.
  return c.may_change(text.view()) && convert(c, text.as_string());
}

}  // namespace brimlo::dxf
