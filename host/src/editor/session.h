// session.h - the running host: its open drawings, the current one, the
// command stack, the loaded modules, the command line and its settings.
// The SDK's free functions reach it through Session::active().
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "brimlo/bm_cm_color.h"
#include "brimlo/bm_rx_modules.h"
#include "editor/command_stack.h"
#include "editor/console.h"
#include "editor/document.h"
#include "editor/report_values.h"
#include "modules/module_manager.h"

namespace brimlo::editor {

/// What the user interface does for the editor; absent when no UI runs.
class UiDriver {
 public:
  virtual ~UiDriver() = default;
  virtual void update_display() = 0;
  virtual int file_nav_dialog(const std::wstring& title, const std::wstring& default_name,
                              const std::wstring& extensions, const std::wstring& dialog_name, int flags,
                              std::vector<std::wstring>& chosen) = 0;
  virtual int help(const std::wstring& file, const std::wstring& topic, int command) = 0;
  /// A task dialog named by its definition key, offering these button ids:
  /// the chosen id, or -1 when the user interface has no answer for it.
  virtual int task_dialog(const std::wstring& /*key*/, const std::vector<int>& /*buttons*/) { return -1; }
  /// Asks whether an existing file chosen to be written may be replaced:
  /// IDYES, IDNO, or anything else to cancel.
  virtual int confirm_replace(const std::wstring& path) = 0;
  /// Asks whether a drawing's file that another program changed on disk
  /// since it was opened may be replaced by the drawing: IDYES to replace it.
  virtual int confirm_replace_changed(const std::wstring& path) = 0;
  /// The wait cursor was shown (true) or taken away.
  virtual void set_busy(bool /*busy*/) {}
  /// The colour dialog, starting from color: false when it was cancelled or
  /// the user interface has no answer for it.
  virtual bool color_dialog(BmCmColor& /*color*/) { return false; }
  /// A message box (MB_ type flags): the button chosen; without a person, OK or Yes.
  virtual int message_box(const std::wstring& /*text*/, const std::wstring& /*caption*/, unsigned type) {
    return (type & 0xF) == 3 || (type & 0xF) == 4 ? 6 : 1;
  }
  /// Called by a modal loop whose queue is empty: gives the next input (it
  /// may wait for it) and returns true, or false when no input will come,
  /// and the loop then cancels its dialog.
  virtual bool idle() { return false; }
  /// Called when a command-line input is done: false when the user
  /// interface failed meanwhile (the input then counts as failed).
  virtual bool input_done() { return true; }
};

/// The outcome of one command-line input.
struct InputResult {
  bool ok = true;
  std::wstring error;  ///< the reason, already printed as an error line
  /// The last line the input printed before it failed (a module's message
  /// of why), "" when none.
  std::wstring message;
};

class Session {
 public:
  Session(std::ostream& out, std::ostream& err);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  /// The session the SDK's functions act on; null outside one.
  static Session* active() { return active_; }

  Console& console() { return console_; }
  CommandStack& commands() { return commands_; }
  mod::ModuleManager& modules() { return modules_; }

  /// Opens a drawing file, or a new default drawing for an empty path; it
  /// becomes current and the modules hear of it. Null with the reason. The
  /// file's lock is taken first (see drawing_files.h); when another program
  /// holds it the drawing opens all the same, its document saying who.
  Document* open_document(const std::wstring& path, std::wstring& error);
  /// Layers whose entities open_document loads from a drawing file, which
  /// opens partially then; none set: every entity loads.
  void set_partial_layers(std::optional<std::vector<std::wstring>> layers) { partial_layers_ = std::move(layers); }
  /// The modules hear first; then the drawing goes (unsaved changes too).
  void close_document(Document* document);
  Document* current() const { return current_; }
  const std::vector<std::unique_ptr<Document>>& documents() const { return documents_; }
  /// Runs f with each open drawing current in turn (module messages).
  void for_each_document(const std::function<void()>& f);

  /// Runs one command-line input: a script expression or a command line.
  InputResult run_input(const std::wstring& line);
  /// Runs a command with its inputs (bmedCommandS, the script's command).
  /// RTNORM, RTERROR (unknown command) or RTCAN (it failed).
  int run_command(const std::vector<std::wstring>& words, std::wstring& reason);

  /// Inputs of the running command, taken by host commands as they prompt.
  std::deque<std::wstring>& command_inputs() { return command_inputs_; }
  bool take_input(std::wstring& value);

  /// Fatal-error reports so far; an input during which one came counts as failed.
  int reports() const { return reports_; }
  void count_report() { ++reports_; }

  std::vector<std::wstring>& support_path() { return support_path_; }
  /// The support path as text: folders separated by ':' (empty parts dropped).
  std::wstring support_path_text() const;
  void set_support_path(const std::wstring& folders);
  std::wstring& login_name() { return login_name_; }
  short& cmdecho() { return cmdecho_; }
  short& lwunits() { return lwunits_; }
  short& lwdefault() { return lwdefault_; }

  /// The bound of the memory each drawing's undo groups keep (UNDOMEMORY).
  std::uint64_t undo_limit() const { return undo_limit_; }
  void set_undo_limit(std::uint64_t bytes);

  /// Saves keep the file they replace as NAME.bak.
  bool& backups() { return backups_; }
  /// The report columns modules declared, in order (no values).
  ReportValues& report_columns() { return report_columns_; }

  UiDriver* ui() const { return ui_; }
  void set_ui(UiDriver* ui) { ui_ = ui; }

 private:
  void set_current(Document* document);
  /// The input failed for reason: the error line, after the input's last
  /// printed line when quiet (which is kept in the result).
  void fail_input(InputResult& result, const std::wstring& reason, const std::wstring& line);
  void drop_module_registrations(mod::Module* module);

  static Session* active_;
  Console console_;
  CommandStack commands_;
  mod::ModuleManager modules_;
  std::vector<std::unique_ptr<Document>> documents_;
  Document* current_ = nullptr;
  int untitled_count_ = 0;
  std::optional<std::vector<std::wstring>> partial_layers_;
  std::deque<std::wstring> command_inputs_;
  int reports_ = 0;
  std::vector<std::wstring> support_path_;
  std::wstring login_name_;
  short cmdecho_ = 1;
  short lwunits_ = 1;
  short lwdefault_ = 25;
  bool backups_ = false;
  std::uint64_t undo_limit_;
  ReportValues report_columns_;
  UiDriver* ui_ = nullptr;
};

}  // namespace brimlo::editor
