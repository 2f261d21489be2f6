// interpreter.h - the script interpreter of one drawing: its variables and the
// evaluation of command-line expressions.
#pragma once

#include <string>
#include <unordered_map>

#include "script/context.h"
#include "script/value.h"

namespace brimlo::script {

struct EvalOutcome {
  bool ok = false;
  Value value;         ///< the last expression's value, when ok
  std::wstring text;   ///< that value in print form, when ok
  std::wstring error;  ///< the reason, when not ok; the caller shows "; error: " + error
};

/// Built-ins: setq, quote, princ, findfile, getvar, setvar, command; any other
/// function goes to the context.
class Interpreter {
 public:
  /// Reads the whole line first (a read error evaluates nothing), then evaluates its
  /// expressions in order up to the first error; earlier expressions keep their
  /// effects. A line without expressions gives nil. Never throws.
  EvalOutcome evaluate_line(const std::wstring& line, Context& context);

 private:
  std::unordered_map<std::wstring, Value> variables_;
};

/// Whether the command line holds an expression rather than a command: its first
/// non-blank character is '('.
bool looks_like_expression(const std::wstring& line);

}  // namespace brimlo::script
