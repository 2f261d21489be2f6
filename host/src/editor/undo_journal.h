// undo_journal.h - undo groups of one drawing. A group opens with the first
// input (command or expression) or "UNDO BEGIN" and closes when every opener
// has ended. At the first change inside a group the journal keeps an image
// of the drawing as it stood; undoing the group puts that image back, so the
// drawing has exactly the content it had before the group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"

namespace brimlo::editor {

class UndoJournal {
 public:
  explicit UndoJournal(BmDbDatabase& db);
  ~UndoJournal();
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
  int groups() const { return static_cast<int>(images_.size()); }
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
  void before_change();
  void close_group();

  BmDbDatabase& db_;
  std::vector<std::string> images_;  ///< one per closed group that changed something
  std::string open_image_;
  bool open_changed_ = false;
  std::uint64_t revision_ = 0;
  int depth_ = 0;
  int explicit_ = 0;
  bool enabled_ = true;
  bool suspended_ = false;
};

}  // namespace brimlo::editor
