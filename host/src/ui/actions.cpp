// actions.cpp - actions and checks on the topmost dialog.
#include "ui/actions.h"

#include <algorithm>
#include <cwctype>

#include "brimlo/afx_wnd.h"
#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_object.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "editor/document.h"
#include "editor/host_services.h"
#include "win/dialog_manager.h"
#include "win/input_messages.h"
#include "win/list_state.h"
#include "win/menus.h"
#include "win/messages.h"

namespace brimlo::ui {

namespace {

using win::Kind;
using win::Window;

// Drives the topmost dialog as a person would and checks what it shows. An action finds its
// control, refuses one that is hidden or disabled, works out a point or key and posts the input
// messages; an empty Outcome therefore means that the input was queued, not that the dialog has
// handled it. The checks read the current state and, on a mismatch, report what they found.
// Helpers pass a failure back through the why argument, which the caller returns unchanged.
std::wstring quote(const std::wstring& s) { return L"\"" + s + L"\""; }

// Supplies the noun for failure messages; kinds without a case of their own are called a window.
std::wstring describe(Window* w) {
  switch (w->kind) {
    case Kind::dialog:
      return L"dialog";
    case Kind::button:
      return L"button";
    case Kind::checkbox:
      return L"check box";
    case Kind::groupbox:
      return L"group box";
    case Kind::static_text:
      return L"label";
    case Kind::edit:
      return L"edit box";
    case Kind::combobox:
      return L"combo box";
    case Kind::listview:
      return L"list";
    default:
      return L"window";
  }
}

// The topmost dialog's control id, or why there is none.
Window* control(int id, Outcome& why) {
  // Looks in the topmost dialog only, so while a second dialog is open the controls of the one
  // below cannot be reached. why is written on failure only.
  Window* dialog = win::topmost_dialog();
  if (!dialog) {
    why = Outcome::fail(L"no dialog is open");
    return nullptr;
  }
  Window* w = win::find_child(dialog, id);
  if (!w) why = Outcome::fail(L"no control " + std::to_wstring(id) + L" in dialog " + quote(dialog->text));
  return w;
}

// A control a person can act on: visible and enabled.
Window* usable(int id, Outcome& why) {
  Window* w = control(id, why);
  if (!w) return nullptr;
  // Visibility is tested first, so a control that is both hidden and disabled is reported as
  // hidden.
  if (!IsWindowVisible(w->handle())) {
    why = Outcome::fail(describe(w) + L" " + std::to_wstring(id) + L" is hidden");
    return nullptr;
  }
  if (!w->enabled()) {
    why = Outcome::fail(describe(w) + L" " + std::to_wstring(id) + L" is disabled");
    return nullptr;
  }
  return w;
}

Window* usable_kind(int id, Kind kind, Outcome& why) {
  Window* w = usable(id, why);
  // w may already be null here with why filled in by usable; that reason is kept and the null is
  // passed on.
  if (w && w->kind != kind) {
    why = Outcome::fail(L"control " + std::to_wstring(id) + L" is a " + describe(w));
    return nullptr;
  }
  return w;
}

// A list view of the topmost dialog, or why there is none.
Window* list_control(int id, Outcome& why) {
  // Starts from control rather than usable, so a check can also read a list that is hidden or
  // disabled.
  Window* w = control(id, why);
  if (w && w->kind != Kind::listview) {
    why = Outcome::fail(L"control " + std::to_wstring(id) + L" is a " + describe(w));
    return nullptr;
  }
  return w;
}

void point_cursor(Window* w, POINT p) {
  // p is in client coordinates, while the cursor is set in screen coordinates. Moving it as well
  // keeps code that asks for the cursor position in step with the message.
  POINT screen = win::client_origin(w);
  SetCursorPos(screen.x + p.x, screen.y + p.y);
}

void mouse(Window* w, UINT message, POINT p, unsigned keys) {
  point_cursor(w, p);
  // A press or double click carries the flag of its button, a release does not, as in Windows.
  // With Ctrl held, the press has MK_CONTROL | MK_LBUTTON and the release MK_CONTROL alone. keys
  // also goes to post separately as the modifiers held.
  unsigned buttons = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ? MK_LBUTTON
                     : message == WM_RBUTTONDOWN                              ? MK_RBUTTON
                                                                              : 0;
  win::post(w, message, keys | buttons, MAKELPARAM(p.x, p.y), keys);
}

POINT centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The centre of an item's first column, scrolled into view as a person would.
std::optional<POINT> item_point(Window* list, int index, Outcome& why) {
  int count = static_cast<int>(list->list.items.size());
  if (index < 0 || index >= count) {
    why = Outcome::fail(L"list " + std::to_wstring(list->id) + L" has " + std::to_wstring(count) + L" items");
    return std::nullopt;
  }
  // Scrolling moves the items, so it has to happen before the rectangle is read.
  win::ensure_visible(list, index, false);
  RECT r = win::item_rect(list, index);
  int first = list->list.columns.empty() ? list->width() : list->list.columns.front().width;
  // With a first column of 120 in a list 300 wide and an item starting at 0, the right edge is 120
  // and the click lands at x = 60. A list without columns uses its full width, and a column of
  // width 0 still counts as one pixel.
  r.right = std::min<LONG>(r.left + std::max(1, first), list->width());
  return centre(r);
}

std::vector<std::wstring> item_texts(Window* w) {
  std::vector<std::wstring> texts;
  if (w->kind == Kind::listview) {
    // Takes the first column only. An item without texts still adds an empty string, so positions
    // in the result stay equal to item indexes.
    for (const auto& item : w->list.items) texts.push_back(item.texts.empty() ? L"" : item.texts[0]);
  } else if (w->kind == Kind::combobox) {
    for (const auto& item : w->combo.items) texts.push_back(item.text);
  }
  return texts;
}

std::wstring joined(const std::vector<std::wstring>& words, const wchar_t* separator = L" ") {
  std::wstring out;
  for (std::size_t i = 0; i < words.size(); ++i) out += (i ? separator : L"") + quote(words[i]);
  // quote adds two marks even to an empty word, so out is empty only when the list has no words.
  return out.empty() ? L"none" : out;
}

std::wstring joined(const std::vector<int>& numbers) {
  std::wstring out;
  for (std::size_t i = 0; i < numbers.size(); ++i) out += (i ? L" " : L"") + std::to_wstring(numbers[i]);
  return out.empty() ? L"none" : out;
}

// Maps a key name to its virtual key code. Names are compared exactly, so they must be given in
// lower case.
struct KeyName {
  const wchar_t* name;
  WPARAM key;
};
constexpr KeyName kKeys[] = {
    {L"enter", VK_RETURN},  {L"return", VK_RETURN}, {L"escape", VK_ESCAPE},  {L"esc", VK_ESCAPE}, {L"tab", VK_TAB},
    {L"space", VK_SPACE},   {L"delete", VK_DELETE}, {L"backspace", VK_BACK}, {L"up", VK_UP},      {L"down", VK_DOWN},
    {L"left", VK_LEFT},     {L"right", VK_RIGHT},   {L"home", VK_HOME},      {L"end", VK_END},    {L"pageup", VK_PRIOR},
    {L"pagedown", VK_NEXT}, {L"f1", VK_F1},         {L"apps", VK_APPS},
};

}  // namespace

bool dialog_open() { return win::topmost_dialog() != nullptr; }
bool menu_open() { return win::open_menu() != nullptr; }
void dismiss_menu() { win::dismiss_menu(); }

void cancel_topmost() {
  Window* dialog = win::topmost_dialog();
  if (!dialog) return;
  // The first call posts the command a Cancel button would send, leaving the dialog to close
  // itself or not. If the same dialog is still on top at the next call, it is ended directly, so
  // repeated calls do not wait on a dialog that ignores Cancel.
  if (!dialog->dialog.cancel_sent) {
    dialog->dialog.cancel_sent = true;
    win::post(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
              reinterpret_cast<LPARAM>(win::handle_of(win::find_child(dialog, IDCANCEL))));
  } else {
    win::end_dialog(dialog, IDCANCEL);
  }
}

Outcome click(int id) {
  Outcome why;
  Window* w = usable(id, why);
  if (!w) return why;
  POINT p{w->width() / 2, w->height() / 2};
  // In a list the middle could hit an item, so the click aims just below the last one. With a
  // header of 20, five items scrolled by one and rows of 18, y is 20 + 4 * 18 = 92.
  if (w->kind == Kind::listview) {
    // empty space below the items, or the list's last pixel row
    p.y = std::min(w->height() - 1,
                   win::header_height(w) + static_cast<int>(w->list.items.size() - w->list.top) * win::row_height());
    // When the items fill the list, even its last pixel row hits one; the right edge is then the
    // best place left to miss them.
    if (win::item_at(w, p) >= 0) p.x = w->width() - 1;
  }
  mouse(w, WM_LBUTTONDOWN, p, 0);
  mouse(w, WM_LBUTTONUP, p, 0);
  return {};
}

Outcome click_item(int id, int index, unsigned keys) {
  Outcome why;
  // Requires a visible, enabled list; item_point then checks the index and scrolls the item into
  // view. keys holds the modifiers, such as MK_CONTROL, for both press and release.
  Window* list = usable_kind(id, Kind::listview, why);
  if (!list) return why;
  auto p = item_point(list, index, why);
  if (!p) return why;
  mouse(list, WM_LBUTTONDOWN, *p, keys);
  mouse(list, WM_LBUTTONUP, *p, keys);
  return {};
}

Outcome double_click(int id, int index) {
  Outcome why;
  Window* list = usable_kind(id, Kind::listview, why);
  if (!list) return why;
  auto p = item_point(list, index, why);
  if (!p) return why;
  // Windows reports a double click as a full click followed by a double-click message, in place of
  // a second press, and a release. Handlers that select on the first press depend on this order.
  mouse(list, WM_LBUTTONDOWN, *p, 0);
  mouse(list, WM_LBUTTONUP, *p, 0);
  mouse(list, WM_LBUTTONDBLCLK, *p, 0);
  mouse(list, WM_LBUTTONUP, *p, 0);
  return {};
}

Outcome focus(int id) {
  Outcome why;
  Window* w = usable(id, why);
  if (!w) return why;
  // Sets the focus at once, unlike the actions that post messages.
  win::set_focus(w);
  return {};
}

Outcome type_text(int id, const std::wstring& text) {
  Outcome why;
  Window* w = usable(id, why);
  if (!w) return why;
  if (w->kind != Kind::edit && w->kind != Kind::combobox)
    return Outcome::fail(L"control " + std::to_wstring(id) + L" is a " + describe(w));
  if (w->kind == Kind::edit && (w->style & ES_READONLY))
    return Outcome::fail(L"edit box " + std::to_wstring(id) + L" is read-only");
  // Takes the focus by a click near the corner, as a person would. The click is left out when the
  // control has the focus already.
  if (win::focus() != w) mouse(w, WM_LBUTTONDOWN, POINT{1, 1}, 0);
  if (w->kind == Kind::edit) {
    // Selects the whole text so that the first typed character replaces it. The combo box message
    // packs the same start 0 and end -1 into its lParam.
    win::post(w, EM_SETSEL, 0, -1);
  } else {
    win::post(w, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
  // With nothing to type, no character would replace the selection, so Delete clears it.
  if (text.empty()) {
    win::post(w, WM_KEYDOWN, VK_DELETE, 1);
    win::post(w, WM_KEYUP, VK_DELETE, 1);
  }
  for (wchar_t ch : text) win::post(w, WM_CHAR, ch, 1);
  return {};
}

Outcome press_key(int id, const std::wstring& name) {
  Outcome why;
  Window* w = usable(id, why);
  if (!w) return why;
  std::wstring rest = name;
  unsigned keys = 0;
  // Strips modifier prefixes in any order: "ctrl+shift+home" sets both flags and leaves "home" to
  // be looked up.
  for (;;) {
    if (rest.rfind(L"ctrl+", 0) == 0) {
      keys |= MK_CONTROL;
      rest = rest.substr(5);
    } else if (rest.rfind(L"shift+", 0) == 0) {
      keys |= MK_SHIFT;
      rest = rest.substr(6);
    } else {
      break;
    }
  }
  WPARAM key = 0;
  for (const KeyName& k : kKeys)
    if (rest == k.name) key = k.key;
  // The virtual key codes of letters and digits equal their upper-case ASCII codes, so "a" becomes
  // 0x41. This is tried only when the table has no such name.
  if (!key && rest.size() == 1 && std::iswalnum(rest[0])) key = static_cast<WPARAM>(std::towupper(rest[0]));
  if (!key) return Outcome::fail(L"unknown key " + quote(name));
  if (win::focus() != w) win::set_focus(w);
  // The modifiers travel with both messages as the last argument of post; no separate Ctrl or
  // Shift key messages are sent.
  win::post(w, WM_KEYDOWN, key, 1, keys);
  win::post(w, WM_KEYUP, key, 1, keys);
  return {};
}

Outcome pick(int id, const std::wstring& text) {
  Outcome why;
  Window* w = usable_kind(id, Kind::combobox, why);
  if (!w) return why;
  // Finds the item by its exact text, and the first one wins among duplicates. On failure the
  // message lists what the box holds.
  std::optional<int> index = item_index(id, text);
  if (!index) return Outcome::fail(L"combo box " + std::to_wstring(id) + L" holds " + joined(item_texts(w)));
  if (win::focus() != w) mouse(w, WM_LBUTTONDOWN, POINT{1, 1}, 0);
  // The choice is posted after the click that takes the focus, so the box handles the two in that
  // order.
  win::post(w, win::kComboChoose, static_cast<WPARAM>(*index), 0);
  return {};
}

Outcome right_click(int id, std::optional<int> index) {
  Outcome why;
  Window* w = usable(id, why);
  if (!w) return why;
  POINT p{w->width() / 2, w->height() / 2};
  if (w->kind == Kind::listview) {
    if (index) {
      auto at = item_point(w, *index, why);
      if (!at) return why;
      p = *at;
    } else {
      // Without an index the click must miss every item. below is the y where the items end; if
      // that is inside the list, the point lies halfway from there to the bottom: 92 in a height
      // of 200 gives 146.
      int below = win::header_height(w) + static_cast<int>(w->list.items.size() - w->list.top) * win::row_height();
      int columns = 0;
      for (const auto& c : w->list.columns) columns += c.width;
      if (below < w->height()) {
        p = POINT{w->width() / 2, (below + w->height()) / 2};
      } else if (columns < w->width()) {
        // The items reach the bottom, so the strip to the right of the last column is used:
        // columns of 250 in a width of 300 give x = 275.
        p = POINT{(columns + w->width()) / 2, w->height() / 2};
      } else {
        return Outcome::fail(L"list " + std::to_wstring(id) + L" has no empty space");
      }
    }
  } else if (index) {
    return Outcome::fail(L"control " + std::to_wstring(id) + L" is a " + describe(w));
  }
  mouse(w, WM_RBUTTONDOWN, p, 0);
  mouse(w, WM_RBUTTONUP, p, 0);
  return {};
}

Outcome choose_menu(UINT command) {
  win::OpenMenu* open = win::open_menu();
  if (!open) return Outcome::fail(L"no menu is open");
  win::MenuEntry* e = win::find_command(open->menu, command);
  if (!e) return Outcome::fail(L"the menu has no command " + std::to_wstring(command));
  // Either flag makes the entry unavailable, and it is refused here as a person could not choose
  // it.
  if (e->flags & (MF_GRAYED | MF_DISABLED))
    return Outcome::fail(L"command " + std::to_wstring(command) + L" is greyed");
  win::choose_menu_command(command);
  return {};
}

Outcome column_click(int id, int column) {
  Outcome why;
  Window* list = usable_kind(id, Kind::listview, why);
  if (!list) return why;
  // Headings must exist and act as buttons; a list with LVS_NOSORTHEADER shows them but does not
  // react to a click.
  if (list->style & LVS_NOCOLUMNHEADER) return Outcome::fail(L"list " + std::to_wstring(id) + L" has no headings");
  if (list->style & LVS_NOSORTHEADER)
    return Outcome::fail(L"the headings of list " + std::to_wstring(id) + L" are not buttons");
  if (column < 0 || column >= static_cast<int>(list->list.columns.size()))
    return Outcome::fail(L"list " + std::to_wstring(id) + L" has " + std::to_wstring(list->list.columns.size()) +
                         L" columns");
  POINT p = centre(win::heading_rect(list, column));
  mouse(list, WM_LBUTTONDOWN, p, 0);
  mouse(list, WM_LBUTTONUP, p, 0);
  return {};
}

namespace {
// The divider of a column of a list with headings, or why there is none.
std::optional<POINT> divider_point(int id, int column, Window*& list, Outcome& why) {
  // list is an output as well. It can be set even when a later test fails, so callers use it only
  // after a point has come back.
  list = usable_kind(id, Kind::listview, why);
  if (!list) return std::nullopt;
  if (list->style & LVS_NOCOLUMNHEADER) {
    why = Outcome::fail(L"list " + std::to_wstring(id) + L" has no headings");
    return std::nullopt;
  }
  if (column < 0 || column >= static_cast<int>(list->list.columns.size())) {
    why = Outcome::fail(L"list " + std::to_wstring(id) + L" has " + std::to_wstring(list->list.columns.size()) +
                        L" columns");
    return std::nullopt;
  }
  RECT r = win::heading_rect(list, column);
  // The right edge of a heading is its divider, the place where dragging changes the width.
  return POINT{r.right, (r.top + r.bottom) / 2};
}
}  // namespace

Outcome column_width(int id, int column, int width) {
  Outcome why;
  Window* list = nullptr;
  auto p = divider_point(id, column, list, why);
  if (!p) return why;
  if (width < 0) return Outcome::fail(L"a width is at least 0");
  // The divider moves by the difference between the wanted and the current width: from 80 to 120
  // it goes 40 pixels to the right.
  POINT to{p->x + width - list->list.columns[static_cast<std::size_t>(column)].width, p->y};
  mouse(list, WM_LBUTTONDOWN, *p, 0);
  point_cursor(list, to);
  // A drag is a press, a move with the button held and a release at the target. The move is posted
  // directly because mouse adds a button flag to presses only.
  win::post(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  mouse(list, WM_LBUTTONUP, to, 0);
  return {};
}

Outcome fit_column(int id, int column, int measured) {
  Outcome why;
  Window* list = nullptr;
  auto p = divider_point(id, column, list, why);
  if (!p) return why;
  // Stored before the double click is posted, so the measure is in place when the list handles it.
  // A negative measure becomes 0.
  list->list.display_fit = std::max(0, measured);
  mouse(list, WM_LBUTTONDOWN, *p, 0);
  mouse(list, WM_LBUTTONUP, *p, 0);
  mouse(list, WM_LBUTTONDBLCLK, *p, 0);
  mouse(list, WM_LBUTTONUP, *p, 0);
  return {};
}

Outcome resize(int width, int height) {
  Window* dialog = win::topmost_dialog();
  if (!dialog) return Outcome::fail(L"no dialog is open");
  // Only a dialog with a sizing frame can be resized by hand, so others are refused.
  if (!(dialog->style & WS_THICKFRAME)) return Outcome::fail(L"dialog " + quote(dialog->text) + L" cannot be resized");
  MINMAXINFO limits;
  // The screen size is the default maximum; the dialog may change it while handling the message
  // below. That message is sent, not posted, because its answer is needed before the size can be
  // limited.
  limits.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  win::send(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  // The upper bound is raised to the minimum if need be, since std::clamp is undefined when its
  // bounds are reversed. With a minimum of 400 and a maximum of 300, the width becomes 400.
  width = std::clamp<int>(width, limits.ptMinTrackSize.x, std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
  height = std::clamp<int>(height, limits.ptMinTrackSize.y, std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
  MoveWindow(dialog->handle(), dialog->rect.left, dialog->rect.top, width, height, TRUE);
  return {};
}

Outcome close_dialog() {
  Window* dialog = win::topmost_dialog();
  if (!dialog) return Outcome::fail(L"no dialog is open");
  // The close box's click reaches the dialog as this system command; the dialog decides what it does.
  win::post(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  return {};
}

std::optional<int> item_index(int id, const std::wstring& text) {
  Outcome why;
  Window* w = control(id, why);
  if (!w) return std::nullopt;
  // Compares exactly and returns the first of equal texts. No value means that the control is
  // missing, that it holds no items or that none matches.
  std::vector<std::wstring> texts = item_texts(w);
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == text) return static_cast<int>(i);
  return std::nullopt;
}

Outcome expect_enabled(int id, bool enabled) {
  Outcome why;
  // control is used here because usable would turn away the very controls that are expected to be
  // disabled.
  Window* w = control(id, why);
  if (!w) return why;
  if (w->enabled() == enabled) return {};
  return Outcome::fail(describe(w) + L" " + std::to_wstring(id) + (enabled ? L" is disabled" : L" is enabled"));
}

Outcome expect_checked(int id, bool checked) {
  Outcome why;
  Window* w = control(id, why);
  if (!w) return why;
  // The state is sent for, so the answer is there at once. Anything other than BST_CHECKED counts
  // as unchecked.
  bool now = win::send(w, BM_GETCHECK) == BST_CHECKED;
  if (now == checked) return {};
  return Outcome::fail(describe(w) + L" " + std::to_wstring(id) + (now ? L" is checked" : L" is unchecked"));
}

Outcome expect_text(int id, const std::wstring& text) {
  Outcome why;
  Window* w = control(id, why);
  if (!w) return why;
  CString now;
  // Asks the window for its text in the way a program would, instead of reading the stored field.
  CWnd::FromHandle(w->handle())->GetWindowText(now);
  if (text == now.GetString()) return {};
  return Outcome::fail(L"text " + quote(now.GetString()));
}

Outcome expect_items(int id, const std::vector<std::wstring>& texts) {
  Outcome why;
  Window* w = control(id, why);
  if (!w) return why;
  // item_texts returns an empty list for other kinds, which would wrongly satisfy an expectation
  // of no items.
  if (w->kind != Kind::listview && w->kind != Kind::combobox)
    return Outcome::fail(L"control " + std::to_wstring(id) + L" is a " + describe(w));
  std::vector<std::wstring> now = item_texts(w);
  if (now == texts) return {};
  return Outcome::fail(L"items " + joined(now));
}

Outcome expect_selected(int id, const std::vector<int>& indexes) {
  Outcome why;
  Window* w = control(id, why);
  if (!w) return why;
  std::vector<int> now;
  // Selected list items are collected in ascending order, so the expected indexes must be in that
  // order too. A combo box gives at most one, and a negative selection means none.
  if (w->kind == Kind::listview) {
    for (std::size_t i = 0; i < w->list.items.size(); ++i)
      if (w->list.items[i].state & LVIS_SELECTED) now.push_back(static_cast<int>(i));
  } else if (w->kind == Kind::combobox) {
    if (w->combo.selected >= 0) now.push_back(w->combo.selected);
  } else {
    return Outcome::fail(L"control " + std::to_wstring(id) + L" is a " + describe(w));
  }
  if (now == indexes) return {};
  return Outcome::fail(L"selected " + joined(now));
}

Outcome expect_rows(int id, const std::vector<std::wstring>& rows) {
  Outcome why;
  Window* w = control(id, why);
  if (!w) return why;
  if (w->kind != Kind::listview) return Outcome::fail(L"control " + std::to_wstring(id) + L" is a " + describe(w));
  std::vector<std::wstring> now;
  // A list without columns still shows the first text of each item.
  std::size_t columns = std::max<std::size_t>(1, w->list.columns.size());
  for (const auto& item : w->list.items) {
    std::wstring row;
    // Joins the cells with bars, a missing text counting as empty: an item with the texts "a" and
    // "b" in a list of three columns reads "a|b|".
    for (std::size_t c = 0; c < columns; ++c) row += (c ? L"|" : L"") + (c < item.texts.size() ? item.texts[c] : L"");
    now.push_back(row);
  }
  if (now == rows) return {};
  return Outcome::fail(L"rows " + joined(now));
}

Outcome expect_columns(int id, const std::vector<int>& widths) {
  Outcome why;
  Window* w = list_control(id, why);
  if (!w) return why;
  std::vector<int> now;
  // Widths are compared in the stored order of the columns, and their number has to agree as well.
  for (const auto& column : w->list.columns) now.push_back(column.width);
  if (now == widths) return {};
  return Outcome::fail(L"columns " + joined(now));
}

Outcome expect_images(int id, const std::vector<int>& images) {
  Outcome why;
  Window* w = list_control(id, why);
  if (!w) return why;
  std::vector<int> now;
  for (const auto& item : w->list.items) now.push_back(item.image);
  if (now == images) return {};
  return Outcome::fail(L"images " + joined(now));
}

Outcome expect_menu(UINT command, bool enabled) {
  win::OpenMenu* open = win::open_menu();
  if (!open) return Outcome::fail(L"no menu is open");
  win::MenuEntry* e = win::find_command(open->menu, command);
  if (!e) return Outcome::fail(L"the menu has no command " + std::to_wstring(command));
  // Applies the same test as choose_menu, so an entry reported as enabled is one that choose_menu
  // accepts.
  bool now = !(e->flags & (MF_GRAYED | MF_DISABLED));
  if (now == enabled) return {};
  return Outcome::fail(L"command " + std::to_wstring(command) + (now ? L" is enabled" : L" is greyed"));
}

Outcome expect_caption(const std::wstring& caption) {
  Window* dialog = win::topmost_dialog();
  if (!dialog) return Outcome::fail(L"no dialog is open");
  if (dialog->text == caption) return {};
  return Outcome::fail(L"caption " + quote(dialog->text));
}

Outcome expect_dialog_name(const std::wstring& name) {
  Window* dialog = win::topmost_dialog();
  if (!dialog) return Outcome::fail(L"no dialog is open");
  // Compares the dialog's name, which is kept apart from its caption; the failure message gives
  // both.
  if (dialog->dialog.name == name) return {};
  return Outcome::fail(L"dialog " + quote(dialog->dialog.name) + L" (caption " + quote(dialog->text) + L")");
}

Outcome expect_tip(int id, const std::wstring& text) {
  Outcome why;
  Window* w = control(id, why);
  if (!w) return why;
  // Tips are held by tooltip windows among the dialog's children, keyed by the handle of the
  // control. The first tooltip that knows the control decides the result.
  Window* dialog = win::dialog_of(w);
  for (auto& child : dialog->children)
    if (child->kind == Kind::tooltip)
      if (auto it = child->tips.tools.find(w->handle()); it != child->tips.tools.end()) {
        if (it->second == text) return {};
        return Outcome::fail(L"tip " + quote(it->second));
      }
  return Outcome::fail(L"no tip for control " + std::to_wstring(id));
}

Outcome expect_closed() {
  // Looks at every top-level window, not just the topmost, and ignores dialogs that are not
  // visible.
  for (Window* w : win::top_level())
    if (w->kind == Kind::dialog && w->visible()) return Outcome::fail(L"dialog " + quote(w->text) + L" is open");
  return {};
}

Outcome expect_layer(const std::wstring& name, const std::wstring& state) {
  static const wchar_t* const states[] = {L"on",     L"off",      L"frozen", L"thawed",
                                          L"locked", L"unlocked", L"exists", L"missing"};
  // The word is checked before the drawing is touched, so a misspelt state is reported as such and
  // the last branch further down can only mean "unlocked".
  if (std::find_if(std::begin(states), std::end(states), [&](const wchar_t* s) { return state == s; }) ==
      std::end(states))
    return Outcome::fail(L"unknown layer state " + quote(state));
  editor::HostServices* host = editor::host_services();
  if (!host || !host->current()) return Outcome::fail(L"no drawing is open");
  BmDbLayerTable* table = nullptr;
  if (host->current()->db().getSymbolTable(table, BmDb::kForRead) != Brim::eOk || !table)
    return Outcome::fail(L"the layer table cannot be read");
  BmDbObjectId id;
  bool exists = table->getAt(name.c_str(), id) == Brim::eOk;
  // The table is closed as soon as the id is known, ahead of the returns below, so none of them
  // leaves it open.
  table->close();
  if (state == L"exists" || state == L"missing") {
    // One comparison serves both words: for "missing" the right side is false, so the check passes
    // when the layer does not exist.
    if (exists == (state == L"exists")) return {};
    return Outcome::fail(exists ? L"layer " + quote(name) + L" exists" : L"no layer " + quote(name));
  }
  if (!exists) return Outcome::fail(L"no layer " + quote(name));
  BmDbLayerTableRecord* layer = nullptr;
  if (bmdbOpenObject(layer, id, BmDb::kForRead) != Brim::eOk || !layer)
    return Outcome::fail(L"the layer cannot be read");
  // The flags are copied first so that the record can be closed before the comparison and the
  // returns.
  bool off = layer->isOff(), frozen = layer->isFrozen(), locked = layer->isLocked();
  layer->close();
  bool ok = state == L"on"       ? !off
            : state == L"off"    ? off
            : state == L"frozen" ? frozen
            : state == L"thawed" ? !frozen
            : state == L"locked" ? locked
                                 : !locked;
  if (ok) return {};
  // Reports all three flags, so one failure shows the full state of the layer.
  return Outcome::fail(std::wstring(L"layer ") + quote(name) + L" is " + (off ? L"off" : L"on") +
                       (frozen ? L", frozen" : L", thawed") + (locked ? L", locked" : L", unlocked"));
}

}  // namespace brimlo::ui
