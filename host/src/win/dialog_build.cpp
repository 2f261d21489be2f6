// dialog_build.cpp - a dialog's window and controls from its template, with
// dialog units turned into pixels at the display scale.
#include <cmath>

#include "brimlo/win_display.h"
#include "brimlo/win_gdi.h"
#include "win/dialog_manager.h"

namespace brimlo::win {

namespace {

using res::ControlKind;
using res::ControlStyle;

// Builds a dialog window and its controls from a resource template. create_dialog places the
// popup, attaches the object, sends WM_CREATE and WM_SIZE, and then creates the children in
// template order, which is also the order next_tab_stop walks. control_style turns each control's
// template flags into window style bits, and place turns its dialog units into pixels through
// dlu_x and dlu_y. Rounding takes halves away from zero, so 1.5 becomes 2 and -1.5 becomes -2.
int round_half_away(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// Returns the style bits and reports the window kind through the reference. Group boxes and static
// text clear tabstop, so they never get WS_TABSTOP; the other kinds get it unless the template
// says notabstop.
DWORD control_style(const res::ControlTemplate& c, Kind& kind) {
  DWORD style = WS_CHILD;
  bool tabstop = true;
  switch (c.kind) {
    case ControlKind::button:
      kind = Kind::button;
      break;
    case ControlKind::defbutton:
      kind = Kind::button;
      style |= BS_DEFPUSHBUTTON;
      break;
    case ControlKind::checkbox:
      kind = Kind::checkbox;
      style |= BS_AUTOCHECKBOX;
      break;
    case ControlKind::groupbox:
      kind = Kind::groupbox;
      style |= BS_GROUPBOX;
      tabstop = false;
      break;
    case ControlKind::edit:
      kind = Kind::edit;
      style |= ES_AUTOHSCROLL | WS_BORDER;
      if (c.has(ControlStyle::readonly)) style |= ES_READONLY;
      if (c.has(ControlStyle::password)) style |= ES_PASSWORD;
      if (c.has(ControlStyle::multiline)) style |= ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL;
      if (c.has(ControlStyle::number)) style |= ES_NUMBER;
      break;
    case ControlKind::combobox:
      kind = Kind::combobox;
      style |= c.has(ControlStyle::dropdownlist) ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
      style |= CBS_AUTOHSCROLL | CBS_HASSTRINGS | WS_VSCROLL;
      if (c.has(ControlStyle::sort)) style |= CBS_SORT;
      break;
    case ControlKind::listview:
      kind = Kind::listview;
      style |= LVS_REPORT | WS_BORDER;
      if (c.has(ControlStyle::single)) style |= LVS_SINGLESEL;
      if (c.has(ControlStyle::showselalways)) style |= LVS_SHOWSELALWAYS;
      // The sense is inverted here: the template asks for a sorting header, while the window style
      // asks for none.
      if (!c.has(ControlStyle::sortheader)) style |= LVS_NOSORTHEADER;
      if (c.has(ControlStyle::noheader)) style |= LVS_NOCOLUMNHEADER;
      break;
    case ControlKind::static_text:
      kind = Kind::static_text;
      style |= c.has(ControlStyle::center) ? SS_CENTER : c.has(ControlStyle::right) ? SS_RIGHT : SS_LEFT;
      tabstop = false;
      break;
  }
  if (tabstop && !c.has(ControlStyle::notabstop)) style |= WS_TABSTOP;
  if (c.has(ControlStyle::group)) style |= WS_GROUP;
  if (c.has(ControlStyle::disabled)) style |= WS_DISABLED;
  if (!c.has(ControlStyle::hidden)) style |= WS_VISIBLE;
  return style;
}

RECT place(int x, int y, int cx, int cy) {
  // Position and size are rounded separately, so equal template sizes give equal pixel sizes
  // wherever the control stands. At scale 1, x 1 and cx 1 give left 2 and right 2 + 2 = 4,
  // although dlu_x(2) is 3.
  return RECT{dlu_x(x), dlu_y(y), dlu_x(x) + dlu_x(cx), dlu_y(y) + dlu_y(cy)};
}

}  // namespace

// Four horizontal units make 6 pixels at scale 1: 50 units are 75 pixels, and at scale 1.5 they
// are 112.5, rounded to 113.
int dlu_x(int units) { return round_half_away(units * 6.0 * BmWinDisplayScale() / 4.0); }
int dlu_y(int units) { return round_half_away(units * 13.0 * BmWinDisplayScale() / 8.0); }

Window* create_dialog(const res::DialogTemplate& t, Window* owner, CWnd* object) {
  int width = dlu_x(t.cx), height = dlu_y(t.cy);
  RECT rect;
  if (t.has(res::DialogStyle::center) || !owner) {
    RECT area = owner ? screen_rect(owner) : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // A width of 300 in an area from 100 to 900 gives 100 + (800 - 300) / 2 = 350.
    rect.left = area.left + (area.right - area.left - width) / 2;
    rect.top = area.top + (area.bottom - area.top - height) / 2;
  } else {
    POINT origin = client_origin(owner);
    rect.left = origin.x + dlu_x(t.x);
    rect.top = origin.y + dlu_y(t.y);
  }
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  if (t.has(res::DialogStyle::resizable)) style |= WS_THICKFRAME;
  Window* dialog = create_window(Kind::dialog, nullptr, 0, t.caption, style, rect);
  if (t.has(res::DialogStyle::contexthelp)) dialog->ex_style |= WS_EX_CONTEXTHELP;
  dialog->owner = handle_of(owner);
  dialog->dialog.modal = true;
  dialog->dialog.template_id = t.id;
  // The object is attached before WM_CREATE goes out, so its handlers already find a valid m_hWnd.
  if (object) {
    dialog->object = object;
    object->m_hWnd = dialog->handle();
  }
  CREATESTRUCTW create;
  create.hwndParent = handle_of(owner);
  create.cx = width;
  create.cy = height;
  create.x = rect.left;
  create.y = rect.top;
  create.style = static_cast<LONG>(style);
  create.lpszName = dialog->text.c_str();
  create.lpszClass = class_name(Kind::dialog);
  // A handler refuses creation with -1; the null returned here makes DoModal return -1.
  if (send(dialog, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    destroy_window(dialog);
    return nullptr;
  }
  send(dialog, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));

  bool has_default = false;
  for (const res::ControlTemplate& c : t.controls) {
    Kind kind = Kind::static_text;
    DWORD control = control_style(c, kind);
    RECT r = place(c.x, c.y, c.cx, c.cy);
    // The template height of a combo box covers its dropped list, so the closed box gets one text
    // line plus a margin instead: 13 + 8 = 21 pixels at scale 1.
    if (kind == Kind::combobox) r.bottom = r.top + BmTextHeight() + BmWinScale(8);
    Window* w = create_window(kind, dialog, c.id, c.text, control, r);
    // The kind is tested first because the same low bit has other meanings in other controls'
    // styles. The first default button in the template wins.
    if (kind == Kind::button && (control & BS_DEFPUSHBUTTON) && !has_default) {
      dialog->dialog.default_id = c.id;
      has_default = true;
    }
    if (kind == Kind::listview && !(control & LVS_NOCOLUMNHEADER))
      w->list.header =
          create_window(Kind::header, w, 0, L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, w->width(), BmWinScale(20)})
              ->handle();
    if (kind == Kind::combobox) {
      w->combo.limit = 0;
      w->text.clear();
    }
    send(w, WM_CREATE);
  }
  return dialog;
}

}  // namespace brimlo::win
