// dialog_input.cpp - page inputs to dialog actions.
#include "web/dialog_input.h"

#include <set>
#include <string>

#include "brimlo/win_messages.h"
#include "support/text.h"
#include "web/json_fields.h"
#include "win/messages.h"
#include "win/window.h"

namespace brimlo::web {

namespace {

using nlohmann::json;
using ui::Outcome;

// Turns the JSON of one page input into a call of one of the ui actions. is_dialog_input looks the
// type up in this set; perform_dialog_input reads the fields that type needs and returns the
// action's outcome, or a failure naming the first field it lacks. Types that need no control are
// handled first, then `id` is read once for all the rest. The set and the branches must agree: a
// type that no branch names runs on to the item click at the end, as `item` itself does.
const std::set<std::string> kDialogInputs = {"click",  "item",   "dblclick",    "rclick",    "focus",
                                             "text",   "key",    "pick",        "menu",      "dismiss",
                                             "column", "resize", "columnwidth", "columnfit", "close"};

// On false, value is left as it was. 2.0 is refused because it is not stored as an integer, and
// -2147483648 because it lies one below the lower bound.
bool get_int(const json& input, const char* field, int& value) {
  auto it = input.find(field);
  if (it == input.end() || !it->is_number_integer()) return false;
  long long v = it->get<long long>();
  if (v < -2147483647LL || v > 2147483647LL) return false;
  value = static_cast<int>(v);
  return true;
}

bool get_text(const json& input, const char* field, std::wstring& value) {
  auto it = input.find(field);
  if (it == input.end() || !it->is_string()) return false;
  value = text::widen(it->get<std::string>());
  return true;
}

Outcome missing(const char* field) { return Outcome::fail(L"the input lacks \"" + text::widen(field) + L"\""); }

/// The control of the topmost dialog with the keyboard focus: where a key
/// without a control goes, after the keys before it moved the focus.
bool focused_control(int& id) {
  win::Window* dialog = win::topmost_dialog();
  win::Window* focused = win::focus();
  // Focus on the dialog window itself names no control, and focus inside another dialog must not
  // receive this one's keys, so both count as no focus.
  if (!dialog || !focused || focused == dialog || win::dialog_of(focused) != dialog) return false;
  id = focused->id;
  return true;
}

}  // namespace

bool is_dialog_input(const json& input) {
  auto type = input.find("type");
  return type != input.end() && type->is_string() && kDialogInputs.count(type->get<std::string>());
}

Outcome perform_dialog_input(const json& input) {
  const std::string type = text_field(input, "type");
  if (type == "dismiss") {
    if (ui::menu_open()) ui::dismiss_menu();
    return {};
  }
  if (type == "close") return ui::close_dialog();
  int value = 0, id = 0;
  if (type == "menu") {
    if (!get_int(input, "command", value)) return missing("command");
    return ui::choose_menu(static_cast<UINT>(value));
  }
  if (type == "resize") {
    int height = 0;
    if (!get_int(input, "width", value)) return missing("width");
    if (!get_int(input, "height", height)) return missing("height");
    return ui::resize(value, height);
  }
  // A key that names its control goes on to the common part below. Here the menu is dismissed only
  // once the key and the focus are found, so a refused key leaves it open.
  if (type == "key" && !input.contains("id")) {
    std::wstring key;
    if (!get_text(input, "key", key)) return missing("key");
    if (!focused_control(id)) return Outcome::fail(L"no control has the keyboard focus");
    if (ui::menu_open()) ui::dismiss_menu();
    return ui::press_key(id, key);
  }
  if (!get_int(input, "id", id)) return missing("id");
  // Any action on the dialog dismisses an open menu first, as a click elsewhere does.
  if (ui::menu_open()) ui::dismiss_menu();
  std::wstring words;
  if (type == "click") return ui::click(id);
  if (type == "focus") return ui::focus(id);
  if (type == "text") return get_text(input, "text", words) ? ui::type_text(id, words) : missing("text");
  if (type == "key") return get_text(input, "key", words) ? ui::press_key(id, words) : missing("key");
  if (type == "pick") return get_text(input, "text", words) ? ui::pick(id, words) : missing("text");
  if (type == "column") return get_int(input, "column", value) ? ui::column_click(id, value) : missing("column");
  if (type == "columnwidth" || type == "columnfit") {
    int width = 0;
    if (!get_int(input, "column", value)) return missing("column");
    if (!get_int(input, "width", width)) return missing("width");
    return type == "columnwidth" ? ui::column_width(id, value, width) : ui::fit_column(id, value, width);
  }
  if (type == "rclick") {
    // The index is optional for a right click: without a usable one the action gets nullopt
    // instead of an item, and no failure is reported.
    if (get_int(input, "index", value)) return ui::right_click(id, value);
    return ui::right_click(id, std::nullopt);
  }
  // Of the types in kDialogInputs only `dblclick` and `item` get this far, and both need an index.
  if (!get_int(input, "index", value)) return missing("index");
  if (type == "dblclick") return ui::double_click(id, value);
  const std::string keys = text_field(input, "keys");
  // At most one modifier counts; any other text in `keys` gives 0, a plain click.
  unsigned flags = keys == "ctrl" ? MK_CONTROL : keys == "shift" ? MK_SHIFT : 0;
  return ui::click_item(id, value, flags);
}

}  // namespace brimlo::web
