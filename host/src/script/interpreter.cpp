// interpreter.cpp - evaluation of script expressions and the built-in functions.
#include "script/interpreter.h"

#include <vector>

#include "script/printer.h"
#include "script/rb_convert.h"
#include "script/reader.h"

namespace brimlo::script {
namespace {

using Variables = std::unordered_map<std::wstring, Value>;
using Args = std::vector<Value>;

// Recursion follows the nesting of the expression, which the reader bounds by kMaxDepth.
class Evaluator {
 public:
  // Evaluates the expressions of one line by walking their values: a symbol reads a variable, a
  // list is a call, and other kinds stand for themselves. eval and eval_form call each other for
  // nested calls. SETQ and QUOTE receive their form unevaluated; other functions get evaluated
  // arguments and run as a built-in or go to the Context. The variables belong to the Interpreter
  // and outlast the Evaluator, which is made anew for each line. A failing step stores its reason
  // in error_ and returns false, which ends the line.
  Evaluator(Variables& variables, Context& context) : variables_(variables), context_(context) {}

  const std::wstring& error() const { return error_; }

  [[nodiscard]] bool eval(const Value& expression, Value& out) {
    switch (expression.kind()) {
      case Kind::symbol: {
        auto it = variables_.find(expression.text());
        // An unset variable evaluates to nil instead of failing.
        out = it == variables_.end() ? Value() : it->second;
        return true;
      }
      case Kind::list:
        return eval_form(expression.items(), out);
      default:
        out = expression;
        return true;
    }
  }

 private:
  using Builtin = bool (Evaluator::*)(const Args&, Value&);

  bool eval_form(const std::vector<Value>& form, Value& out) {
    // front() relies on a list value having at least one item.
    const Value& head = form.front();
    if (head.kind() != Kind::symbol) return fail(L"bad function: " + print_form(head));
    const std::wstring& name = head.text();
    // Names compare in upper case because the reader keeps symbols that way. SETQ and QUOTE must
    // be caught before the argument loop, which would evaluate the variable names and the quoted
    // expression.
    if (name == L"SETQ") return setq(form, out);
    if (name == L"QUOTE") {
      if (!check_count(form.size() - 1, 1, 1)) return false;
      out = form[1];
      return true;
    }
    Args args;
    args.reserve(form.size() - 1);
    // Arguments are evaluated from left to right, and the first failure stops the call; effects of
    // earlier arguments remain.
    for (std::size_t i = 1; i < form.size(); ++i) {
      Value arg;
      if (!eval(form[i], arg)) return false;
      args.push_back(std::move(arg));
    }
    static const struct {
      const wchar_t* name;
      Builtin function;
    } builtins[] = {
        {L"PRINC", &Evaluator::princ},   {L"FINDFILE", &Evaluator::findfile}, {L"GETVAR", &Evaluator::getvar},
        {L"SETVAR", &Evaluator::setvar}, {L"COMMAND", &Evaluator::command},
    };
    // Built-ins are tried first, so a context function of the same name is not reached.
    for (const auto& builtin : builtins)
      if (name == builtin.name) return (this->*builtin.function)(args, out);
    return call_external(name, args, out);
  }

  bool setq(const std::vector<Value>& form, Value& out) {
    std::size_t count = form.size() - 1;
    if (count == 0 || count % 2 != 0) return fail(L"too few arguments");
    // All targets are checked before any value is evaluated, so (setq a 1 2 3) fails on the 2 and
    // leaves a unchanged.
    for (std::size_t i = 1; i < form.size(); i += 2)
      if (form[i].kind() != Kind::symbol) return bad_type(L"symbolp", form[i]);
    // Pairs take effect one by one: (setq a 1 b a) gives b the value 1, and an error in a later
    // value leaves the earlier variables set. out ends as the last value.
    for (std::size_t i = 1; i < form.size(); i += 2) {
      if (!eval(form[i + 1], out)) return false;
      variables_[form[i].text()] = out;
    }
    return true;
  }

  bool princ(const Args& args, Value& out) {
    if (!check_count(args.size(), 0, 1)) return false;
    out = args.empty() ? Value() : args[0];
    if (!args.empty()) context_.print(princ_form(out));
    return true;
  }

