// host_services.h - what the SDK's free functions need of the running host:
// its drawings, modules and commands, the command line, the settings, the
// file search and the user interface. A session gives itself as the host's
// services while it runs; outside one there are none, and the calls fail.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct resbuf;

namespace brimlo::mod {
class ModuleManager;
}

namespace brimlo::editor {

class CommandStack;
class Console;
class Document;
class ReportValues;
class UiDriver;

class HostServices {
 public:
  /// The current drawing; null when none is open.
  virtual Document* current() const = 0;
  /// The open drawings, in the order they were opened.
  virtual const std::vector<std::unique_ptr<Document>>& documents() const = 0;

  virtual mod::ModuleManager& modules() = 0;
  /// The commands the host and the modules registered.
  virtual CommandStack& commands() = 0;
  /// Runs a command with its inputs: RTNORM, RTERROR (unknown command) or
  /// RTCAN (it failed), with the reason.
  virtual int run_command(const std::vector<std::wstring>& words, std::wstring& reason) = 0;

  /// The command line's output.
  virtual Console& console() = 0;
  /// A fatal error, reported on the command line; the input during which it
  /// came fails.
  virtual void report_fatal(std::wstring_view text) = 0;

  /// A system variable's value (a string is malloc'ed into it); false for an unknown name.
  virtual bool get_variable(const std::wstring& name, resbuf& value) = 0;
  /// False with the reason for an unknown or read-only name or a bad value.
  virtual bool set_variable(const std::wstring& name, const resbuf& value, std::wstring& reason) = 0;
  /// LWUNITS: line weights shown in inches (0) or millimetres (1).
  virtual short line_weight_units() const = 0;
  /// The report columns modules declared, in order.
  virtual ReportValues& report_columns() = 0;

  /// The full path of the file the editor's search finds by that name, or nothing.
  virtual std::optional<std::wstring> find_file(const std::wstring& name) = 0;
  /// The folders that search looks in for that name, in order.
  virtual std::vector<std::wstring> find_file_folders(const std::wstring& name) = 0;

  /// The user interface; null when none runs.
  virtual UiDriver* ui() const = 0;

 protected:
  ~HostServices() = default;
};

/// The running host's services; null outside a session.
HostServices* host_services();
/// A session gives itself as it starts and null as it ends.
void set_host_services(HostServices* services);
/// The running host's user interface; null outside a session or when none runs.
UiDriver* host_ui();

}  // namespace brimlo::editor
