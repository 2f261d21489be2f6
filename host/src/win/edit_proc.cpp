// edit_proc.cpp - single-line and multi-line edit boxes: typing within the
// length limit, the selection, and the change notifications.
#include <algorithm>
#include <cwctype>

#include "win/messages.h"
#include "win/procs.h"

namespace brimlo::win {

namespace {

// Handles the messages of edit boxes over the window's text and its EditState. Typing and
// EM_REPLACESEL go through replace, deletions through erase; both clamp the selection, alter the
// text, leave a caret and report through changed. The stored selection may lie beyond a text that
// has since become shorter, or be reversed, so it is normalised before it serves as an offset.
// edit_proc returns true for a message it handled, with any answer in result.
void normalise(EditState& e, int length) {
  e.sel_start = std::clamp(e.sel_start, 0, length);
  e.sel_end = std::clamp(e.sel_end, 0, length);
  if (e.sel_start > e.sel_end) std::swap(e.sel_start, e.sel_end);
}

// The modified flag is set before the notifications, so a handler that asks EM_GETMODIFY already
// gets the new state.
void changed(Window* w) {
  w->edit.modified = true;
  notify_command(w, EN_UPDATE);
  notify_command(w, EN_CHANGE);
}

// Replaces the selection; false (with EN_MAXTEXT) when the limit refuses it.
bool replace(Window* w, const std::wstring& text, bool notify_change) {
  EditState& e = w->edit;
  int length = static_cast<int>(w->text.size());
  normalise(e, length);
  // What remains outside the selection counts against the limit. With limit 10, 9 characters and 2
  // of them selected, 7 are kept and 3 fit; a paste of 5 is cut to 3 and EN_MAXTEXT follows the
  // change.
  int kept = length - (e.sel_end - e.sel_start);
  std::wstring inserted = text;
  if (kept + static_cast<int>(inserted.size()) > e.limit) {
    inserted.resize(static_cast<std::size_t>(std::max(0, e.limit - kept)));
    // An insertion cut down to nothing still deletes a selection; it is refused only when there is
    // nothing selected either.
    if (inserted.empty() && e.sel_start == e.sel_end) {
      notify_command(w, EN_MAXTEXT);
      return false;
    }
  }
  w->text.replace(static_cast<std::size_t>(e.sel_start), static_cast<std::size_t>(e.sel_end - e.sel_start), inserted);
  e.sel_start = e.sel_end = e.sel_start + static_cast<int>(inserted.size());
  if (notify_change) changed(w);
  if (inserted.size() < text.size()) notify_command(w, EN_MAXTEXT);
  return true;
}

void erase(Window* w, bool forward) {
  EditState& e = w->edit;
  int length = static_cast<int>(w->text.size());
  normalise(e, length);
  // Without a selection, one character next to the caret is selected first, so both cases share
  // the same deletion. Backspace at the end of "abc" selects 2 to 3 and leaves "ab" with the caret
  // at 2. At the edge of the text nothing changes and nothing is notified.
  if (e.sel_start == e.sel_end) {
    if (forward && e.sel_end < length) {
      ++e.sel_end;
    } else if (!forward && e.sel_start > 0) {
      --e.sel_start;
    } else {
      return;
    }
  }
  w->text.erase(static_cast<std::size_t>(e.sel_start), static_cast<std::size_t>(e.sel_end - e.sel_start));
  e.sel_end = e.sel_start;
  changed(w);
}

}  // namespace

bool edit_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  EditState& e = w->edit;
  int length = static_cast<int>(w->text.size());
  bool readonly = (w->style & ES_READONLY) != 0;
  switch (message) {
    case WM_SETTEXT:
      w->text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
      e.sel_start = e.sel_end = 0;
      // Text set by a program does not count as an edit, so the notifications are sent directly
      // instead of through changed, which would set the flag.
      e.modified = false;
      notify_command(w, EN_UPDATE);
      notify_command(w, EN_CHANGE);
      result = TRUE;
      return true;
    case EM_SETSEL: {
      int start = static_cast<int>(static_cast<INT_PTR>(wparam));
      int end = static_cast<int>(lparam);
      // A negative start drops the selection and leaves the caret at its end.
      if (start < 0) {
        e.sel_start = e.sel_end = std::clamp(e.sel_end, 0, length);
      } else {
        e.sel_start = start;
        e.sel_end = end < 0 ? length : end;
        normalise(e, length);
      }
      return true;
    }
    case EM_GETSEL:
      normalise(e, length);
      if (wparam) *reinterpret_cast<DWORD*>(wparam) = static_cast<DWORD>(e.sel_start);
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = static_cast<DWORD>(e.sel_end);
      // The packed answer holds only 16 bits for each position; the two pointers above receive the
      // full values.
      result = MAKELPARAM(e.sel_start, e.sel_end);
      return true;
    case EM_REPLACESEL:
      replace(w, lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"", true);
      return true;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit, not for an empty box.
      e.limit = wparam ? static_cast<int>(std::min<WPARAM>(wparam, 0x7FFFFFFE)) : 0x7FFFFFFE;
      return true;
    case EM_GETLIMITTEXT:
      result = e.limit;
      return true;
    case EM_SETREADONLY:
      w->style = wparam ? (w->style | ES_READONLY) : (w->style & ~static_cast<DWORD>(ES_READONLY));
      result = TRUE;
      return true;
    case EM_GETMODIFY:
      result = e.modified;
      return true;
    case EM_SETMODIFY:
      e.modified = wparam != 0;
      return true;
    case EM_SCROLLCARET:
      result = TRUE;
      return true;
    case WM_CHAR: {
      wchar_t ch = static_cast<wchar_t>(wparam);
      if (readonly) return true;
      if (ch == VK_BACK) {
        erase(w, false);
      } else if (ch == L'\r' || ch == L'\n') {
        // A line break is inserted as two characters and uses up two of the limit.
        if ((w->style & ES_MULTILINE) && (w->style & ES_WANTRETURN)) replace(w, L"\r\n", true);
      } else if (ch >= L' ' || ch == L'\t') {
        if (ch == L'\t' && !(w->style & ES_MULTILINE)) return true;
        if ((w->style & ES_NUMBER) && !std::iswdigit(ch)) return true;
        replace(w, std::wstring(1, ch), true);
      }
      return true;
    }
    case WM_KEYDOWN:
      normalise(e, length);
      switch (wparam) {
        case VK_DELETE:
          if (!readonly) erase(w, true);
          break;
        case VK_LEFT:
          // A selection collapses to its near edge without a further step: from 2 to 5, Left gives
          // 2 and Right gives 5. A plain caret at 3 moves to 2 or 4.
          e.sel_start = e.sel_end = std::max(0, e.sel_start - (e.sel_start == e.sel_end ? 1 : 0));
          break;
        case VK_RIGHT:
          e.sel_start = e.sel_end = std::min(length, e.sel_end + (e.sel_start == e.sel_end ? 1 : 0));
          break;
        case VK_HOME:
          e.sel_start = e.sel_end = 0;
          break;
        case VK_END:
          e.sel_start = e.sel_end = length;
          break;
      }
      return true;
    case WM_LBUTTONDOWN:
      set_focus(w);
      return true;
    case WM_SETFOCUS:
      notify_command(w, EN_SETFOCUS);
      return true;
    case WM_KILLFOCUS:
      notify_command(w, EN_KILLFOCUS);
      return true;
    case WM_GETDLGCODE:
      result = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
      // Claiming all keys makes is_dialog_message leave Enter, Tab and Escape to the box instead
      // of using them for the dialog.
      if ((w->style & ES_MULTILINE) && (w->style & ES_WANTRETURN)) result |= DLGC_WANTALLKEYS;
      return true;
  }
  return false;
}

}  // namespace brimlo::win
