// lexer.h - splitting resource source text into lines of words and strings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimlo::res {

struct Token {
  bool quoted = false;  ///< a string literal, decoded into text
  std::string word;     ///< the spelling of a word
  std::wstring text;
};

struct SourceLine {
  int number = 0;             ///< counted from 1
  std::vector<Token> tokens;  ///< never empty
};

/// Words are runs of characters other than blanks and '"'; strings are
/// quoted with C escapes and end on their line; "//" starts a comment.
/// Lines without tokens are left out.
[[nodiscard]] bool tokenize(std::string_view text, std::vector<SourceLine>& lines, std::string& error);

}  // namespace brimlo::res
