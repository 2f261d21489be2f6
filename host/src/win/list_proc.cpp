// list_proc.cpp - list views in report view: columns, items and sub-items,
// states, sorting, scrolling, and what a click or a key does to them.
#include <algorithm>

#include "brimlo/win_display.h"
#include "brimlo/win_gdi.h"
#include "support/text.h"
#include "win/icons.h"
#include "win/list_state.h"
#include "win/messages.h"
#include "win/procs.h"

namespace brimlo::win {

namespace {

// Also called again after notifications, since a handler in the parent may have removed items
// meanwhile.
bool valid(const Window* w, int index) { return index >= 0 && index < static_cast<int>(w->list.items.size()); }

// Rows may hold fewer texts than there are columns, so slots are added on demand: asking for
// column 5 of a row with 3 texts grows it to 6. The reference lasts only until the row's texts are
// next resized.
std::wstring& text_slot(ListItem& item, std::size_t column) {
  if (item.texts.size() <= column) item.texts.resize(column + 1);
  return item.texts[column];
}

// Measures the widest text in the column and adds room around it. With texts of 40 and 70, a
// heading of 90, a scale of 1 and small images 16 wide, column 0 gets 90 + 12 + 16 + 2 = 120. Rows
// without a text for the column do not count. With use_header the column must exist, since its
// heading is read unchecked.
int auto_width(const Window* w, int column, bool use_header) {
  int widest = 0;
  for (const ListItem& item : w->list.items)
    if (static_cast<std::size_t>(column) < item.texts.size())
      widest = std::max(widest, BmTextWidth(item.texts[static_cast<std::size_t>(column)].c_str()));
  if (use_header)
    widest = std::max(widest, BmTextWidth(w->list.columns[static_cast<std::size_t>(column)].text.c_str()));
  int width = widest + BmWinScale(12);
  if (column == 0)
    if (ImageList* images = image_list_of(w->list.images[LVSIL_SMALL])) width += images->cx + BmWinScale(2);
  return width;
}

/// A notification of the list's headings, to the list's parent as the
/// headings send it: from the header window, whose id is 0.
LRESULT header_notify(Window* w, UINT code, int column, HDITEMW* item) {
  // 0 reads as consent in the callers, so the columns of a list without a parent can still be
  // resized.
  if (!w->parent) return 0;
  NMHEADERW nm;
  nm.hdr.hwndFrom = w->list.header;
  nm.hdr.idFrom = 0;
  nm.hdr.code = code;
  nm.iItem = column;
  nm.pitem = item;
  return send(w->parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

/// A column's new width, as its heading changes it: HDN_ITEMCHANGING (the
/// parent may refuse), then HDN_ITEMCHANGED.
bool set_column_width(Window* w, int column, int width) {
  if (column < 0 || column >= static_cast<int>(w->list.columns.size())) return false;
  HDITEMW item;
  item.mask = HDI_WIDTH;
  item.cxy = std::max(0, width);
  if (item.cxy == w->list.columns[static_cast<std::size_t>(column)].width) return true;
  // The parent gets a pointer to item and may edit cxy; the value found there afterwards is the
  // one stored.
  if (header_notify(w, HDN_ITEMCHANGINGW, column, &item)) return false;
  // The handler may have deleted columns, so the index is checked again before it is used.
  if (column >= static_cast<int>(w->list.columns.size())) return false;
  w->list.columns[static_cast<std::size_t>(column)].width = item.cxy;
  header_notify(w, HDN_ITEMCHANGEDW, column, &item);
  return true;
}

/// Follows a divider's drag to x: HDN_TRACK, then the width.
void track_to(Window* w, int x) {
  ListState& l = w->list;
  HDITEMW item;
  item.mask = HDI_WIDTH;
  // Measured from where the drag began, not from the last move, so errors do not add up: a column
  // 80 wide, pressed at x 100, becomes 110 at x 130, and 0 at x 10, where the sum would be -10.
  item.cxy = std::max(0, l.track_width + x - l.track_x);
  if (l.tracking >= static_cast<int>(l.columns.size()) ||
      item.cxy == l.columns[static_cast<std::size_t>(l.tracking)].width)
    return;
  header_notify(w, HDN_TRACKW, l.tracking, &item);
  set_column_width(w, l.tracking, item.cxy);
}

// Keeps the last page full: with 30 items and 10 rows a page, top 25 becomes 20; with 6 items it
// becomes 0. Needed after an item goes or the window changes its height.
void clamp_top(Window* w) {
  int count = static_cast<int>(w->list.items.size());
  w->list.top = std::clamp(w->list.top, 0, std::max(0, count - rows_per_page(w)));
}

// Sets what the item's mask names; for column 0 the parent hears of it.
bool set_item(Window* w, const LVITEMW& in) {
  if (!valid(w, in.iItem) || in.iSubItem < 0) return false;
  ListItem& item = w->list.items[static_cast<std::size_t>(in.iItem)];
  // Sub-items hold text alone: other mask bits are ignored, no notification goes out and the
  // result is true.
  if (in.iSubItem > 0) {
    if (in.mask & LVIF_TEXT) text_slot(item, static_cast<std::size_t>(in.iSubItem)) = in.pszText ? in.pszText : L"";
    return true;
  }
  UINT changed = 0;
  // Copied before the parent is called, so that the text stored is the one compared here even if a
  // handler reuses the caller's buffer.
  std::wstring text = (in.mask & LVIF_TEXT) && in.pszText ? in.pszText : L"";
  if ((in.mask & LVIF_TEXT) && text_slot(item, 0) != text) changed |= LVIF_TEXT;
  if ((in.mask & LVIF_IMAGE) && item.image != in.iImage) changed |= LVIF_IMAGE;
  if ((in.mask & LVIF_PARAM) && item.data != in.lParam) changed |= LVIF_PARAM;
  if (changed) {
    NMLISTVIEW nm;
    nm.iItem = in.iItem;
    nm.uChanged = changed;
    nm.lParam = item.data;
    // A nonzero answer drops the whole call, including a state change asked for in the same mask.
    if (notify(w, nm.hdr, LVN_ITEMCHANGING)) return false;
    if (!valid(w, in.iItem)) return false;
    // Fetched afresh, because inserting or deleting in the handler can move the items and leave
    // the earlier reference dangling.
    ListItem& now = w->list.items[static_cast<std::size_t>(in.iItem)];
    if (changed & LVIF_TEXT) text_slot(now, 0) = text;
    if (changed & LVIF_IMAGE) now.image = in.iImage;
    if (changed & LVIF_PARAM) now.data = in.lParam;
    NMLISTVIEW done;
    done.iItem = in.iItem;
    done.uChanged = changed;
    done.lParam = now.data;
    notify(w, done.hdr, LVN_ITEMCHANGED);
  }
  if (in.mask & LVIF_STATE) return set_item_state(w, in.iItem, in.state, in.stateMask);
  return true;
}

int insert_item(Window* w, const LVITEMW& in) {
  if (in.iSubItem != 0) return -1;
  int count = static_cast<int>(w->list.items.size());
  // An index outside the list is brought into range: 99 in a list of 5 appends at 5, and a
  // negative one inserts at 0.
  int at = std::clamp(in.iItem, 0, count);
  ListItem item;
  item.texts.resize(std::max<std::size_t>(1, w->list.columns.size()));
  if ((in.mask & LVIF_TEXT) && in.pszText) item.texts[0] = in.pszText;
  if (in.mask & LVIF_IMAGE) item.image = in.iImage;
  if (in.mask & LVIF_PARAM) item.data = in.lParam;
  if (in.mask & LVIF_STATE) item.state = in.state & in.stateMask & (LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT);
  w->list.items.insert(w->list.items.begin() + at, item);
  // The mark follows its item: mark 4 becomes 5 when a row goes in at 2. A mark of -1 stays, as no
  // position is below 0.
  if (w->list.mark >= at) ++w->list.mark;
  NMLISTVIEW nm;
  nm.iItem = at;
  nm.lParam = item.data;
  notify(w, nm.hdr, LVN_INSERTITEM);
  return at;
}

bool delete_item(Window* w, int index) {
  if (!valid(w, index)) return false;
  NMLISTVIEW nm;
  nm.iItem = index;
  nm.lParam = w->list.items[static_cast<std::size_t>(index)].data;
  // Sent while the item still exists, so the parent can use the index and lParam to release what
  // it attached. The answer is not consulted.
  notify(w, nm.hdr, LVN_DELETEITEM);
  if (!valid(w, index)) return false;
  w->list.items.erase(w->list.items.begin() + index);
  if (w->list.mark == index) {
    w->list.mark = -1;
  } else if (w->list.mark > index) {
    --w->list.mark;
  }
  clamp_top(w);
  return true;
}

int next_item(const Window* w, int start, UINT flags) {
  int count = static_cast<int>(w->list.items.size());
  // Without a state flag wanted is 0 and every item matches, so the plain neighbour is returned;
  // with both flags an item must have both states.
  UINT wanted = ((flags & LVNI_SELECTED) ? LVIS_SELECTED : 0) | ((flags & LVNI_FOCUSED) ? LVIS_FOCUSED : 0);
  int step = (flags & LVNI_ABOVE) ? -1 : 1;
  // The start itself is never examined: 3 leads on to 4, or to 2 with LVNI_ABOVE. A negative start
  // means the whole list from the top when going down, and finds nothing when going up.
  int i = start < 0 ? (step > 0 ? 0 : -1) : start + step;
  for (; i >= 0 && i < count; i += step)
    if ((w->list.items[static_cast<std::size_t>(i)].state & wanted) == wanted) return i;
  return -1;
}

int find_item(const Window* w, int start, const LVFINDINFOW& info) {
  int count = static_cast<int>(w->list.items.size());
  for (int i = start < 0 ? 0 : start + 1; i < count; ++i) {
    const ListItem& item = w->list.items[static_cast<std::size_t>(i)];
    // LVFI_PARAM takes precedence over the text flags. A text search compares only the first
    // column, and neither kind wraps round to the start.
    if (info.flags & LVFI_PARAM) {
      if (item.data == info.lParam) return i;
    } else if ((info.flags & (LVFI_STRING | LVFI_PARTIAL)) && info.psz) {
      std::wstring a = text::folded(item.texts.empty() ? L"" : item.texts[0]), b = text::folded(info.psz);
      if ((info.flags & LVFI_PARTIAL) ? a.rfind(b, 0) == 0 : a == b) return i;
    }
  }
  return -1;
}

void sort_items(Window* w, PFNLVCOMPARE compare, LPARAM data) {
  if (!compare) return;
  // Whole items move, taking their texts and states with them, and equal ones keep their order.
  // The callback must rank consistently, since std::stable_sort has undefined behaviour without a
  // strict weak ordering.
  std::stable_sort(w->list.items.begin(), w->list.items.end(),
                   [&](const ListItem& a, const ListItem& b) { return compare(a.data, b.data, data) < 0; });
}

NMITEMACTIVATE click_note(const Window* w, int index, POINT point, unsigned keys) {
  NMITEMACTIVATE nm;
  nm.iItem = index;
  nm.ptAction = point;
  nm.uKeyFlags = ((keys & MK_CONTROL) ? LVKF_CONTROL : 0) | ((keys & MK_SHIFT) ? LVKF_SHIFT : 0);
  if (valid(w, index)) nm.lParam = w->list.items[static_cast<std::size_t>(index)].data;
  return nm;
}

void left_down(Window* w, POINT p, unsigned keys) {
  if (focus() != w) set_focus(w);
  if (!from_handle(w->handle())) return;
  // Tried before the headings, so that pressing a divider starts a drag instead of a column click.
  // The tracking field is set only once the parent agrees; while it is negative, mouse moves do
  // nothing.
  if (int column = divider_at(w, p); column >= 0) {
    // A drag of the divider begins unless the parent refuses it.
    HDITEMW item;
    item.mask = HDI_WIDTH;
    item.cxy = w->list.columns[static_cast<std::size_t>(column)].width;
    if (header_notify(w, HDN_BEGINTRACKW, column, &item)) return;
    w->list.tracking = column;
    w->list.track_x = p.x;
    w->list.track_width = item.cxy;
    return;
  }
  if (int column = heading_at(w, p); column >= 0) {
    if (!(w->style & LVS_NOSORTHEADER)) {
      NMLISTVIEW nm;
      nm.iItem = -1;
      nm.iSubItem = column;
      notify(w, nm.hdr, LVN_COLUMNCLICK);
    }
    return;
  }
  int index = item_at(w, p);
  bool ctrl = keys & MK_CONTROL, shift = keys & MK_SHIFT;
  if (index < 0) {
    if (!ctrl && !shift) deselect_all(w);
    return;
  }
  // In a single-selection list the modifiers are ignored, and a row already selected only gets the
  // focus.
  if (w->style & LVS_SINGLESEL) {
    if (!(w->list.items[static_cast<std::size_t>(index)].state & LVIS_SELECTED))
      select_only(w, index);
    else
      set_item_state(w, index, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (ctrl && shift) {
    select_range(w, index, true);
  } else if (ctrl) {
    w->list.mark = index;
    UINT selected = w->list.items[static_cast<std::size_t>(index)].state & LVIS_SELECTED;
    // Both bits are in the mask, so the focus is set either way and the selection flips: with
    // focused 1 and selected 2, an unselected row gets 3 and a selected one gets 1.
    set_item_state(w, index, LVIS_FOCUSED | (selected ^ LVIS_SELECTED), LVIS_FOCUSED | LVIS_SELECTED);
  } else if (shift) {
    select_range(w, index, false);
  } else {
    select_only(w, index);
  }
}

void key_down(Window* w, WPARAM key, unsigned keys) {
  NMLVKEYDOWN kd;
  kd.wVKey = static_cast<WORD>(key);
  // The parent hears of the key first, even in an empty list, and may delete items in answer; the
  // count and the focused item are therefore read only afterwards.
  notify(w, kd.hdr, LVN_KEYDOWN);
  int count = static_cast<int>(w->list.items.size());
  if (count == 0) return;
  int current = focused_item(w);
  int next = -1;
  switch (key) {
    case VK_DOWN:
      next = current < 0 ? 0 : std::min(count - 1, current + 1);
      break;
    case VK_UP:
      next = current < 0 ? 0 : std::max(0, current - 1);
      break;
    case VK_HOME:
      next = 0;
      break;
    case VK_END:
      next = count - 1;
      break;
    case VK_NEXT:
      next = current < 0 ? 0 : std::min(count - 1, current + rows_per_page(w));
      break;
    case VK_PRIOR:
      next = current < 0 ? 0 : std::max(0, current - rows_per_page(w));
      break;
    case VK_SPACE:
      // Ctrl+Space flips the focused row's selection; Space alone, or in a single-selection list,
      // only sets it.
      if (current >= 0 && (keys & MK_CONTROL) && !(w->style & LVS_SINGLESEL)) {
        UINT selected = w->list.items[static_cast<std::size_t>(current)].state & LVIS_SELECTED;
        set_item_state(w, current, selected ^ LVIS_SELECTED, LVIS_SELECTED);
      } else if (current >= 0) {
        set_item_state(w, current, LVIS_SELECTED, LVIS_SELECTED);
      }
      return;
    default:
      return;
  }
  // Without modifiers the selection moves with the focus, Shift selects a range, and Ctrl alone
  // moves just the focus, so that Ctrl+Space can then pick separate rows.
  if ((w->style & LVS_SINGLESEL) || !(keys & (MK_SHIFT | MK_CONTROL))) {
    select_only(w, next);
  } else if (keys & MK_SHIFT) {
    select_range(w, next, false);
  } else {
    set_item_state(w, next, LVIS_FOCUSED, LVIS_FOCUSED);
  }
  ensure_visible(w, next, false);
}

// Typing a letter selects the next item whose text begins with it.
void char_typed(Window* w, wchar_t ch) {
  int count = static_cast<int>(w->list.items.size());
  if (count == 0 || ch < L' ') return;
  int start = focused_item(w);
  for (int k = 1; k <= count; ++k) {
    // Starts after the focused item, wraps round and tries that item last: in 5 items with the
    // focus on 3 the order is 4, 0, 1, 2, 3. Repeating a letter thus steps through the matches.
    // With a start of -1 the order begins at 0.
    int i = (start + k + count) % count;
    const ListItem& item = w->list.items[static_cast<std::size_t>(i)];
    if (!item.texts.empty() && !item.texts[0].empty() && text::fold(item.texts[0][0]) == text::fold(ch)) {
      select_only(w, i);
      return;
    }
  }
}

}  // namespace

// Returns true for each message it has a case for, with the answer in result. Where a request is
// rejected early, result keeps the value the caller gave it, so the caller must set it beforehand.
// Messages without a case return false and are left to the caller.
bool list_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  ListState& l = w->list;
  int index = static_cast<int>(static_cast<INT_PTR>(wparam));
  switch (message) {
    case LVM_INSERTCOLUMNW: {
      auto* col = reinterpret_cast<const LVCOLUMNW*>(lparam);
      if (!col) {
        result = -1;
        return true;
      }
      int at = std::clamp(index, 0, static_cast<int>(l.columns.size()));
      ListColumn c;
      if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
      if (col->mask & LVCF_FMT) c.format = col->fmt;
      c.width = (col->mask & LVCF_WIDTH) ? std::max(0, col->cx) : BmTextWidth(c.text.c_str()) + BmWinScale(12);
      l.columns.insert(l.columns.begin() + at, c);
      // An empty text goes into each row at the same place, so that the texts stay under their
      // headings: a, b with a column inserted at 1 becomes a, empty, b. Rows too short to reach
      // that place need nothing, since a missing text reads as empty.
      for (ListItem& item : l.items)
        if (static_cast<std::size_t>(at) <= item.texts.size()) item.texts.insert(item.texts.begin() + at, L"");
      result = at;
      return true;
    }
    case LVM_DELETECOLUMN:
      if (index < 0 || index >= static_cast<int>(l.columns.size())) return true;
      l.columns.erase(l.columns.begin() + index);
      for (ListItem& item : l.items)
        if (static_cast<std::size_t>(index) < item.texts.size()) item.texts.erase(item.texts.begin() + index);
      result = TRUE;
      return true;
    case LVM_GETCOLUMNW:
    case LVM_SETCOLUMNW: {
      auto* col = reinterpret_cast<LVCOLUMNW*>(lparam);
      if (!col || index < 0 || index >= static_cast<int>(l.columns.size())) return true;
      ListColumn& c = l.columns[static_cast<std::size_t>(index)];
      if (message == LVM_GETCOLUMNW) {
        if (col->mask & LVCF_TEXT) copy_text(c.text, col->pszText, col->cchTextMax);
        if (col->mask & LVCF_WIDTH) col->cx = c.width;
        if (col->mask & LVCF_FMT) col->fmt = c.format;
        if (col->mask & LVCF_SUBITEM) col->iSubItem = index;
      } else {
        if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
        if (col->mask & LVCF_WIDTH) c.width = std::max(0, col->cx);
        if (col->mask & LVCF_FMT) c.format = col->fmt;
      }
      result = TRUE;
      return true;
    }
    case LVM_GETCOLUMNWIDTH:
      result = index >= 0 && index < static_cast<int>(l.columns.size())
                   ? l.columns[static_cast<std::size_t>(index)].width
                   : 0;
      return true;
    case LVM_SETCOLUMNWIDTH: {
      if (index < 0 || index >= static_cast<int>(l.columns.size())) return true;
      // Set by the program: no heading notifications, which only a person's drags and double-clicks send.
      int cx = static_cast<short>(LOWORD(lparam));
      // LVSCW_AUTOSIZE measures the items' texts only, LVSCW_AUTOSIZE_USEHEADER the heading as
      // well; other negative widths become 0.
      l.columns[static_cast<std::size_t>(index)].width = cx == LVSCW_AUTOSIZE             ? auto_width(w, index, false)
                                                         : cx == LVSCW_AUTOSIZE_USEHEADER ? auto_width(w, index, true)
                                                                                          : std::max(0, cx);
      result = TRUE;
      return true;
    }
    case LVM_GETHEADER:
      result = reinterpret_cast<LRESULT>(l.header);
      return true;
    case LVM_INSERTITEMW:
      result = lparam ? insert_item(w, *reinterpret_cast<const LVITEMW*>(lparam)) : -1;
      return true;
    case LVM_DELETEITEM:
      result = delete_item(w, index);
      return true;
    case LVM_DELETEALLITEMS: {
      NMLISTVIEW nm;
      nm.iItem = -1;
      // A nonzero answer to LVN_DELETEALLITEMS spares the parent an LVN_DELETEITEM for each row.
      bool quiet = notify(w, nm.hdr, LVN_DELETEALLITEMS) != 0;
      // Removes from the end, so no remaining index shifts. delete_item fails when a handler has
      // already removed the row, and the loop then stops.
      while (!l.items.empty()) {
        if (quiet) {
          l.items.pop_back();
        } else if (!delete_item(w, static_cast<int>(l.items.size()) - 1)) {
          break;
        }
      }
      l.mark = -1;
      l.top = 0;
      result = TRUE;
      return true;
    }
    case LVM_GETITEMCOUNT:
      result = static_cast<LRESULT>(l.items.size());
      return true;
    case LVM_GETITEMW: {
      auto* item = reinterpret_cast<LVITEMW*>(lparam);
      if (!item || !valid(w, item->iItem)) return true;
      const ListItem& it = l.items[static_cast<std::size_t>(item->iItem)];
      if (item->mask & LVIF_TEXT) {
        // A negative sub-item counts as column 0, and a column the row has no text for yields an
        // empty string.
        std::size_t column = static_cast<std::size_t>(std::max(0, item->iSubItem));
        copy_text(column < it.texts.size() ? it.texts[column] : L"", item->pszText, item->cchTextMax);
      }
      if (item->mask & LVIF_IMAGE) item->iImage = it.image;
      if (item->mask & LVIF_PARAM) item->lParam = it.data;
      if (item->mask & LVIF_STATE) item->state = it.state & item->stateMask;
      result = TRUE;
      return true;
    }
    case LVM_SETITEMW:
      result = lparam && set_item(w, *reinterpret_cast<const LVITEMW*>(lparam));
      return true;
    case LVM_GETITEMTEXTW: {
      auto* item = reinterpret_cast<LVITEMW*>(lparam);
      if (!item || !valid(w, index)) return true;
      const ListItem& it = l.items[static_cast<std::size_t>(index)];
      std::size_t column = static_cast<std::size_t>(std::max(0, item->iSubItem));
      result = copy_text(column < it.texts.size() ? it.texts[column] : L"", item->pszText, item->cchTextMax);
      return true;
    }
    case LVM_SETITEMTEXTW: {
      auto* item = reinterpret_cast<const LVITEMW*>(lparam);
      if (!item) return true;
      LVITEMW set = *item;
      set.iItem = index;
      set.mask = LVIF_TEXT;
      result = set_item(w, set);
      return true;
    }
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<const LVITEMW*>(lparam);
      if (!item) return true;
      if (index == -1) {
        // Every item: each notifies on its own; focusing all, or selecting all of a single-selection list, is refused.
        UINT set = item->state & item->stateMask;
        if ((set & LVIS_FOCUSED) || ((set & LVIS_SELECTED) && (w->style & LVS_SINGLESEL))) return true;
        for (int i = 0; i < static_cast<int>(l.items.size()); ++i) set_item_state(w, i, item->state, item->stateMask);
        result = TRUE;
      } else {
        result = set_item_state(w, index, item->state, item->stateMask);
      }
      return true;
    }
    case LVM_GETITEMSTATE:
      result = valid(w, index) ? (l.items[static_cast<std::size_t>(index)].state & static_cast<UINT>(lparam)) : 0;
      return true;
    case LVM_GETNEXTITEM:
      result = next_item(w, index, static_cast<UINT>(LOWORD(lparam)) | (static_cast<UINT>(lparam) & 0xFF00));
      return true;
    case LVM_GETSELECTEDCOUNT:
      result = std::count_if(l.items.begin(), l.items.end(), [](const ListItem& i) { return i.state & LVIS_SELECTED; });
      return true;
    case LVM_GETSELECTIONMARK:
      result = l.mark;
      return true;
    case LVM_SETSELECTIONMARK:
      result = l.mark;
      l.mark = static_cast<int>(lparam);
      return true;
    case LVM_FINDITEMW:
      result = lparam ? find_item(w, index, *reinterpret_cast<const LVFINDINFOW*>(lparam)) : -1;
      return true;
    case LVM_HITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lparam);
      if (!info) return true;
      info->iItem = item_at(w, info->pt);
      info->flags = info->iItem < 0 ? LVHT_NOWHERE : LVHT_ONITEMLABEL;
      result = info->iItem;
      return true;
    }
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lparam);
      if (!rect || !valid(w, index)) return true;
      *rect = item_rect(w, index);
      result = TRUE;
      return true;
    }
    case LVM_ENSUREVISIBLE:
      ensure_visible(w, index, lparam != 0);
      result = valid(w, index);
      return true;
    case LVM_GETTOPINDEX:
      result = l.top;
      return true;
    case LVM_GETCOUNTPERPAGE:
      result = rows_per_page(w);
      return true;
    case LVM_SORTITEMS:
      sort_items(w, reinterpret_cast<PFNLVCOMPARE>(lparam), static_cast<LPARAM>(wparam));
      result = TRUE;
      return true;
    case LVM_GETSTRINGWIDTHW:
      result = lparam ? BmTextWidth(reinterpret_cast<LPCWSTR>(lparam)) : 0;
      return true;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      // A zero mask means every bit. With extended 0x21, mask 0x20 and new value 0, only 0x20 is
      // cleared and 0x01 remains.
      DWORD mask = wparam ? static_cast<DWORD>(wparam) : 0xFFFFFFFFu;
      result = l.extended;
      l.extended = (l.extended & ~mask) | (static_cast<DWORD>(lparam) & mask);
      return true;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      result = l.extended;
      return true;
    case LVM_SETIMAGELIST:
    case LVM_GETIMAGELIST:
      // Bounds the index into images; WPARAM is unsigned, so a negative type is rejected too.
      // Setting and getting both return the handle held on entry.
      if (wparam > LVSIL_STATE) return true;
      result = reinterpret_cast<LRESULT>(l.images[wparam]);
      if (message == LVM_SETIMAGELIST) l.images[wparam] = reinterpret_cast<HIMAGELIST__*>(lparam);
      return true;
    case WM_LBUTTONDOWN:
      l.left_down = true;
      left_down(w, CPoint(lparam), static_cast<unsigned>(wparam));
      return true;
    case WM_MOUSEMOVE:
      if (l.tracking >= 0) track_to(w, CPoint(lparam).x);
      return true;
    case WM_LBUTTONUP: {
      if (l.tracking >= 0) {
        track_to(w, CPoint(lparam).x);
        HDITEMW item;
        item.mask = HDI_WIDTH;
        int column = l.tracking;
        // The drag is over before HDN_ENDTRACK goes out, so mouse moves that arrive while the
        // parent handles it no longer resize the column.
        l.tracking = -1;
        l.left_down = false;
        if (column < static_cast<int>(l.columns.size())) item.cxy = l.columns[static_cast<std::size_t>(column)].width;
        header_notify(w, HDN_ENDTRACKW, column, &item);
        return true;
      }
      // Only the release of a press is a click (not the one after a double-click).
      if (!l.left_down) return true;
      l.left_down = false;
      POINT p = CPoint(lparam);
      // The heading row belongs to the headings, not to the items.
      if (p.y >= 0 && p.y < header_height(w)) return true;
      NMITEMACTIVATE nm = click_note(w, item_at(w, p), p, static_cast<unsigned>(wparam));
      notify(w, nm.hdr, NM_CLICK);
      return true;
    }
    case WM_LBUTTONDBLCLK: {
      POINT p = CPoint(lparam);
      if (int column = divider_at(w, p); column >= 0) {
        // The column fits its widest text, the heading's too.
        int fit = l.display_fit;
        // A positive display_fit replaces the measured width for one double-click. It is cleared
        // before the parent is called, so the value taken here is used once.
        l.display_fit = 0;
        header_notify(w, HDN_DIVIDERDBLCLICKW, column, nullptr);
        if (column < static_cast<int>(l.columns.size()))
          set_column_width(w, column, fit > 0 ? fit : auto_width(w, column, true));
        return true;
      }
      if (p.y >= 0 && p.y < header_height(w)) return true;
      int item = item_at(w, p);
      NMITEMACTIVATE nm = click_note(w, item, p, static_cast<unsigned>(wparam));
      notify(w, nm.hdr, NM_DBLCLK);
      if (item >= 0) {
        // Built anew, because the NM_DBLCLK handler may have changed the items and with them the
        // lParam.
        NMITEMACTIVATE activate = click_note(w, item, p, static_cast<unsigned>(wparam));
        notify(w, activate.hdr, LVN_ITEMACTIVATE);
      }
      return true;
    }
    case WM_RBUTTONDOWN: {
      if (focus() != w) set_focus(w);
      if (!from_handle(w->handle())) return true;
      int item = item_at(w, CPoint(lparam));
      if (item >= 0) {
        set_item_state(w, item, LVIS_FOCUSED, LVIS_FOCUSED);
        // A right press on a selected row keeps the whole selection, so that a menu can act on all
        // of it; another row becomes the only selection.
        if (!(l.items[static_cast<std::size_t>(item)].state & LVIS_SELECTED)) select_only(w, item);
      } else {
        deselect_all(w);
      }
      return true;
    }
    case WM_RBUTTONUP: {
      POINT p = CPoint(lparam);
      NMITEMACTIVATE nm = click_note(w, item_at(w, p), p, static_cast<unsigned>(wparam));
      notify(w, nm.hdr, NM_RCLICK);
      // WM_CONTEXTMENU wants screen coordinates: with the client area at 200, 100 a click at 15,
      // 40 is sent as 215, 140.
      POINT screen = client_origin(w);
      send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->handle()), MAKELPARAM(screen.x + p.x, screen.y + p.y));
      return true;
    }
    case WM_KEYDOWN:
      key_down(w, wparam, key_state());
      return true;
    case WM_CHAR:
      char_typed(w, static_cast<wchar_t>(wparam));
      return true;
    case WM_SETFOCUS: {
      NMHDR nm;
      notify(w, nm, NM_SETFOCUS);
      return true;
    }
    case WM_KILLFOCUS: {
      NMHDR nm;
      notify(w, nm, NM_KILLFOCUS);
      return true;
    }
    case WM_SIZE:
      clamp_top(w);
      return true;
    case WM_GETDLGCODE:
      // In a dialog, arrows and characters would otherwise go to the dialog's own navigation and
      // not reach key_down and char_typed.
      result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return true;
  }
  return false;
}

}  // namespace brimlo::win
