// window.h - a window of the host's window system: its place in the tree,
// id, kind, text, style, rectangle and the state of its control kind. HWND
// is the address of a Window; a handle counts only while the window lives.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "brimlo/afx_wnd.h"
#include "brimlo/win_messages.h"
#include "brimlo/win_user.h"

struct HIMAGELIST__;

namespace brimlo::win {

enum class Kind { dialog, button, checkbox, groupbox, static_text, edit, combobox, listview, header, tooltip };

struct ButtonState {
  int check = BST_UNCHECKED;
  bool pushed = false;
};

struct EditState {
  int limit = 30000;
  int sel_start = 0;
  int sel_end = 0;
  bool modified = false;
};

struct ComboItem {
  std::wstring text;
  DWORD_PTR data = 0;
};
struct ComboState {
  std::vector<ComboItem> items;
  int selected = -1;
  int limit = 0;  ///< 0: none
  bool dropped = false;
  int sel_start = 0, sel_end = 0;  ///< the field's selection
};

struct ListColumn {
  std::wstring text;
  int width = 0;
  int format = LVCFMT_LEFT;
};
struct ListItem {
  std::vector<std::wstring> texts;  ///< one per column; missing ones are empty
  UINT state = 0;
  int image = 0;
  LPARAM data = 0;
};
struct ListState {
  std::vector<ListColumn> columns;
  std::vector<ListItem> items;
  DWORD extended = 0;
  HIMAGELIST__* images[3] = {nullptr, nullptr, nullptr};
  int top = 0;    ///< first visible row
  int mark = -1;  ///< selection mark: the anchor of shift-clicks
  HWND header = nullptr;
  bool left_down = false;  ///< a left button went down on the list and is not up yet
  /// A divider being dragged: the column at its left, where the drag began and the width then; -1: none.
  int tracking = -1;
  int track_x = 0, track_width = 0;
  /// The width the display measured for the column whose divider is
  /// double-clicked next (its widest text); 0: the list measures itself.
  int display_fit = 0;
};

struct ToolState {
  std::map<HWND, std::wstring> tools;
  bool active = true;
};

/// What a dialog's modal loop needs.
struct DialogState {
  bool modal = false;
  bool ended = false;
  int result = 0;
  bool cancel_sent = false;  ///< the loop has asked the dialog to cancel itself
  int default_id = IDOK;
  std::wstring name;  ///< the dialog library's name of the dialog
  unsigned template_id = 0;  ///< the resource template it was built from
  HWND last_focus = nullptr;
};

struct Window {
  Kind kind = Kind::static_text;
  int id = 0;
  std::wstring text;
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT rect;  ///< in the parent's client coordinates; screen coordinates for a dialog
  Window* parent = nullptr;
  HWND owner = nullptr;                           ///< a dialog's owner
  std::vector<std::unique_ptr<Window>> children;  ///< in tab order
  CWnd* object = nullptr;                         ///< the permanent class-library object
  std::unique_ptr<CWnd> temporary;
  HICON icon = nullptr;
  std::map<UINT_PTR, UINT> timers;

  ButtonState button;
  EditState edit;
  ComboState combo;
  ListState list;
  ToolState tips;
  DialogState dialog;

  HWND handle() { return reinterpret_cast<HWND>(this); }
  bool visible() const { return (style & WS_VISIBLE) != 0; }
  bool enabled() const { return (style & WS_DISABLED) == 0; }
  int width() const { return rect.right - rect.left; }
  int height() const { return rect.bottom - rect.top; }
};

/// The live window of a handle; null for null or a destroyed window.
Window* from_handle(HWND hwnd);
inline HWND handle_of(Window* w) { return w ? w->handle() : nullptr; }

/// A new window, visible unless style says otherwise; a child of parent, or
/// a top-level window for a null parent.
Window* create_window(Kind kind, Window* parent, int id, const std::wstring& text, DWORD style, const RECT& rect);
/// WM_DESTROY to the window and its children, then they are gone.
void destroy_window(Window* window);

/// The top-level windows (dialogs) in creation order.
const std::vector<Window*>& top_level();
/// The enabled, visible dialog created last: the one input goes to.
Window* topmost_dialog();
Window* dialog_of(Window* window);           ///< the dialog the window belongs to
Window* find_child(Window* dialog, int id);  ///< searches the whole subtree
bool is_descendant(Window* ancestor, Window* window);

/// Screen position of the window's client origin.
POINT client_origin(Window* window);
RECT screen_rect(Window* window);

const wchar_t* class_name(Kind kind);

}  // namespace brimlo::win
