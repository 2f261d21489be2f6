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

}  // namespace brimlo::render
