// undo_journal.cpp - undo groups kept as the changes of each.
#include "editor/undo_journal.h"

#include <unistd.h>

#include "dxf/object_fields.h"

namespace brimlo::editor {

std::uint64_t default_undo_limit() {
  long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page <= 0) return std::uint64_t{1} << 30;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page) / 4;
}

UndoJournal::UndoJournal(BmDbDatabase& db) : db_(db), limit_(default_undo_limit()) {
  brimlo::db::store_of(db_).add_observer(this);
}

UndoJournal::~UndoJournal() {
  forget_all();
  brimlo::db::store_of(db_).remove_observer(this);
}

db::ChangeSet* UndoJournal::journaling() {
  if (suspended_) return nullptr;
  // A change no group takes in (undo switched off, or outside any input)
  // still changes the drawing.
  if (!enabled_ || depth_ == 0) {
    ++revision_;
    return nullptr;
  }
  if (!open_) {
    db::Store& store = brimlo::db::store_of(db_);
    open_ = std::make_unique<db::ChangeSet>(store);
    store.group_check().begin(store);
  }
  return open_.get();
}

void UndoJournal::before_change(BmDbObject* object) { keep(object, &db::ChangeSet::note); }

void UndoJournal::before_erase(BmDbObject& object) { keep(&object, &db::ChangeSet::note_erase); }

void UndoJournal::keep(BmDbObject* object, void (db::ChangeSet::*note)(const db::Store&, BmDbObject&)) {
  db::ChangeSet* changes = journaling();
  if (!changes || !object) return;
  std::size_t before = changes->bytes();
  (changes->*note)(brimlo::db::store_of(db_), *object);
  // Checked when the open group has grown by a step, not at every change.
  if ((changes->bytes() >> 16) != (before >> 16)) keep_to_limit();
}

void UndoJournal::added(BmDbObject& object) {
  if (db::ChangeSet* changes = journaling()) changes->note_added(object);
}

void UndoJournal::replaced() {
  forget_all();
  ++revision_;
}

void UndoJournal::begin() { ++depth_; }

void UndoJournal::end() {
  if (depth_ == 0) return;
  if (--depth_ == 0) close_group();
}

void UndoJournal::close_group() {
  if (!open_) return;
  // A group that put back every layer state it set (a dialog cancelled, a
  // translation with nothing to do) changed nothing.
  db::Store& store = brimlo::db::store_of(db_);
  bool unchanged = store.group_check().unchanged(store);
  store.group_check().end();
  std::unique_ptr<db::ChangeSet> group = std::move(open_);
  group->seal();
  if (unchanged) {
    // Objects it made and erased again go for good, and the handle seed back
    // with them, so that the drawing is as the group found it, byte for byte.
    if (group->added_objects() && !store.any_open()) {
      Suspend quiet(*this);
      group->undo(store, dxf::reload_entity);
    }
    return;
  }
  closed_bytes_ += group->bytes();
  groups_.push_back(std::move(group));
  ++revision_;
  keep_to_limit();
}

void UndoJournal::keep_to_limit() {
  int dropped = 0;
  while (!groups_.empty() && bytes() > limit_) {
    closed_bytes_ -= groups_.front()->bytes();
    groups_.pop_front();
    ++dropped;
  }
  if (dropped == 0 || !report_) return;
  std::wstring groups = dropped == 1 ? L"the oldest undo group" : L"the " + std::to_wstring(dropped) + L" oldest undo groups";
  report_(L"brimlo: dropped " + groups + L": undo kept more than UNDOMEMORY allows (" +
          std::to_wstring(limit_ / 1024) + L" KB)");
}

void UndoJournal::set_limit(std::uint64_t bytes) {
  limit_ = bytes;
  keep_to_limit();
}

void UndoJournal::forget_all() {
  groups_.clear();
  closed_bytes_ = 0;
  if (open_) brimlo::db::store_of(db_).group_check().end();
  open_.reset();
}

void UndoJournal::set_enabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) forget_all();
}

int UndoJournal::undo(int count, Brim::ErrorStatus& status) {
  status = Brim::eOk;
  close_group();
  int done = 0;
  Suspend quiet(*this);
  db::Store& store = brimlo::db::store_of(db_);
  while (done < count && !groups_.empty()) {
    // Whoever holds an open object would see it change under them.
    if (store.any_open()) {
      status = Brim::eWasOpenForRead;  // the group stays, to be taken back later
      break;
    }
    std::unique_ptr<db::ChangeSet> group = std::move(groups_.back());
    groups_.pop_back();
    closed_bytes_ -= group->bytes();
    group->undo(store, dxf::reload_entity);
    ++revision_;
    ++done;
  }
  return done;
}

}  // namespace brimlo::editor
