// console.h - the command line's output: what commands, scripts and modules
// print, and the error lines.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace brimlo::editor {

class Console {
 public:
  /// Text goes to out as UTF-8; error lines too, or to err when quiet.
  Console(std::ostream& out, std::ostream& err) : out_(&out), err_(&err) {}

  void set_quiet(bool quiet) { quiet_ = quiet; }
  bool quiet() const { return quiet_; }

  /// Ordinary output (suppressed when quiet).
  void print(std::wstring_view text);
  /// Starts a new line unless the output stands at the start of one.
  void new_line();
  /// An error line, printed on a line of its own, also when quiet.
  void error(std::wstring_view text);
  /// A report that goes to the command line and to the error stream.
  void report(std::wstring_view text);

  /// Keeps what is printed from now on (also when quiet, up to a bound), so
  /// that a failed input can say what it printed about its failure.
  void begin_capture() { captured_.clear(); }
  const std::wstring& captured() const { return captured_; }

 private:
  void write(std::ostream& stream, std::wstring_view text);

  std::ostream* out_;
  std::ostream* err_;
  bool quiet_ = false;
  bool at_line_start_ = true;
  std::wstring captured_;
};

}  // namespace brimlo::editor
