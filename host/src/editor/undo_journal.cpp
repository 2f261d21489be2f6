// undo_journal.cpp - undo groups kept as images of the drawing.
#include "editor/undo_journal.h"

#include "db/store.h"

namespace brimlo::editor {

UndoJournal::UndoJournal(BmDbDatabase& db) : db_(db) {
  db_.setChangeHook_([this] { before_change(); });
}

UndoJournal::~UndoJournal() { db_.setChangeHook_(nullptr); }

void UndoJournal::before_change() {
  if (!enabled_ || suspended_ || depth_ == 0 || open_changed_) return;
  // The image is taken before the first change lands, so it holds the
  // drawing as the group found it.
  open_image_ = db_.writeImage_();
  open_changed_ = true;
  db_.store_().group_check.begin(db_.store_());
}

void UndoJournal::begin() { ++depth_; }

void UndoJournal::end() {
  if (depth_ == 0) return;
  if (--depth_ == 0) close_group();
}

void UndoJournal::close_group() {
  // A group that put back every layer state it set (a dialog cancelled, a
  // translation with nothing to do) changed nothing.
  brimlo::db::Store& store = db_.store_();
  if (open_changed_ && store.group_check.unchanged(store)) open_changed_ = false;
  store.group_check.end();
  if (open_changed_) {
    images_.push_back(std::move(open_image_));
    ++revision_;
  }
  open_image_.clear();
  open_changed_ = false;
}

void UndoJournal::set_enabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    images_.clear();
    open_image_.clear();
    open_changed_ = false;
  }
}

int UndoJournal::undo(int count, Brim::ErrorStatus& status) {
  status = Brim::eOk;
  if (open_changed_) close_group();
  int done = 0;
  Suspend quiet(*this);
  while (done < count && !images_.empty()) {
    if (db_.store_().any_open()) {
      status = Brim::eWasOpenForRead;  // the group stays, to be taken back later
      break;
    }
    status = db_.restoreImage_(std::move(images_.back()));
    images_.pop_back();
    ++revision_;
    if (status != Brim::eOk) break;
    ++done;
  }
  return done;
}

}  // namespace brimlo::editor
