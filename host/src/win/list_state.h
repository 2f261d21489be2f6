// list_state.h - the state changes of list-view items, with the
// notifications that each change sends the parent, and the list's layout.
#pragma once

#include "win/window.h"

namespace brimlo::win {

/// Changes the state bits of mask of one item to state: LVN_ITEMCHANGING
/// (the parent may refuse), the bookkeeping of focus and single selection
/// (with their own notifications), then LVN_ITEMCHANGED.
bool set_item_state(Window* list, int index, UINT state, UINT mask);
/// Removes the selection from every item but skip.
void deselect_all(Window* list, int skip = -1);
/// Selects one item with the focus, deselecting the others (a plain click).
void select_only(Window* list, int index);
/// Selects from the selection mark to index (a shift-click).
void select_range(Window* list, int index, bool keep_others);
void ensure_visible(Window* list, int index, bool partial_ok);
int focused_item(const Window* list);

int row_height();
int header_height(const Window* list);
int rows_per_page(const Window* list);
/// The item under a point of the list's client area; -1 for empty space.
int item_at(const Window* list, POINT point);
/// The column whose heading is under a point; -1 when none.
int heading_at(const Window* list, POINT point);
/// The column whose divider (the right edge of its heading) is under a point; -1 when none.
int divider_at(const Window* list, POINT point);
RECT item_rect(const Window* list, int index);
RECT heading_rect(const Window* list, int column);

}  // namespace brimlo::win
