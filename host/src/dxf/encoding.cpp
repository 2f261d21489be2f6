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

/// Whether a release names one before UTF-8 (older) or after it; neither
/// when it is not well-formed.
struct ReleaseAge {
  bool well_formed, older;
};

ReleaseAge age_of(const std::string& release) {
  bool well_formed = release.size() == 6 && release.compare(0, 3, "AC1") == 0 &&
                     std::all_of(release.begin() + 3, release.end(), [](char c) { return c >= '0' && c <= '9'; });
  return {well_formed, well_formed && release < names::kFirstUtf8Release};
}

}  // namespace

bool may_change_to_utf8(std::string_view text) {
  std::string release, codepage;
  header_release_and_codepage(text, release, codepage);
  ReleaseAge age = age_of(release);
  if (age.well_formed && !age.older) return false;
  // Plain ASCII is the same in every code page; only escapes would change it.
  bool ascii_only = std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return !(ascii_only && !legacy::may_hold_unicode_escapes(text));
}

bool text_to_utf8(std::string& bytes) {
  std::string release, codepage;
  header_release_and_codepage(bytes, release, codepage);
  // Only a well-formed older release says the text is in a code page; anything else is taken as UTF-8.
  auto [well_formed, older] = age_of(release);
  // Escapes stand for characters in every file that names no current release.
  if (well_formed && !older) return false;
  bool changed = false;
  bool ascii_only =
      std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (older && !ascii_only) {
    std::string converted;
    if (text::codepage_to_utf8(codepage.empty() ? "ANSI_1252" : codepage, bytes, converted)) {
      bytes.swap(converted);
      changed = true;
    }
  }
  return legacy::decode_unicode_escapes(bytes) || changed;
}

}  // namespace brimlo::dxf
