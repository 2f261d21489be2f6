// text_content.h - the plain text of TEXT and MTEXT values: formatting codes,
// special characters and escapes turned into the characters they show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimlo::render {

/// A single-line text value (TEXT, ATTRIB): %%d, %%p, %%c, %%nnn, \U+XXXX and
/// caret-encoded control characters decoded, underline and overline toggles dropped.
std::string plain_text(std::string_view value);

/// The lines of an MTEXT value: paragraph breaks split lines, stacked
/// fractions read "a/b", font, height, colour and other switches are dropped.
std::vector<std::string> mtext_lines(std::string_view value);

/// The lines broken at blanks so that none holds more than `columns`
/// characters; a word longer than that keeps a line of its own.
std::vector<std::string> wrap_lines(const std::vector<std::string>& lines, std::size_t columns);

}  // namespace brimlo::render
