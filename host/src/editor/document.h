// document.h - one open drawing in the editor: its database, file, script
// namespace, undo journal and selection sets.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "editor/report_values.h"
#include "editor/undo_journal.h"
#include "support/file_checks.h"
#include "support/file_lock.h"

namespace brimlo::mod {
struct Module;
}
namespace brimlo::script {
class Interpreter;
}

namespace brimlo::editor {

/// A script function a module defined in this drawing.
struct ScriptFunction {
  std::wstring name;
  mod::Module* module = nullptr;
  int code = 0;
};

/// An absolute, normalised path (relative ones from the working folder).
std::wstring full_path(const std::wstring& path);

class Document {
 public:
  /// Takes an open database; path empty for a new drawing, which is named
  /// as the editor numbers them ("Drawing1.dxf") in the working folder.
  Document(std::unique_ptr<BmDbDatabase> db, std::wstring path, std::wstring untitled_name);
  ~Document();

  BmDbDatabase& db() { return *db_; }
  /// Full path; for a new drawing the working folder and its editor name.
  const std::wstring& path() const { return path_; }
  bool titled() const { return titled_; }
  /// The folder with its trailing separator, and the file name.
  std::wstring prefix() const;
  std::wstring name() const;
  void set_path(std::wstring path);

  UndoJournal& undo() { return undo_; }
  /// Changed since it was read or last saved (as far as the undo journal saw).
  bool modified() const { return undo_.revision() != saved_revision_; }
  void mark_saved() { saved_revision_ = undo_.revision(); }
  /// Changed since it was opened, saved since or not.
  bool changed() const { return undo_.revision() != 0; }

  /// The folder the drawing was read from, with its trailing separator;
  /// files are looked for there also when the drawing is to be saved
  /// elsewhere.
  const std::wstring& source_prefix() const { return source_prefix_; }
  /// The release of the file the drawing was read from ("AC1009"); "" for a new drawing.
  const std::string& read_release() const { return read_release_; }
  void set_read_release(std::string release) { read_release_ = std::move(release); }

  /// The lock of the drawing's file while this process holds it.
  std::optional<io::FileLock>& lock() { return lock_; }
  /// Who holds the lock of the drawing's file when another program does.
  std::wstring& locked_by() { return locked_by_; }
  /// The file (its final path) and its state on disk when it was read or
  /// last saved, to tell a change by another program before replacing it.
  struct DiskState {
    std::string file;
    std::optional<io::FileStamp> stamp;
  };
  DiskState& disk_state() { return disk_state_; }

  /// The values modules recorded for the drawing's row of a batch report.
  ReportValues& report() { return report_; }
  script::Interpreter& interpreter() { return *interpreter_; }

  /// Script functions by upper-cased name.
  std::map<std::wstring, ScriptFunction>& functions() { return functions_; }

  /// Selection sets by number; each holds entity ids.
  std::map<std::int64_t, std::vector<BmDbObjectId>>& selections() { return selections_; }
  std::int64_t next_selection() { return ++last_selection_; }

 private:
  std::unique_ptr<BmDbDatabase> db_;
  std::wstring path_;
  bool titled_;
  UndoJournal undo_;
  std::uint64_t saved_revision_ = 0;
  std::wstring source_prefix_;
  std::string read_release_;
  std::optional<io::FileLock> lock_;
  std::wstring locked_by_;
  DiskState disk_state_;
  ReportValues report_;
  std::unique_ptr<script::Interpreter> interpreter_;
  std::map<std::wstring, ScriptFunction> functions_;
  std::map<std::int64_t, std::vector<BmDbObjectId>> selections_;
  std::int64_t last_selection_ = 0;
};

}  // namespace brimlo::editor
