// legacy_text.h - text of files of releases before UTF-8: characters their
// code page lacks are written as \U+XXXX.
#pragma once

#include <string>

namespace brimlo::dxf::legacy {

/// Replaces each \U+XXXX (four hex digits; a surrogate pair makes one
/// character) by that character in UTF-8, as the text of a current file
/// holds it. A backslash escaped by another (\\ in MTEXT) stays as it is,
/// and so do control characters, which would break the line structure.
/// True when the text changed.
bool decode_unicode_escapes(std::string& text);
/// Whether the text holds what may start such an escape.
bool may_hold_unicode_escapes(std::string_view text);

}  // namespace brimlo::dxf::legacy
