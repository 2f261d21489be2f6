// script_context.h - what script expressions reach in the editor: module
// functions, system variables, file search, commands and the command line.
#pragma once

#include <string>
#include <vector>

#include "script/context.h"

namespace brimlo::editor {

class Session;

class ScriptContext : public script::Context {
 public:
  explicit ScriptContext(Session& session) : session_(session) {}

  void print(const std::wstring& text) override;
  script::CallOutcome call_external(const std::wstring& name, const resbuf* args, resbuf*& result) override;
  std::optional<std::wstring> find_file(const std::wstring& name) override;
  bool get_var(const std::wstring& name, resbuf*& value) override;
  bool set_var(const std::wstring& name, const resbuf& value, std::wstring& reason) override;
  bool command(const resbuf* args, std::wstring& reason) override;

 private:
  Session& session_;
};

/// The words of a command and its inputs from a result-buffer chain: strings
/// as they are, numbers as text, nil as an empty input (Enter).
std::vector<std::wstring> command_words(const resbuf* args);

}  // namespace brimlo::editor
