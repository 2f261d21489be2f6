// actions.h - a person's actions on the topmost dialog and the checks of
// what it shows. Actions post the input messages that the action makes on
// the desktop platform; the modal loop then delivers them. Scripts and C++
// tests use the same calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "brimlo/win_types.h"

namespace brimlo::ui {

/// ok, or what was found instead.
struct Outcome {
  bool ok = true;
  std::wstring found;
  static Outcome fail(std::wstring what) { return {false, std::move(what)}; }
};

// Actions.
Outcome click(int id);
Outcome click_item(int id, int index, unsigned keys);  ///< keys: MK_CONTROL, MK_SHIFT
Outcome double_click(int id, int index);
Outcome focus(int id);
Outcome type_text(int id, const std::wstring& text);
/// enter, escape, tab, space, delete, backspace, up, down, left, right,
/// home, end, pageup, pagedown, f1, apps, a letter or digit; "ctrl+" and "shift+" prefixes.
Outcome press_key(int id, const std::wstring& key);
Outcome pick(int id, const std::wstring& text);
Outcome right_click(int id, std::optional<int> index);
Outcome choose_menu(UINT command);
Outcome column_click(int id, int column);
/// Drags the divider at the right of a column's heading until the column is width pixels wide.
Outcome column_width(int id, int column, int width);
/// Double-clicks that divider: the column fits its widest text; measured,
/// when positive, is that width as the display measured it.
Outcome fit_column(int id, int column, int measured = 0);
Outcome resize(int width, int height);
/// Closes the topmost dialog as its caption's close box does.
Outcome close_dialog();
/// The index of the list item (first column) or combo item with exactly this text.
std::optional<int> item_index(int id, const std::wstring& text);

// Checks.
Outcome expect_enabled(int id, bool enabled);
Outcome expect_checked(int id, bool checked);
Outcome expect_text(int id, const std::wstring& text);
Outcome expect_items(int id, const std::vector<std::wstring>& texts);
Outcome expect_selected(int id, const std::vector<int>& indexes);
Outcome expect_rows(int id, const std::vector<std::wstring>& rows);
/// Every column's width in pixels, in order.
Outcome expect_columns(int id, const std::vector<int>& widths);
/// Every item's image index, in order.
Outcome expect_images(int id, const std::vector<int>& images);
Outcome expect_menu(UINT command, bool enabled);
Outcome expect_caption(const std::wstring& caption);
Outcome expect_dialog_name(const std::wstring& name);
Outcome expect_tip(int id, const std::wstring& text);
Outcome expect_closed();
/// on, off, frozen, thawed, locked, unlocked, exists, missing (current drawing).
Outcome expect_layer(const std::wstring& name, const std::wstring& state);

/// A dialog is open to act on; a menu is open.
bool dialog_open();
bool menu_open();
/// Dismisses an open menu as a click elsewhere would.
void dismiss_menu();
/// Cancels the topmost dialog: IDCANCEL the first time, EndDialog the second.
void cancel_topmost();

}  // namespace brimlo::ui
