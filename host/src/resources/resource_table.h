// resource_table.h - the resources of one library: string table, dialog
// templates, menus and icons, each looked up by its number.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace brimlo::res {

enum class ControlKind { button, defbutton, checkbox, edit, combobox, listview, static_text, groupbox };

/// Style words of a control. Which kinds take which words is the parser's
/// business; the window system only reads the bits.
enum class ControlStyle : std::uint32_t {
  disabled = 1u << 0,
  hidden = 1u << 1,
  group = 1u << 2,  ///< starts a group for arrow-key navigation
  notabstop = 1u << 3,
  readonly = 1u << 4,  ///< edit
  password = 1u << 5,
  multiline = 1u << 6,
  number = 1u << 7,
  dropdown = 1u << 8,      ///< combobox: editable field with a list
  dropdownlist = 1u << 9,  ///< combobox: choice from the list only
  sort = 1u << 10,
  report = 1u << 11,  ///< listview: rows and columns
  single = 1u << 12,  ///< listview: one selected item at most
  multiple = 1u << 13,
  showselalways = 1u << 14,
  sortheader = 1u << 15,  ///< listview: clicking a column heading notifies the dialog
  noheader = 1u << 16,
  left = 1u << 17,  ///< static: text alignment
  center = 1u << 18,
  right = 1u << 19,
};

enum class DialogStyle : std::uint32_t {
  modal = 1u << 0,
  resizable = 1u << 1,
  center = 1u << 2,       ///< centred over its owner
  contexthelp = 1u << 3,  ///< a help button in the caption
};

struct ControlTemplate {
  ControlKind kind = ControlKind::static_text;
  int id = -1;  ///< -1 for a control without a number (labels, frames)
  std::wstring text;
  int x = 0, y = 0, cx = 0, cy = 0;  ///< dialog units; a combobox's cy is the height with its list open
  std::uint32_t styles = 0;          ///< ControlStyle bits
  bool has(ControlStyle style) const { return (styles & static_cast<std::uint32_t>(style)) != 0; }
};

struct DialogTemplate {
  unsigned id = 0;
  std::wstring caption;
  int x = 0, y = 0, cx = 0, cy = 0;       ///< dialog units
  std::uint32_t styles = 0;               ///< DialogStyle bits
  std::wstring font_name;                 ///< empty: the system's dialog font
  int font_size = 0;                      ///< points; 0 with an empty font_name
  std::vector<ControlTemplate> controls;  ///< in tab order
  bool has(DialogStyle style) const { return (styles & static_cast<std::uint32_t>(style)) != 0; }
  const ControlTemplate* find_control(int control_id) const;
};

enum class MenuItemKind { command, separator, popup };

struct MenuItem {
  MenuItemKind kind = MenuItemKind::command;
  std::wstring text;               ///< '&' marks the access key; empty for a separator
  unsigned command = 0;            ///< only for a command
  std::vector<MenuItem> children;  ///< only for a popup
};

struct Menu {
  unsigned id = 0;
  std::vector<MenuItem> items;  ///< a context menu is the first popup
};

struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width * height pixels of 4 bytes, rows from the top
};

struct Icon {
  unsigned id = 0;
  std::vector<IconImage> images;  ///< one per size
};

class ResourceTable {
 public:
  /// Adding replaces an entry of the same number.
  void add_string(unsigned id, std::wstring text);
  void add_dialog(DialogTemplate dialog);
  void add_menu(Menu menu);
  void add_icon(Icon icon);

  /// Null when the library has no such entry.
  const std::wstring* find_string(unsigned id) const;
  const DialogTemplate* find_dialog(unsigned id) const;
  const Menu* find_menu(unsigned id) const;
  const Icon* find_icon(unsigned id) const;

 private:
  std::map<unsigned, std::wstring> strings_;
  std::map<unsigned, DialogTemplate> dialogs_;
  std::map<unsigned, Menu> menus_;
  std::map<unsigned, Icon> icons_;
};

}  // namespace brimlo::res
