// script.h - UI scripts: one step a line, words separated by blanks, a
// double-quoted word may hold blanks and \" (and \\), '#' starts a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimlo::ui {

struct Step {
  int line = 0;
  std::wstring text;  ///< the line without its comment, trimmed
  std::vector<std::wstring> words;
};

/// The steps of a script; false with "line N: reason" for an unclosed quote
/// or a step that is not known or lacks its arguments.
bool parse_script(std::wstring_view source, std::vector<Step>& steps, std::wstring& error);

/// Empty when the step's words make a known step; the reason otherwise.
std::wstring check_step(const std::vector<std::wstring>& words);

}  // namespace brimlo::ui
