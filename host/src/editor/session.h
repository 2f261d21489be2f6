// session.h - the running host: its open drawings, the current one, the
// command stack, the loaded modules, the command line and its settings.
// While it runs it is the host's services that the SDK's free functions use.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "brimlo/bm_rx_modules.h"
#include "editor/command_stack.h"
#include "editor/console.h"
#include "editor/document.h"
#include "editor/host_services.h"
#include "editor/report_values.h"
#include "editor/ui_driver.h"
#include "modules/module_manager.h"

namespace brimlo::editor {

/// The outcome of one command-line input.
struct InputResult {
  bool ok = true;
  std::wstring error;  ///< the reason, already printed as an error line
  /// The last line the input printed before it failed (a module's message
  /// of why), "" when none.
  std::wstring message;
};

class Session final : public HostServices {
 public:
  Session(std::ostream& out, std::ostream& err);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Console& console() override { return console_; }
  CommandStack& commands() override { return commands_; }
  mod::ModuleManager& modules() override { return modules_; }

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
  Document* current() const override { return current_; }
  const std::vector<std::unique_ptr<Document>>& documents() const override { return documents_; }
  /// Runs f with each open drawing current in turn (module messages).
  void for_each_document(const std::function<void()>& f);

  /// Runs one command-line input: a script expression or a command line.
  InputResult run_input(const std::wstring& line);
  /// Runs a command with its inputs (bmedCommandS, the script's command).
  /// RTNORM, RTERROR (unknown command) or RTCAN (it failed).
  int run_command(const std::vector<std::wstring>& words, std::wstring& reason) override;

  /// Inputs of the running command, taken by host commands as they prompt.
  std::deque<std::wstring>& command_inputs() { return command_inputs_; }
  bool take_input(std::wstring& value);

  /// Fatal-error reports so far; an input during which one came counts as failed.
  int reports() const { return reports_; }
  void report_fatal(std::wstring_view text) override;

  short line_weight_units() const override { return lwunits_; }
  bool get_variable(const std::wstring& name, resbuf& value) override;
  bool set_variable(const std::wstring& name, const resbuf& value, std::wstring& reason) override;
  std::optional<std::wstring> find_file(const std::wstring& name) override;
  std::vector<std::wstring> find_file_folders(const std::wstring& name) override;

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
  ReportValues& report_columns() override { return report_columns_; }

  UiDriver* ui() const override { return ui_; }
  void set_ui(UiDriver* ui) { ui_ = ui; }

 private:
  void set_current(Document* document);
  /// The input failed for reason: the error line, after the input's last
  /// printed line when quiet (which is kept in the result).
  void fail_input(InputResult& result, const std::wstring& reason, const std::wstring& line);
  void drop_module_registrations(mod::Module* module);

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
