// list_state.cpp - selection and focus of list-view items and their notifications.
#include "win/list_state.h"

#include <algorithm>

#include "brimlo/win_display.h"
#include "brimlo/win_gdi.h"
#include "win/messages.h"

namespace brimlo::win {

namespace {

// Keeps the selection and focus of list-view items and works out where rows and headings lie. Item
// states are written in one place, set_item_state, and the selection functions call it so that the
// parent hears of each change and can refuse it. Because the parent's handlers run in the middle
// of a change and may alter the list, indexes are tested again after notifications. Layout and hit
// testing share the row height, the header height and the index of the top row.
bool valid(const Window* list, int index) { return index >= 0 && index < static_cast<int>(list->list.items.size()); }

// Reads the item directly, so the index must already have been tested. The header stays unfilled
// here; notify completes it.
NMLISTVIEW change_note(Window* list, int index, UINT old_state, UINT new_state) {
  NMLISTVIEW nm;
  nm.iItem = index;
  nm.uOldState = old_state;
  nm.uNewState = new_state;
  nm.uChanged = LVIF_STATE;
  nm.lParam = list->list.items[static_cast<std::size_t>(index)].data;
  return nm;
}

}  // namespace

int focused_item(const Window* list) {
  for (std::size_t i = 0; i < list->list.items.size(); ++i)
    if (list->list.items[i].state & LVIS_FOCUSED) return static_cast<int>(i);
  return -1;
}

// Returns true when the item already has the requested bits, without notifying anyone. False means
// a bad index, a refusal by the parent, or an item that vanished during the notifications.
bool set_item_state(Window* list, int index, UINT state, UINT mask) {
  if (!valid(list, index)) return false;
  UINT old_state = list->list.items[static_cast<std::size_t>(index)].state;
  // Bits outside mask survive. With old state 3 (focused and selected), state 0 and mask 2
  // (selected), the result is (3 & ~2) | 0 = 1, still focused.
  UINT new_state = (old_state & ~mask) | (state & mask);
  if (new_state == old_state) return true;
  NMLISTVIEW changing = change_note(list, index, old_state, new_state);
  if (notify(list, changing.hdr, LVN_ITEMCHANGING)) return false;
  // The parent's handler may have removed items, so the index is tested again before the write.
  if (!valid(list, index)) return false;
  list->list.items[static_cast<std::size_t>(index)].state = new_state;
  // The new item is already marked selected while the others are being cleared, so handlers can
  // briefly see two selected items in a single-selection list.
  if ((new_state & LVIS_SELECTED) && !(old_state & LVIS_SELECTED) && (list->style & LVS_SINGLESEL))
    deselect_all(list, index);
  if ((new_state & LVIS_FOCUSED) && !(old_state & LVIS_FOCUSED)) {
    // The first item to get the focus becomes the anchor for later range selection if there is
    // none yet.
    if (list->list.mark < 0) list->list.mark = index;
    // The nested calls clear the focus bit and so do not enter this branch again. The size is read
    // on each pass because their handlers may change the list.
    for (int other = 0; other < static_cast<int>(list->list.items.size()); ++other)
      if (other != index && (list->list.items[static_cast<std::size_t>(other)].state & LVIS_FOCUSED))
        set_item_state(list, other, 0, LVIS_FOCUSED);
    ensure_visible(list, index, false);
  }
  // The nested notifications above may have shrunk the list, and change_note indexes it unchecked.
  if (!valid(list, index)) return false;
  NMLISTVIEW changed = change_note(list, index, old_state, new_state);
  notify(list, changed.hdr, LVN_ITEMCHANGED);
  return true;
}

// The default skip of -1 matches no index, so everything is deselected. An item whose change the
// parent refuses stays selected.
void deselect_all(Window* list, int skip) {
  for (int i = 0; i < static_cast<int>(list->list.items.size()); ++i)
    if (i != skip && (list->list.items[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
      set_item_state(list, i, 0, LVIS_SELECTED);
}

void select_only(Window* list, int index) {
  deselect_all(list, index);
  set_item_state(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // set_item_state sets the mark only when there is none, so a plain click has to move the anchor
  // itself.
  list->list.mark = index;
}

// The mark stays put, so repeated shift-clicks pivot on the same item. With mark 5, a click on 2
// selects 2 to 5; a following click on 8 without keep_others clears 2 to 4 and selects 5 to 8.
void select_range(Window* list, int index, bool keep_others) {
  if ((list->style & LVS_SINGLESEL) || list->list.mark < 0 || !valid(list, list->list.mark)) {
    select_only(list, index);
    return;
  }
  int low = std::min(list->list.mark, index), high = std::max(list->list.mark, index);
  if (!keep_others)
    for (int i = 0; i < static_cast<int>(list->list.items.size()); ++i)
      if ((i < low || i > high) && (list->list.items[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
        set_item_state(list, i, 0, LVIS_SELECTED);
  for (int i = low; i <= high; ++i) set_item_state(list, i, LVIS_SELECTED, LVIS_SELECTED);
  // The mask holds the focus bit alone, leaving the selection just made intact; gaining the focus
  // also scrolls the item into view.
  set_item_state(list, index, LVIS_FOCUSED, LVIS_FOCUSED);
}

int row_height() { return BmWinScale(17); }

int header_height(const Window* list) { return (list->style & LVS_NOCOLUMNHEADER) ? 0 : BmWinScale(20); }

// Counts whole rows only, and at least one, so that paging still advances in a list too low for a
// row.
int rows_per_page(const Window* list) { return std::max(1, (list->height() - header_height(list)) / row_height()); }

void ensure_visible(Window* list, int index, bool partial_ok) {
  if (!valid(list, index)) return;
  int per_page = rows_per_page(list);
  int visible_height = list->height() - header_height(list);
  int& top = list->list.top;
  if (index < top) {
    top = index;
  } else {
    int bottom_of_row = (index - top + 1) * row_height();
    bool partly = (index - top) * row_height() < visible_height;
    // With rows of 17 in a visible height of 180, a page is 10 rows. Item 10 with top 0 ends at
    // 187, so top becomes 10 - 10 + 1 = 1; with partial_ok it stays, since the row starts at 170
    // and shows in part.
    if (bottom_of_row > visible_height && !(partial_ok && partly)) top = index - per_page + 1;
  }
  top = std::max(0, top);
}

RECT item_rect(const Window* list, int index) {
  int width = 0;
  for (const ListColumn& c : list->list.columns) width += c.width;
  RECT r;
  r.left = 0;
  r.top = header_height(list) + (index - list->list.top) * row_height();
  r.right = width;
  r.bottom = r.top + row_height();
  return r;
}

RECT heading_rect(const Window* list, int column) {
  RECT r;
  // The sum relies on a new RECT starting at zero, as does the top, which is not set. The column
  // index is not checked.
  for (int i = 0; i < column; ++i) r.left += list->list.columns[static_cast<std::size_t>(i)].width;
  r.right = r.left + list->list.columns[static_cast<std::size_t>(column)].width;
  r.bottom = header_height(list);
  return r;
}

int item_at(const Window* list, POINT p) {
  int header = header_height(list);
  if (p.y < header || p.x < 0 || p.x >= list->width() || p.y >= list->height()) return -1;
  int width = 0;
  for (const ListColumn& c : list->list.columns) width += c.width;
  if (p.x >= width) return -1;
  // With a header of 20, rows of 17 and top 3, y = 60 gives 3 + 40 / 17 = 5. Space below the last
  // row yields an index that valid rejects.
  int index = list->list.top + (p.y - header) / row_height();
  return valid(list, index) ? index : -1;
}

int heading_at(const Window* list, POINT p) {
  if (p.y < 0 || p.y >= header_height(list)) return -1;
  int left = 0;
  for (std::size_t i = 0; i < list->list.columns.size(); ++i) {
    int right = left + list->list.columns[i].width;
    if (p.x >= left && p.x < right) return static_cast<int>(i);
    left = right;
  }
  return -1;
}

int divider_at(const Window* list, POINT p) {
  if ((list->style & LVS_NOCOLUMNHEADER) || p.y < 0 || p.y >= header_height(list)) return -1;
  // A few pixels either side of the edge; of columns narrowed to nothing, the last.
  int slop = BmWinScale(4), right = 0, found = -1;
  for (std::size_t i = 0; i < list->list.columns.size(); ++i) {
    right += list->list.columns[i].width;
    // The loop goes on after a match so that a later column wins: with widths 100 and 0, both
    // edges lie at 100 and the second column is found, which lets it be widened again.
    if (p.x >= right - slop && p.x <= right + slop) found = static_cast<int>(i);
  }
  return found;
}

}  // namespace brimlo::win
