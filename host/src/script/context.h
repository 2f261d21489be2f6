// context.h - what the script interpreter needs from its host: output, external
// functions, file search, system variables and commands.
#pragma once

#include <optional>
#include <string>

#include "brimlo/resbuf.h"

namespace brimlo::script {

enum class CallStatus { not_found, ok, failed };

struct CallOutcome {
  CallStatus status = CallStatus::not_found;
  std::wstring reason;  ///< why it failed, when failed
};

/// Implemented by the editor, one per drawing or command line. Chains passed in
/// belong to the interpreter; chains handed back are allocated by the context
/// (bmutNewRb, bmutBuildStringRb) and released by the interpreter with bmutRelRb.
class Context {
 public:
  virtual ~Context() = default;

  /// Text written by princ, as it is (no line break added).
  virtual void print(const std::wstring& text) = 0;
  /// A function that is no built-in. name is upper-case, as the reader keeps
  /// symbols; args holds one item (or RTLB..RTLE group) per argument, null for none.
  /// result: one value, or null for nil.
  virtual CallOutcome call_external(const std::wstring& name, const resbuf* args, resbuf*& result) = 0;
  /// The full path of a file found on the search path.
  virtual std::optional<std::wstring> find_file(const std::wstring& name) = 0;
  /// false when there is no such variable; value: one value (null for nil).
  virtual bool get_var(const std::wstring& name, resbuf*& value) = 0;
  /// value is one item or an RTLB..RTLE group; false with a reason when rejected.
  virtual bool set_var(const std::wstring& name, const resbuf& value, std::wstring& reason) = 0;
  /// Runs a command with its input, one item per argument (null for none); false
  /// with a reason when the command fails.
  virtual bool command(const resbuf* args, std::wstring& reason) = 0;
};

}  // namespace brimlo::script
