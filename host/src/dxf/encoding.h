// encoding.h - the text of a drawing file as UTF-8, as the reader reads it.
#pragma once

#include <string>
#include <string_view>

#include "support/file_text.h"

namespace brimlo::dxf {

/// The release ($ACADVER) and code page ($DWGCODEPAGE) a file's header names,
/// found by a quick look before the file is read; empty when it names none.
void header_release_and_codepage(std::string_view text, std::string& release, std::string& codepage);

/// Makes a file's text UTF-8: a file of a release before 2007 is in its code
/// page (ANSI_1252 when it names none), and in it, as in a file naming no
/// release, \U+XXXX escapes stand for the characters they name. True when
/// the text changed.
bool text_to_utf8(std::string& bytes);
/// The same for a file's text, which is copied to be changed only when
/// may_change_to_utf8 says it may change.
bool text_to_utf8(io::FileText& text);
/// False when text_to_utf8 leaves the text as it stands for certain: a file
/// naming a current release, or one in plain ASCII without escapes.
bool may_change_to_utf8(std::string_view text);

}  // namespace brimlo::dxf
