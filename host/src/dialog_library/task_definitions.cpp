// task_definitions.cpp - reading <TaskDialog> elements of a definition file.
#include "dialog_library/task_definitions.h"

#include <algorithm>
#include <cwchar>

#include "dialog_library/component_files.h"
#include "dialog_library/xml_text.h"
#include "support/text.h"

namespace brimlo::uilib {

namespace {

// Finds a task dialog by key in a parsed XML tree, checks it and fills its texts with the caller's
// values. load_task_definition loads the file and hands its root to find_task_definition, which
// has read_definition validate the one matching element before any placeholder is replaced.
// Failures come back as false with a message that gains detail on the way up.
constexpr std::wstring_view kRoot = L"TaskDialogs";
constexpr std::wstring_view kDialog = L"TaskDialog";

// Makes one pass over s and never rescans what it inserts, so a file name that contains "{1}"
// appears unchanged. With the single value "a.dwg", "{0} exists" becomes "a.dwg exists", while
// "{5}" stays as written.
std::wstring substituted(std::wstring s, const std::vector<std::wstring>& values) {
  std::wstring out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == L'{') {
      std::size_t close = s.find(L'}', i);
      // Admits one or two digits: "{}" and "{100}" remain plain text. The limit also keeps stoul
      // within its range.
      if (close != std::wstring::npos && close > i + 1 && close - i <= 3) {
        std::wstring digits = s.substr(i + 1, close - i - 1);
        if (std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
          std::size_t index = std::stoul(digits);
          if (index < values.size()) {
            out += values[index];
            // The loop's own increment then steps past the closing brace.
            i = close;
            continue;
          }
        }
      }
    }
    out += s[i];
  }
  return out;
}

bool parse_icon(const std::wstring* name, TaskIcon& icon) {
  static const std::pair<const wchar_t*, TaskIcon> icons[] = {{L"None", TaskIcon::none},
                                                              {L"Information", TaskIcon::information},
                                                              {L"Warning", TaskIcon::warning},
                                                              {L"Error", TaskIcon::error},
                                                              {L"Question", TaskIcon::question}};
  // A missing attribute is no error and leaves icon at the value it came with.
  if (!name) return true;
  for (const auto& [n, i] : icons)
    if (*name == n) {
      icon = i;
      return true;
    }
  return false;
}

bool read_definition(const XmlElement& e, TaskDefinition& d, std::string& error) {
  auto fail = [&](const std::string& reason) {
    error = "line " + std::to_string(e.line) + ": " + reason;
    return false;
  };
  // The element must have a Key, which find_task_definition checks before calling. d has to be
  // fresh, because buttons are appended to it.
  d.key = *e.attribute(L"Key");
  if (const std::wstring* caption = e.attribute(L"Caption")) d.caption = collapsed(*caption);
  if (!parse_icon(e.attribute(L"Icon"), d.icon))
    return fail("unknown icon '" + text::narrow(*e.attribute(L"Icon")) + "'");
  for (const auto& c : e.children) {
    if (c->name == L"MainInstruction") {
      d.main_instruction = collapsed(c->text);
    } else if (c->name == L"Content") {
      d.content = collapsed(c->text);
    } else if (c->name == L"Footer") {
      d.footer = collapsed(c->text);
    } else if (c->name == L"Button" || c->name == L"CommandLink") {
      TaskButton b;
      b.command_link = c->name == L"CommandLink";
      const std::wstring* id = c->attribute(L"Id");
      const std::wstring* label = c->attribute(L"Text");
      // Fills b.id first, since the messages below quote it.
      if (!id || !parse_id(*id, b.id)) return fail("a button needs an Id from 1 to 65535");
      if (!label || collapsed(*label).empty()) return fail("button " + std::to_string(b.id) + " needs a Text");
      b.text = collapsed(*label);
      if (const std::wstring* note = c->attribute(L"Note")) b.note = collapsed(*note);
      // Ids have to be unique because the default button is matched by id. The comparison runs
      // before the push, so a button never meets itself.
      for (const TaskButton& other : d.buttons)
        if (other.id == b.id) return fail("button " + std::to_string(b.id) + " is given twice");
      d.buttons.push_back(std::move(b));
    } else {
      // A misspelled element fails the definition instead of silently losing its text.
      return fail("unknown element <" + text::narrow(c->name) + "> in a task dialog");
    }
  }
  // Has to come before front() below, which is undefined on an empty list.
  if (d.buttons.empty()) return fail("task dialog " + text::narrow(d.key) + " offers no button");
  if (d.main_instruction.empty() && d.content.empty())
    return fail("task dialog " + text::narrow(d.key) + " has neither MainInstruction nor Content");
  // The first button is the default unless DefaultButton names another.
  d.default_button = d.buttons.front().id;
  if (const std::wstring* def = e.attribute(L"DefaultButton")) {
    if (!parse_id(*def, d.default_button) ||
        std::none_of(d.buttons.begin(), d.buttons.end(), [&](const TaskButton& b) { return b.id == d.default_button; }))
      return fail("the default button is none of the buttons");
  }
  return true;
}

}  // namespace

bool find_task_definition(const XmlElement& root, const std::wstring& key, const std::vector<std::wstring>& values,
                          TaskDefinition& definition, std::string& error) {
  if (root.name != kRoot) {
    error = "the root element is not <TaskDialogs>";
    return false;
  }
  for (const auto& e : root.children) {
    const std::wstring* k = e->attribute(L"Key");
    // The first element with the key wins. Others are skipped unread, so a mistake in one dialog
    // does not block the rest of the file.
    if (e->name != kDialog || !k || *k != key) continue;
    TaskDefinition d;
    if (!read_definition(*e, d, error)) return false;
    // Values go in after the texts were collapsed and checked, so blanks inside a path survive.
    // The key and the button ids are not substituted.
    for (std::wstring* s : {&d.caption, &d.main_instruction, &d.content, &d.footer}) *s = substituted(*s, values);
    for (TaskButton& b : d.buttons) {
      b.text = substituted(b.text, values);
      b.note = substituted(b.note, values);
    }
    // The caller's definition changes only once everything has succeeded.
    definition = std::move(d);
    return true;
  }
  error = "no task dialog '" + text::narrow(key) + "'";
  return false;
}

bool load_task_definition(const std::wstring& file, const std::wstring& key, const std::vector<std::wstring>& values,
                          TaskDefinition& definition, std::string& error) {
  std::shared_ptr<const XmlElement> root = load_component(file, error);
  if (!root) return false;
  if (find_task_definition(*root, key, values, definition, error)) return true;
  error = text::narrow(file) + ": " + error;
  return false;
}

bool task_definition_keys(const std::wstring& file, std::vector<std::wstring>& keys, std::string& error) {
  std::shared_ptr<const XmlElement> root = load_component(file, error);
  if (!root) return false;
  // Cleared only after the file has loaded, so a failed load leaves the caller's list alone. Keys
  // follow in file order, and one used twice is listed twice.
  keys.clear();
  for (const auto& e : root->children)
    if (const std::wstring* k = e->attribute(L"Key"); e->name == kDialog && k) keys.push_back(*k);
  return true;
}

}  // namespace brimlo::uilib
