// cursor.h - stepping an index over a vector of objects, skipping erased ones;
// shared by the table and block iterators.
#pragma once

#include <vector>

namespace brimlo::db {

template <class T>
bool cursor_done(const std::vector<T*>& items, long index) {
  return index < 0 || index >= static_cast<long>(items.size());
}

template <class T>
void cursor_skip(const std::vector<T*>& items, long& index, bool forward) {
  while (!cursor_done(items, index) && items[index]->isErased()) index += forward ? 1 : -1;
}

template <class T>
void cursor_start(const std::vector<T*>& items, long& index, bool at_beginning, bool skip_deleted) {
  index = at_beginning ? 0 : static_cast<long>(items.size()) - 1;
  if (skip_deleted) cursor_skip(items, index, at_beginning);
}

template <class T>
void cursor_step(const std::vector<T*>& items, long& index, bool forward, bool skip_deleted) {
  if (cursor_done(items, index)) return;
  index += forward ? 1 : -1;
  if (skip_deleted) cursor_skip(items, index, forward);
}

}  // namespace brimlo::db
