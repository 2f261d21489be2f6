// window_json.cpp - the window tree as JSON for the page.
#include "web/window_json.h"

#include <algorithm>

#include "support/text.h"
#include "web/png_data_url.h"
#include "win/icons.h"
#include "win/menus.h"
#include "win/messages.h"
#include "win/window.h"

namespace brimlo::web {

namespace {

using nlohmann::json;
using win::Kind;
using win::Window;

// Turns the live window tree into JSON: dialogs_json walks the top-level windows, and dialog_json
// gathers each visible dialog's own fields and a flat array of its controls. add_controls fills
// that array recursively, and control_json writes the fields common to all kinds before its switch
// adds those of one kind. menu_json does the same for the open popup menu, with submenus nested
// inside their entries. Nothing is cached here, so each call reads the windows as they are at that
// moment.
std::string utf8(const std::wstring& s) { return text::narrow(s); }

const char* kind_name(Kind kind) {
  switch (kind) {
    case Kind::button:
      return "button";
    case Kind::checkbox:
      return "checkbox";
    case Kind::groupbox:
      return "groupbox";
    case Kind::edit:
      return "edit";
    case Kind::combobox:
      return "combobox";
    case Kind::listview:
      return "listview";
    // Any kind without a case above goes out as a static, and control_json then adds no extra
    // fields for it.
    default:
      return "static";
  }
}

const char* align_name(int format) {
  // The low two bits hold the column's justification: 1 is right, 2 is centre, and 0 or 3 falls to
  // left.
  switch (format & 3) {
    case LVCFMT_RIGHT:
      return "right";
    case LVCFMT_CENTER:
      return "center";
    default:
      return "left";
  }
}

// Looks only at the dialog's direct children for tooltip windows; the first active one that knows
// the control's handle wins, and no match gives an empty tip.
std::wstring tip_of(Window* dialog, Window* control) {
  for (auto& child : dialog->children)
    if (child->kind == Kind::tooltip && child->tips.active)
      if (auto it = child->tips.tools.find(control->handle()); it != child->tips.tools.end()) return it->second;
  return {};
}

json images_json(const win::ListState& list) {
  json images = json::array();
  win::ImageList* small = win::image_list_of(list.images[LVSIL_SMALL]);
  if (!small) return images;
  for (const win::Picture& p : small->images) images.push_back(png_data_url(p.width, p.height, p.rgba));
  return images;
}

json list_json(Window* w, json& c) {
  const win::ListState& list = w->list;
  json columns = json::array();
  for (const auto& col : list.columns)
    columns.push_back({{"text", utf8(col.text)}, {"width", col.width}, {"align", align_name(col.format)}});
  json rows = json::array();
  for (const auto& item : list.items) {
    json texts = json::array();
    for (const auto& t : item.texts) texts.push_back(utf8(t));
    rows.push_back({{"texts", std::move(texts)},
                    {"selected", (item.state & LVIS_SELECTED) != 0},
                    {"focused", (item.state & LVIS_FOCUSED) != 0},
                    {"image", item.image}});
  }
  c["columns"] = std::move(columns);
  c["rows"] = std::move(rows);
  c["images"] = images_json(list);
  // The styles for single selection, no sorting and no header are negative flags, so these tests
  // are turned round: a clear LVS_NOCOLUMNHEADER bit gives header true.
  c["multiSelect"] = (w->style & LVS_SINGLESEL) == 0;
  c["sortHeader"] = (w->style & LVS_NOSORTHEADER) == 0;
  c["header"] = (w->style & LVS_NOCOLUMNHEADER) == 0;
  c["showSelAlways"] = (w->style & LVS_SHOWSELALWAYS) != 0;
  c["top"] = list.top;
  return c;
}

json control_json(Window* dialog, Window* w) {
  json c = {{"kind", kind_name(w->kind)},
            {"id", w->id},
            {"text", utf8(w->text)},
            {"x", w->rect.left},
            {"y", w->rect.top},
            {"width", w->width()},
            {"height", w->height()},
            {"visible", w->visible()},
            {"enabled", w->enabled()},
            {"tabStop", (w->style & WS_TABSTOP) != 0},
            {"tip", utf8(tip_of(dialog, w))}};
  switch (w->kind) {
    case Kind::button:
      // The low four bits hold one button type as a number, so they are compared as a whole and
      // not tested as single flags.
      c["default"] = (w->style & 0xF) == BS_DEFPUSHBUTTON;
      break;
    case Kind::checkbox:
      c["checked"] = w->button.check;
      break;
    case Kind::edit:
      c["readOnly"] = (w->style & ES_READONLY) != 0;
      c["multiline"] = (w->style & ES_MULTILINE) != 0;
      break;
    case Kind::combobox: {
      json items = json::array();
      for (const auto& item : w->combo.items) items.push_back(utf8(item.text));
      c["items"] = std::move(items);
      c["selected"] = w->combo.selected;
      c["editable"] = (w->style & 3) == CBS_DROPDOWN;
      break;
    }
    case Kind::listview:
      list_json(w, c);
      break;
    default:
      break;
  }
  return c;
}

// Controls in tab order, those inside other controls after their parent.
void add_controls(Window* dialog, Window* parent, json& controls) {
  for (auto& child : parent->children) {
    Window* w = child.get();
    if (w->kind == Kind::header || w->kind == Kind::tooltip || w->kind == Kind::dialog) continue;
    controls.push_back(control_json(dialog, w));
    // list_json has already described the list view's columns and rows, so its children are not
    // walked.
    if (w->kind != Kind::listview) add_controls(dialog, w, controls);
  }
}

json dialog_json(Window* dialog, int index) {
  json controls = json::array();
  add_controls(dialog, dialog, controls);
  Window* focused = win::focus();
  // 0 stands for no focused control: the focus may be nowhere, on the dialog itself or in another
  // dialog.
  int focus = focused && focused != dialog && win::dialog_of(focused) == dialog ? focused->id : 0;
  bool resizable = (dialog->style & WS_THICKFRAME) != 0;
  json d = {{"handle", "d" + std::to_string(index)},
            {"name", utf8(dialog->dialog.name)},
            {"template", dialog->dialog.template_id},
            {"caption", utf8(dialog->text)},
            {"width", dialog->width()},
            {"height", dialog->height()},
            {"resizable", resizable},
            {"contextHelp", (dialog->ex_style & WS_EX_CONTEXTHELP) != 0},
            {"focus", focus},
            {"defaultId", dialog->dialog.default_id},
            {"controls", std::move(controls)}};
  if (resizable) {
    MINMAXINFO limits{};
    limits.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The dialog's own handler can fill in its limits during this call. Minimums it leaves alone
    // stay 0 from the zeroed structure, and the maximum is preset to the screen size so that a
    // handler reading it finds a real value.
    win::send(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    d["minWidth"] = limits.ptMinTrackSize.x;
    d["minHeight"] = limits.ptMinTrackSize.y;
  }
  return d;
}

json menu_items(HMENU menu) {
  json items = json::array();
  win::MenuData* data = win::menu_of(menu);
  if (!data) return items;
  for (const auto& e : data->entries) {
    json item = {{"command", e.command},
                 {"text", utf8(e.text)},
                 {"grayed", (e.flags & (MF_GRAYED | MF_DISABLED)) != 0},
                 {"checked", (e.flags & MF_CHECKED) != 0},
                 {"separator", (e.flags & MF_SEPARATOR) != 0}};
    if (e.popup) item["items"] = menu_items(e.popup);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

json dialogs_json() {
  json dialogs = json::array();
  // Every top-level window takes a number, hidden ones too: with a hidden window first and a
  // dialog second, the dialog is d2 and remains d2 when the first one is shown.
  int index = 0;
  for (Window* w : win::top_level()) {
    // Handles stay stable while a dialog lives: its place among the top-level windows.
    ++index;
    if (w->kind == Kind::dialog && w->visible()) dialogs.push_back(dialog_json(w, index));
  }
  return dialogs;
}

json menu_json() {
  win::OpenMenu* open = win::open_menu();
  if (!open || open->closed) return nullptr;
  Window* dialog = win::topmost_dialog();
  // With the menu at (300, 200) and the client origin at (250, 150) the page gets (50, 50);
  // without a dialog the position goes out unchanged.
  POINT origin = dialog ? win::client_origin(dialog) : POINT{0, 0};
  Window* owner = win::from_handle(open->owner);
  return {{"x", open->position.x - origin.x},
          {"y", open->position.y - origin.y},
          {"owner", owner ? owner->id : 0},
          {"items", menu_items(open->menu)}};
}

}  // namespace brimlo::web
