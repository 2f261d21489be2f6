// utf8_text.h - wide text to UTF-8 bytes and back, for file names and for
// the files the module writes in UTF-8 whatever the locale says.
#pragma once

#include <string>
#include <string_view>

/// The text in UTF-8; a code point that no UTF-8 can hold becomes U+FFFD.
std::string Utf8Of(std::wstring_view text);

/// Decodes UTF-8 bytes into text; false (text unspecified) for bytes that are
/// not UTF-8: a bad sequence, an overlong form, a surrogate or a cut sequence.
bool TextOfUtf8(std::string_view bytes, std::wstring& text);
