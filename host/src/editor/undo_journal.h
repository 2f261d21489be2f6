// undo_journal.h - undo groups of one drawing. A group opens with the first
// input (command or expression) or "UNDO BEGIN" and closes when every opener
// has ended. Inside a group the journal keeps what changed (each object's
// state before its first change, the objects added); undoing the group puts
// exactly that back, in place, so the drawing has the content it had before
// the group and every id stays valid. The groups' memory is bounded: past
// the bound the oldest groups are dropped, never the open one.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "brimlo/brimlo_db.h"
#include "db/change_set.h"
#include "db/store.h"

namespace brimlo::editor {

/// A quarter of the machine's memory, in bytes.
std::uint64_t default_undo_limit();

class UndoJournal : private db::ChangeObserver {
 public:
  explicit UndoJournal(BmDbDatabase& db);
  ~UndoJournal() override;
  UndoJournal(const UndoJournal&) = delete;
  UndoJournal& operator=(const UndoJournal&) = delete;

  /// Opens a group, or nests into the open one.
  void begin();
  /// Ends one opening; the outermost end closes the group.
  void end();
  /// Open nestings (0: no group open).
  int depth() const { return depth_; }
  /// "UNDO BEGIN" and "UNDO END": an end without a begin of its own is
  /// refused, so it cannot close the group of the input it runs in.
  void begin_explicit() {
    ++explicit_;
    begin();
  }
  bool end_explicit() {
    if (explicit_ == 0) return false;
    --explicit_;
    end();
    return true;
  }
  int explicit_groups() const { return explicit_; }

  bool enabled() const { return enabled_; }
  /// Disabling forgets every group.
  void set_enabled(bool enabled);

  /// Takes back the last count closed groups (an open group is closed
  /// first). Returns how many were taken back.
  int undo(int count, Brim::ErrorStatus& status);
  int groups() const { return static_cast<int>(groups_.size()); }
  /// Bytes the groups keep, the open one's included.
  std::uint64_t bytes() const { return closed_bytes_ + (open_ ? open_->bytes() : 0); }
  /// The bound of bytes(): past it the oldest closed groups go.
  void set_limit(std::uint64_t bytes);
  std::uint64_t limit() const { return limit_; }
  /// Where the journal says that it dropped groups, in one line.
  void set_reporter(std::function<void(const std::wstring&)> report) { report_ = std::move(report); }
  /// Grows with every group that changed the drawing, every group taken back
  /// and every change made outside a group or with undo switched off.
  std::uint64_t revision() const { return revision_; }

  /// Changes made while suspended are not journaled (saving prepares the
  /// drawing, which is no change of the user's).
  class Suspend {
   public:
    explicit Suspend(UndoJournal& journal) : journal_(journal), was_(journal.suspended_) { journal.suspended_ = true; }
    ~Suspend() { journal_.suspended_ = was_; }
    Suspend(const Suspend&) = delete;
    Suspend& operator=(const Suspend&) = delete;

   private:
    UndoJournal& journal_;
    bool was_;
  };

 private:
  void before_change(BmDbObject* object) override;
  void before_erase(BmDbObject& object) override;
  /// Has the open group's changes keep the object's state (by note) before it changes.
  void keep(BmDbObject* object, void (db::ChangeSet::*note)(const db::Store&, BmDbObject&));
  void added(BmDbObject& object) override;
  void replaced() override;
  /// The open group's changes, started at its first change; null outside a journaled group.
  db::ChangeSet* journaling();
  void close_group();
  void forget_all();
  /// Drops the oldest closed groups while bytes() is past the limit.
  void keep_to_limit();

  BmDbDatabase& db_;
  std::deque<std::unique_ptr<db::ChangeSet>> groups_;  ///< one per closed group that changed something
  std::unique_ptr<db::ChangeSet> open_;                 ///< the open group's, from its first change
  std::uint64_t closed_bytes_ = 0;
  std::uint64_t limit_;
  std::function<void(const std::wstring&)> report_;
  std::uint64_t revision_ = 0;
  int depth_ = 0;
  int explicit_ = 0;
  bool enabled_ = true;
  bool suspended_ = false;
};

}  // namespace brimlo::editor
