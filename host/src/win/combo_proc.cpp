// combo_proc.cpp - combo boxes: the item list, the selection, the field of
// an editable box, and the notifications of a person's choice.
#include <algorithm>

#include "support/text.h"
#include "win/input_messages.h"
#include "win/messages.h"
#include "win/procs.h"

namespace brimlo::win {

namespace {

// Answers a combo box's messages from its ComboState and the window's text. Messages such as
// CB_SETCURSEL change both through select and stay silent, while a person's choice goes through
// choose, which notifies the owner when something changed. Typing in an editable box goes through
// type_char, and field_changed then drops the selection and notifies. A handled message returns
// true, with its answer, if it has one, in result; others return false.
bool editable(const Window* w) { return (w->style & 0x3) == CBS_DROPDOWN || (w->style & 0x3) == CBS_SIMPLE; }

bool starts_with_no_case(const std::wstring& text, const std::wstring& prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (text::fold(text[i]) != text::fold(prefix[i])) return false;
  return true;
}

bool equal_no_case(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && starts_with_no_case(a, b);
}

// Searches round the list from the item after start.
int find(const ComboState& c, int start, const std::wstring& text, bool exact) {
  int count = static_cast<int>(c.items.size());
  if (count == 0 || (!exact && text.empty())) return CB_ERR;
  // The item at start is tried last: a start of 2 among five items gives the order 3, 4, 0, 1, 2.
  // A start outside the list begins at item 0.
  int first = start < 0 || start >= count ? 0 : start + 1;
  for (int k = 0; k < count; ++k) {
    int i = (first + k) % count;
    const std::wstring& item = c.items[static_cast<std::size_t>(i)].text;
    if (exact ? equal_no_case(item, text) : starts_with_no_case(item, text)) return i;
  }
  return CB_ERR;
}

int select(Window* w, int index) {
  ComboState& c = w->combo;
  // A bad index, -1 included, clears the selection and the text, so CB_SETCURSEL with -1 empties
  // the box and still answers CB_ERR.
  if (index < 0 || index >= static_cast<int>(c.items.size())) {
    c.selected = -1;
    w->text.clear();
    c.sel_start = c.sel_end = 0;
    return CB_ERR;
  }
  c.selected = index;
  w->text = c.items[static_cast<std::size_t>(index)].text;
  c.sel_start = 0;
  c.sel_end = static_cast<int>(w->text.size());
  return index;
}

// A person's choice of an item: the notifications follow it.
void choose(Window* w, int index) {
  if (index < 0 || index >= static_cast<int>(w->combo.items.size())) return;
  // Worked out before select overwrites both values. The text is compared too, because WM_SETTEXT
  // on an editable box changes it without moving the selection.
  bool changed = w->combo.selected != index || w->text != w->combo.items[static_cast<std::size_t>(index)].text;
  select(w, index);
  if (changed) notify_command(w, CBN_SELCHANGE);
}

void field_changed(Window* w) {
  // The edited text no longer stands for a list item, and the handlers called below must already
  // see that.
  w->combo.selected = -1;
  notify_command(w, CBN_EDITUPDATE);
  notify_command(w, CBN_EDITCHANGE);
}

void type_char(Window* w, wchar_t ch) {
  ComboState& c = w->combo;
  int length = static_cast<int>(w->text.size());
  // The offsets can lie past the end of the text, as CB_RESETCONTENT clears the text without
  // touching them; erase and replace need them in range.
  c.sel_start = std::clamp(c.sel_start, 0, length);
  c.sel_end = std::clamp(c.sel_end, c.sel_start, length);
  if (ch == VK_BACK) {
    if (c.sel_start == c.sel_end) {
      if (c.sel_start == 0) return;
      // Widening the range by one lets the erase below serve both cases: a caret at 3 removes the
      // range 2 to 3.
      --c.sel_start;
    }
    w->text.erase(static_cast<std::size_t>(c.sel_start), static_cast<std::size_t>(c.sel_end - c.sel_start));
  } else {
    // The selected characters are about to be replaced and do not count: with 10 characters, 3
    // selected and a limit of 8, 7 + 1 still fits. A limit of 0 means none.
    int kept = length - (c.sel_end - c.sel_start);
    if (c.limit > 0 && kept + 1 > c.limit) return;
    w->text.replace(static_cast<std::size_t>(c.sel_start), static_cast<std::size_t>(c.sel_end - c.sel_start), 1, ch);
    ++c.sel_start;
  }
  c.sel_end = c.sel_start;
  field_changed(w);
}

}  // namespace

bool combo_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  ComboState& c = w->combo;
  int count = static_cast<int>(c.items.size());
  auto text_arg = [lparam]() { return std::wstring(lparam ? reinterpret_cast<LPCWSTR>(lparam) : L""); };
  auto index_arg = [wparam]() { return static_cast<int>(static_cast<INT_PTR>(wparam)); };
  switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      if (!lparam) {
        result = CB_ERR;
        return true;
      }
      std::wstring text = text_arg();
      int at = count;
      if (message == CB_INSERTSTRING) {
        at = index_arg();
        if (at < 0) at = count;
        if (at > count) {
          result = CB_ERR;
          return true;
        }
      } else if (w->style & CBS_SORT) {
        // Stepping past equal texts puts a new one after them: adding "B" to a, b, c gives
        // position 2.
        at = 0;
        while (at < count && text::folded(c.items[static_cast<std::size_t>(at)].text) <= text::folded(text)) ++at;
      }
      c.items.insert(c.items.begin() + at, ComboItem{text, 0});
      // Keeps the same item selected: with item 2 selected, an insert at 1 makes it 3, and -1
      // stays -1.
      if (c.selected >= at) ++c.selected;
      result = at;
      return true;
    }
    case CB_DELETESTRING: {
      int at = index_arg();
      if (at < 0 || at >= count) {
        result = CB_ERR;
        return true;
      }
      c.items.erase(c.items.begin() + at);
      if (c.selected == at) {
        c.selected = -1;
      } else if (c.selected > at) {
        --c.selected;
      }
      result = count - 1;
      return true;
    }
    case CB_RESETCONTENT:
      c.items.clear();
      c.selected = -1;
      w->text.clear();
      result = CB_OKAY;
      return true;
    case CB_GETCOUNT:
      result = count;
      return true;
    case CB_GETCURSEL:
      result = c.selected;
      return true;
    case CB_SETCURSEL:
      result = select(w, index_arg());
      return true;
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
      int at = index_arg();
      if (at < 0 || at >= count) {
        result = CB_ERR;
        return true;
      }
      const std::wstring& text = c.items[static_cast<std::size_t>(at)].text;
      result = static_cast<LRESULT>(text.size());
      if (message == CB_GETLBTEXT && lparam) {
        // The caller's buffer must hold the text and its terminator, one more than the length in
        // result.
        std::copy(text.begin(), text.end(), reinterpret_cast<LPWSTR>(lparam));
        reinterpret_cast<LPWSTR>(lparam)[text.size()] = L'\0';
      }
      return true;
    }
    case CB_GETITEMDATA:
    case CB_SETITEMDATA: {
      int at = index_arg();
      if (at < 0 || at >= count) {
        result = CB_ERR;
        return true;
      }
      ComboItem& item = c.items[static_cast<std::size_t>(at)];
      if (message == CB_SETITEMDATA) {
        item.data = static_cast<DWORD_PTR>(lparam);
        result = CB_OKAY;
      } else {
        result = static_cast<LRESULT>(item.data);
      }
      return true;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      result = find(c, index_arg(), text_arg(), message == CB_FINDSTRINGEXACT);
      return true;
    case CB_SELECTSTRING: {
      int found = find(c, index_arg(), text_arg(), false);
      result = found == CB_ERR ? CB_ERR : select(w, found);
      return true;
    }
    case CB_LIMITTEXT:
      c.limit = static_cast<int>(wparam);
      result = TRUE;
      return true;
    case CB_GETEDITSEL:
      if (wparam) *reinterpret_cast<DWORD*>(wparam) = static_cast<DWORD>(c.sel_start);
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = static_cast<DWORD>(c.sel_end);
      result = MAKELPARAM(c.sel_start, c.sel_end);
      return true;
    case CB_SETEDITSEL: {
      int length = static_cast<int>(w->text.size());
      // Going through short keeps the sign, so -1 can mean the end: for 5 characters, start 0 and
      // end -1 select 0 to 5.
      int start = static_cast<short>(LOWORD(lparam)), end = static_cast<short>(HIWORD(lparam));
      c.sel_start = start < 0 ? length : std::min(start, length);
      c.sel_end = end < 0 ? length : std::clamp(end, c.sel_start, length);
      result = editable(w) ? TRUE : CB_ERR;
      return true;
    }
    case CB_SHOWDROPDOWN:
      if ((wparam != 0) != c.dropped) {
        c.dropped = wparam != 0;
        notify_command(w, c.dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
      }
      result = TRUE;
      return true;
    case CB_GETDROPPEDSTATE:
      result = c.dropped;
      return true;
    case WM_SETTEXT:
      if (editable(w)) {
        w->text = text_arg();
        c.sel_start = c.sel_end = 0;
        result = TRUE;
      } else {
        // A box without a field accepts only the text of one of its items, ignoring case;
        // otherwise nothing changes.
        int found = find(c, -1, text_arg(), true);
        result = found == CB_ERR ? CB_ERR : (select(w, found), TRUE);
      }
      return true;
    case kComboChoose: {
      int at = index_arg();
      // CBN_DROPDOWN goes first because its handler may fill the list; choose then checks the
      // index against the list as it stands.
      if (!c.dropped) {
        c.dropped = true;
        notify_command(w, CBN_DROPDOWN);
      }
      choose(w, at);
      notify_command(w, CBN_SELENDOK);
      c.dropped = false;
      notify_command(w, CBN_CLOSEUP);
      return true;
    }
    case WM_LBUTTONDOWN:
      set_focus(w);
      return true;
    case WM_CHAR: {
      wchar_t ch = static_cast<wchar_t>(wparam);
      if (editable(w)) {
        if (ch == VK_BACK || ch >= L' ') type_char(w, ch);
      } else if (ch >= L' ') {
        // Searching from the selected item makes a repeated letter step on: in Bar, Baz, Red with
        // Bar selected, b picks Baz and a second b picks Bar again.
        int found = find(c, c.selected, std::wstring(1, ch), false);
        if (found != CB_ERR) choose(w, found);
      }
      return true;
    }
    case WM_KEYDOWN:
      if (wparam == VK_DOWN || wparam == VK_UP) {
        // With nothing selected either arrow picks item 0; at the ends the range test below stops
        // the step without wrapping.
        int next = c.selected < 0 ? 0 : c.selected + (wparam == VK_DOWN ? 1 : -1);
        if (next >= 0 && next < count) choose(w, next);
      } else if (wparam == VK_DELETE && editable(w)) {
        // Without a selection the character after the caret is taken; at the end of the text
        // nothing happens and no notification goes out.
        if (c.sel_start == c.sel_end && c.sel_end < static_cast<int>(w->text.size())) ++c.sel_end;
        if (c.sel_start != c.sel_end) {
          w->text.erase(static_cast<std::size_t>(c.sel_start), static_cast<std::size_t>(c.sel_end - c.sel_start));
          c.sel_end = c.sel_start;
          field_changed(w);
        }
      }
      return true;
    case WM_SETFOCUS:
      notify_command(w, CBN_SETFOCUS);
      return true;
    case WM_KILLFOCUS:
      notify_command(w, CBN_KILLFOCUS);
      return true;
    case WM_GETDLGCODE:
      result = DLGC_WANTCHARS | DLGC_WANTARROWS | (editable(w) ? DLGC_HASSETSEL : 0);
      return true;
  }
  return false;
}

}  // namespace brimlo::win
