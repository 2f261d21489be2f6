// script.cpp - reading UI scripts and checking their steps' shape.
#include "ui/script.h"

#include <map>

namespace brimlo::ui {

namespace {

// Turns the text of a UI script into steps and stops at the first line that does not fit.
// parse_script splits each line into words and has check_step judge them before it appends the
// step. check_step looks the words up in two tables of argument counts, one for actions and one
// for what follows `expect`; `answer` has its rules in code. Only the number of arguments is
// checked here, not their sense, so a new action or check needs a table entry before a script can
// use it.
struct Shape {
  std::size_t min_args;
  std::size_t max_args;  ///< npos: any number
};

const std::map<std::wstring, Shape>& action_shapes() {
  static const std::map<std::wstring, Shape> shapes = {
      {L"click", {1, 1}},    {L"dblclick", {2, 2}}, {L"select", {2, std::wstring::npos}},
      {L"ctrl", {2, 2}},     {L"shift", {2, 2}},    {L"focus", {1, 1}},
      {L"type", {2, 2}},     {L"key", {2, 2}},      {L"pick", {2, 2}},
      {L"rclick", {1, 2}},   {L"menu", {1, 1}},     {L"colclick", {2, 2}},
      {L"resize", {2, 2}},   {L"wait", {1, 1}},     {L"close", {0, 0}},
      {L"colwidth", {3, 3}}, {L"colfit", {2, 2}},
  };
  return shapes;
}

const std::map<std::wstring, Shape>& check_shapes() {
  static const std::map<std::wstring, Shape> shapes = {
      {L"enabled", {1, 1}},
      {L"disabled", {1, 1}},
      {L"checked", {1, 1}},
      {L"unchecked", {1, 1}},
      {L"text", {2, 2}},
      {L"items", {1, std::wstring::npos}},
      {L"selected", {1, std::wstring::npos}},
      {L"rows", {1, std::wstring::npos}},
      {L"columns", {1, std::wstring::npos}},
      {L"images", {1, std::wstring::npos}},
      {L"menu", {2, 2}},
      {L"caption", {1, 1}},
      {L"message", {1, 1}},
      {L"task", {1, 1}},
      {L"help", {1, 1}},
      {L"layer", {2, 2}},
      {L"closed", {0, 0}},
      {L"tip", {2, 2}},
  };
  return shapes;
}

// Gives an empty text when the count fits, otherwise the reason. With one argument given, resize
// {2, 2} yields "resize takes 2 arguments" and select yields "select takes at least 2 arguments".
// The "or" wording suits rclick {1, 2}, the only finite range in the tables; a range such as {1,
// 3} would need other words.
std::wstring arity(const std::wstring& name, const Shape& shape, std::size_t given) {
  if (given >= shape.min_args && (shape.max_args == std::wstring::npos || given <= shape.max_args)) return {};
  return name + L" takes " +
         (shape.min_args == shape.max_args ? std::to_wstring(shape.min_args)
          : shape.max_args == std::wstring::npos
              ? L"at least " + std::to_wstring(shape.min_args)
              : std::to_wstring(shape.min_args) + L" or " + std::to_wstring(shape.max_args)) +
         (shape.max_args == 1 && shape.min_args == 1 ? L" argument" : L" arguments");
}

}  // namespace

std::wstring check_step(const std::vector<std::wstring>& w) {
  if (w.empty()) return L"empty step";
  const std::wstring& verb = w[0];
  if (verb == L"expect") {
    if (w.size() < 2) return L"expect needs a check";
    auto it = check_shapes().find(w[1]);
    if (it == check_shapes().end()) return L"unknown check " + w[1];
    // The word `expect` and the check's name are not arguments: `expect text 5 OK` has four words
    // and passes 2, which {2, 2} accepts.
    return arity(L"expect " + w[1], it->second, w.size() - 2);
  }
  if (verb == L"answer") {
    if (w.size() < 3) return L"answer needs a dialog kind and an answer";
    // A file answer may have any number of words, at least one because of the size test above; the
    // other two kinds take exactly one.
    if (w[1] == L"file") return {};
    if (w[1] == L"task" || w[1] == L"color")
      return w.size() == 3 ? std::wstring() : L"answer " + w[1] + L" takes one answer";
    return L"unknown dialog kind " + w[1];
  }
  auto it = action_shapes().find(verb);
  if (it == action_shapes().end()) return L"unknown step " + verb;
  return arity(verb, it->second, w.size() - 1);
}

bool parse_script(std::wstring_view source, std::vector<Step>& steps, std::wstring& error) {
  int line_number = 0;
  std::size_t at = 0;
  // `at` may equal the size, so an empty source, or the empty rest after a final newline, still
  // gets one pass, which finds no words and ends the loop.
  while (at <= source.size()) {
    std::size_t end = source.find(L'\n', at);
    if (end == std::wstring_view::npos) end = source.size();
    std::wstring_view line = source.substr(at, end - at);
    at = end + 1;
    ++line_number;
    Step step;
    step.line = line_number;
    std::wstring word;
    bool in_word = false, quoted = false;
    std::size_t text_end = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      wchar_t c = line[i];
      if (quoted) {
        // A backslash escapes only a quote or another backslash. Before any other character it
        // stays in the word, so "C:\temp" keeps its backslash.
        if (c == L'\\' && i + 1 < line.size() && (line[i + 1] == L'"' || line[i + 1] == L'\\')) {
          word += line[++i];
        } else if (c == L'"') {
          quoted = false;
        } else {
          word += c;
        }
        text_end = i + 1;
        continue;
      }
      // Reached only outside quotes, so a # in a quoted word is plain text. Outside them it ends
      // the line even in the middle of a word: `close#now` is read as `close`.
      if (c == L'#') break;
      if (c == L' ' || c == L'\t' || c == L'\r') {
        if (in_word) step.words.push_back(word);
        word.clear();
        in_word = false;
        continue;
      }
      // Set by an opening quote too, so that "" counts as a word, an empty one, and is not
      // dropped.
      in_word = true;
      text_end = i + 1;
      if (c == L'"') {
        quoted = true;
      } else {
        word += c;
      }
    }
    if (quoted) {
      error = L"line " + std::to_wstring(line_number) + L": a quoted word is not closed";
      return false;
    }
    if (in_word) step.words.push_back(word);
    if (step.words.empty()) {
      if (end == source.size()) break;
      continue;
    }
    std::size_t text_start = line.find_first_not_of(L" \t");
    // text_end lies just after the last word, closing quote included: for `click 5  # go` it is 7,
    // and the text is `click 5`.
    step.text = std::wstring(line.substr(text_start, text_end - text_start));
    if (std::wstring reason = check_step(step.words); !reason.empty()) {
      error = L"line " + std::to_wstring(line_number) + L": " + reason;
      return false;
    }
    // Steps go straight into the caller's vector, so those of earlier lines are already there when
    // a later line fails.
    steps.push_back(std::move(step));
    if (end == source.size()) break;
  }
  return true;
}

}  // namespace brimlo::ui