  bool findfile(const Args& args, Value& out) {
    if (!check_count(args.size(), 1, 1) || !check_string(args[0])) return false;
    std::optional<std::wstring> path = context_.find_file(args[0].text());
    out = path ? Value::string(std::move(*path)) : Value();
    return true;
  }

  bool getvar(const Args& args, Value& out) {
    if (!check_count(args.size(), 1, 1) || !check_string(args[0])) return false;
    resbuf* raw = nullptr;
    bool found = context_.get_var(args[0].text(), raw);
    // Takes ownership before found is looked at, so a chain is released on each way out.
    RbChain value(raw);
    out = Value();
    // An unknown variable gives nil, the same as one whose value is null.
    if (!found) return true;
    std::wstring reason;
    if (!rb_to_value(value.get(), out, reason))
      return fail(L"bad value of variable " + args[0].text() + L": " + reason);
    return true;
  }

  bool setvar(const Args& args, Value& out) {
    if (!check_count(args.size(), 2, 2) || !check_string(args[0])) return false;
    RbChain value;
    std::wstring reason;
    if (!value_to_rb(args[1], value, reason)) return fail(reason);
    // The dereference is valid because value_to_rb builds at least one link when it succeeds.
    if (!context_.set_var(args[0].text(), *value, reason))
      return fail(reason.empty() ? L"setvar rejected: " + args[0].text() : reason);
    out = args[1];
    return true;
  }

  bool command(const Args& args, Value& out) {
    RbChain chain;
    std::wstring reason;
    // Without arguments the chain stays empty, and the context gets null.
    if (!values_to_rb(args, chain, reason)) return fail(reason);
    if (!context_.command(chain.get(), reason)) return fail(reason.empty() ? L"command failed" : reason);
    out = Value();
    return true;
  }

  bool call_external(const std::wstring& name, const Args& args, Value& out) {
    RbChain chain;
    std::wstring reason;
    if (!values_to_rb(args, chain, reason)) return fail(reason);
    resbuf* raw = nullptr;
    CallOutcome outcome = context_.call_external(name, chain.get(), raw);
    // Owned before the status is examined, so a chain handed back along with a failure is released
    // too.
    RbChain result(raw);
    switch (outcome.status) {
      case CallStatus::not_found:
        return fail(L"no function definition: " + name);
      case CallStatus::failed:
        return fail(outcome.reason.empty() ? name + L" failed" : outcome.reason);
      case CallStatus::ok:
        break;
    }
    if (!rb_to_value(result.get(), out, reason)) return fail(L"bad result of " + name + L": " + reason);
    return true;
  }

  bool check_count(std::size_t count, std::size_t least, std::size_t most) {
    if (count < least) return fail(L"too few arguments");
    if (count > most) return fail(L"too many arguments");
    return true;
  }

  bool check_string(const Value& value) { return value.kind() == Kind::string || bad_type(L"stringp", value); }

  bool bad_type(const wchar_t* predicate, const Value& value) {
    return fail(std::wstring(L"bad argument type: ") + predicate + L" " + print_form(value));
  }

  bool fail(std::wstring reason) {
    error_ = std::move(reason);
    return false;
  }

  Variables& variables_;
  Context& context_;
  std::wstring error_;
};

}  // namespace

EvalOutcome Interpreter::evaluate_line(const std::wstring& line, Context& context) {
  EvalOutcome outcome;
  try {
    ReadOutcome read = read_expressions(line);
    if (!read.ok) {
      outcome.error = std::move(read.error);
      return outcome;
    }
    Evaluator evaluator(variables_, context);
    Value value;
    for (const Value& expression : read.values)
      if (!evaluator.eval(expression, value)) {
        outcome.error = evaluator.error();
        return outcome;
      }
    // The text must be made before value is moved into the outcome.
    outcome.text = print_form(value);
    outcome.value = std::move(value);
    outcome.ok = true;
  } catch (...) {
    // Out of memory, or a context that threw.
    outcome = EvalOutcome();
    outcome.error = L"internal error";
  }
  return outcome;
}

bool looks_like_expression(const std::wstring& line) {
  for (wchar_t c : line) {
    if (c == L'(') return true;
    // Only blanks may come before the parenthesis: "  (princ 1)" is an expression, "LINE (" is
    // not, and neither is a blank line.
    if (c != L' ' && c != L'\t' && c != L'\n' && c != L'\r' && c != L'\v' && c != L'\f') return false;
  }
  return false;
}

}  // namespace brimlo::script
