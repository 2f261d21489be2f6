// The script interpreter with a fake context: variables, built-ins, external
// functions and commands with their argument and result conversion, and errors.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

#include "script/interpreter.h"
#include "script/printer.h"
#include "script/rb_convert.h"
#include "script_fixture.h"
#include "support/text.h"

namespace {

using brimlo::script::CallOutcome;
using brimlo::script::CallStatus;
using brimlo::script::Context;
using brimlo::script::EvalOutcome;
using brimlo::script::Interpreter;
using brimlo::script::looks_like_expression;
using brimlo::script::rb_to_value;
using brimlo::script::RbChain;
using brimlo::script::Value;
using brimlo::script::value_to_rb;
using fixture::describe;

// Drives Interpreter line by line against a FakeContext that records what reaches it and hands out
// results as resbuf chains. Tests list steps for run, which evaluates them in order on one
// interpreter, so a step can build on what earlier ones set. Variables of setq live in the
// interpreter, while getvar and setvar go to the map in the context. rb_of converts a Value to a
// chain and releases it from its RbChain, which leaves the caller owning it.
resbuf* rb_of(const Value& value) {
  RbChain chain;
  std::wstring error;
  EXPECT_TRUE(value_to_rb(value, chain, error));
  return chain.release();
}

// Records what reaches it; variables are kept as values and handed out as chains.
class FakeContext : public Context {
 public:
  // Collects the output of all princ calls with nothing put between them, so one comparison covers
  // a whole test.
  std::wstring printed;
  std::vector<std::wstring> calls;     // "NAME: args"
  std::vector<std::wstring> commands;  // the args of each command
  // Functions, not finished chains, because call_external gives each result away to the
  // interpreter; a second call needs a chain of its own.
  std::map<std::wstring, std::function<resbuf*()>> externals;
  // Keys have the form that text::folded returns, and get_var and set_var fold the name first, so
  // "clayer" and "CLAYER" reach the same entry.
  std::map<std::wstring, Value> variables = {{L"CLAYER", Value::string(L"0")}};

  void print(const std::wstring& text) override { printed += text; }

  // The call is recorded before its outcome is chosen, so functions that are unknown, fail or
  // throw show up in calls too.
  CallOutcome call_external(const std::wstring& name, const resbuf* args, resbuf*& result) override {
    calls.push_back(name + L": " + describe(args));
    // The exception has to stop inside evaluate_line: the step for (throws) expects the error
    // "internal error", without the text given here.
    if (name == L"THROWS") throw std::runtime_error("context failure");
    if (name == L"FAILS") {
      result = bmutNewRb(RTT);  // left behind on failure; the interpreter still releases it
      return {CallStatus::failed, L"fails did not work"};
    }
    auto it = externals.find(name);
    if (it == externals.end()) return {CallStatus::not_found, {}};
    result = it->second();
    return {CallStatus::ok, {}};
  }

  std::optional<std::wstring> find_file(const std::wstring& name) override {
    if (name == L"a.lsp") return L"/lib/a.lsp";
    return std::nullopt;
  }

  // False means there is no such variable, and true with a null chain means its value is nil. The
  // script sees nil in both cases, as the steps for "nothere" and "gone" show.
  bool get_var(const std::wstring& name, resbuf*& value) override {
    auto it = variables.find(brimlo::text::folded(name));
    if (it == variables.end()) return false;
    value = it->second.is_nil() ? nullptr : rb_of(it->second);
    return true;
  }

  // Refuses in two ways: CDATE with a reason, which becomes the error as it stands, and QUIET
  // without one, where the interpreter supplies "setvar rejected: quiet", using the name as the
  // script wrote it.
  bool set_var(const std::wstring& name, const resbuf& value, std::wstring& reason) override {
    if (brimlo::text::folded(name) == L"CDATE") {
      reason = L"CDATE is read-only";
      return false;
    }
    if (brimlo::text::folded(name) == L"QUIET") return false;
    std::wstring error;
    return rb_to_value(&value, variables[brimlo::text::folded(name)], error);
  }

  bool command(const resbuf* args, std::wstring& reason) override {
    commands.push_back(describe(args));
    // args is null for a plain (command), so it is tested before its type is read, and the type
    // before the string.
    if (args && args->restype == RTSTR && std::wstring(args->resval.rstring) == L"fail") {
      reason = L"unknown command";
      return false;
    }
    return true;
  }
};

struct Step {
  const wchar_t* line;
  bool ok;
  const wchar_t* text;  // the printed value, or the error
};

// Uses EXPECT and not ASSERT, so the steps after a failed one still run; as they share the
// interpreter's state, one fault can make later steps fail as well. On success the returned value
// is printed again to show that value and text agree.
void run(Interpreter& interpreter, FakeContext& context, std::initializer_list<Step> steps) {
  for (const Step& step : steps) {
    EvalOutcome outcome = interpreter.evaluate_line(step.line, context);
    EXPECT_EQ(outcome.ok, step.ok) << brimlo::text::narrow(step.line) << ": " << brimlo::text::narrow(outcome.error);
    EXPECT_EQ(step.ok ? outcome.text : outcome.error, step.text) << brimlo::text::narrow(step.line);
    if (outcome.ok) {
      EXPECT_EQ(brimlo::script::print_form(outcome.value), outcome.text);
    }
  }
}

// Setq works through its pairs from left to right: with a at 5, (setq b a a 6) gives b the old 5
// before a becomes 6. All its names are checked before any is assigned, so (setq p 1 5 2) leaves p
// nil. An error in a later expression keeps what earlier ones did, hence q is 1, but a line that
// cannot be read runs no part of itself, so (setq q 2) has no effect.
TEST(ScriptInterpreter, VariablesPersistAcrossLines) {
  Interpreter interpreter;
  FakeContext context;
  run(interpreter, context,
      {
          {L"(setq a 5 Name \"x\")", true, L"\"x\""},
          {L"a", true, L"5"},
          {L"(princ NAME)", true, L"\"x\""},
          {L"(setq b a a 6) b", true, L"5"},
          {L"(princ \" \") (princ a) (princ 'c)", true, L"C"},
          {L"unset", true, L"nil"},
          {L"(setq p 1 5 2)", false, L"bad argument type: symbolp 5"},
          {L"p", true, L"nil"},
          {L"(setq q 1) (undefined) (setq r 2)", false, L"no function definition: UNDEFINED"},
          {L"(list q r)", false, L"no function definition: LIST"},
          {L"(setq q 2) (a", false, L"malformed list on input"},
          {L"q", true, L"1"},
      });
  // The x comes from (princ NAME), then follow the space, the 6 that a holds by now, and the
  // symbol c in upper case.
  EXPECT_EQ(context.printed, L"x 6C");
  // The context is the same but the interpreter is new, so a is unset: setq variables are not
  // shared through the context.
  Interpreter other_drawing;
  run(other_drawing, context, {{L"a", true, L"nil"}});
}

// The steps on princ tell its two results apart: it writes the bare text to the context and
// returns its argument, which run then compares in print form with quotes and escapes.
TEST(ScriptInterpreter, BuiltinsAndTheirArgumentErrors) {
  Interpreter interpreter;
  FakeContext context;
  run(interpreter, context,
      {
          {L"42", true, L"42"},
          {L"\"s\"", true, L"\"s\""},
          {L"T", true, L"T"},
          {L"", true, L"nil"},
          {L"(quote (a \"b\"))", true, L"(A \"b\")"},
          {L"'x", true, L"X"},
          {L"(princ \"a\\nb\")", true, L"\"a\\nb\""},
          {L"(princ '(1 \"x\"))", true, L"(1 \"x\")"},
          {L"(princ)", true, L"nil"},
          {L"(findfile \"a.lsp\")", true, L"\"/lib/a.lsp\""},
          {L"(findfile \"none.lsp\")", true, L"nil"},
          {L"(getvar \"clayer\")", true, L"\"0\""},
          {L"(getvar \"nothere\")", true, L"nil"},
          {L"(setvar \"clayer\" \"walls\")", true, L"\"walls\""},
          {L"(getvar \"CLAYER\")", true, L"\"walls\""},
          {L"(setvar \"osmode\" '(1 2.5))", true, L"(1 2.5)"},
          {L"(getvar \"osmode\")", true, L"(1 2.5)"},
          {L"(setvar \"gone\" nil) (getvar \"gone\")", true, L"nil"},
          {L"(setvar \"cdate\" 1)", false, L"CDATE is read-only"},
          {L"(setvar \"quiet\" 1)", false, L"setvar rejected: quiet"},
          {L"(setvar \"x\" 'sym)", false, L"bad argument type: SYM"},
          {L"(5 1)", false, L"bad function: 5"},
          {L"((a) 1)", false, L"bad function: (A)"},
          {L"(setq)", false, L"too few arguments"},
          {L"(setq a)", false, L"too few arguments"},
          {L"(setq a 1 b)", false, L"too few arguments"},
          {L"(setq \"b\" 2)", false, L"bad argument type: symbolp \"b\""},
          {L"(setq nil 2)", false, L"bad argument type: symbolp nil"},
          {L"(quote)", false, L"too few arguments"},
          {L"(quote a b)", false, L"too many arguments"},
          {L"(princ 1 2)", false, L"too many arguments"},
          {L"(findfile)", false, L"too few arguments"},
          {L"(findfile \"a\" \"b\")", false, L"too many arguments"},
          {L"(findfile 5)", false, L"bad argument type: stringp 5"},
          {L"(getvar nil)", false, L"bad argument type: stringp nil"},
          {L"(getvar 'clayer)", false, L"bad argument type: stringp CLAYER"},
          {L"(setvar \"x\")", false, L"too few arguments"},
          {L"(setvar \"x\" 1 2)", false, L"too many arguments"},
          {L"(setvar 1.5 1)", false, L"bad argument type: stringp 1.5"},
      });
  // Only two calls leave a trace: (princ) has nothing to write, and (princ 1 2) is rejected before
  // it prints.
  EXPECT_EQ(context.printed, L"a\nb(1 x)");
}

// Integers from -32768 to 32767 travel as RTSHORT and those beyond as RTLONG, so 32767 and 32768
// differ in type. Arguments are evaluated from left to right before the call, which is why (Ext
// (setq v 1) (setq v 2) v) passes 1, 2 and 2.
TEST(ScriptInterpreter, ExternalCallsGetConvertedArguments) {
  Interpreter interpreter;
  FakeContext context;
  context.externals[L"EXT"] = [] { return nullptr; };
  run(interpreter, context,
      {
          {L"(ext 32767 32768 -32768 -32769 1.5 \"s\" T nil '(1 (2)))", true, L"nil"},
          {L"(Ext (setq v 1) (setq v 2) v)", true, L"nil"},
          {L"(ext)", true, L"nil"},
          {L"(unknown 1)", false, L"no function definition: UNKNOWN"},
          {L"(ext 'sym)", false, L"bad argument type: SYM"},
          {L"(fails)", false, L"fails did not work"},
          {L"(throws)", false, L"internal error"},
      });
  const std::vector<std::wstring> calls = {
      L"EXT: SHORT 32767 LONG 32768 SHORT -32768 LONG -32769 REAL 1.5 STR s T NIL LB SHORT 1 LB SHORT 2 LE LE",
      L"EXT: SHORT 1 SHORT 2 SHORT 2",
      L"EXT: ",
      L"UNKNOWN: SHORT 1",
      L"FAILS: ",
      L"THROWS: ",
  };
  // There is no entry for (ext 'sym): a symbol cannot be converted, and the error comes before the
  // context is asked. UNKNOWN does appear, since only the context can tell that the function does
  // not exist.
  EXPECT_EQ(context.calls, calls);
}

// A null chain and a single RTNIL both come back as nil. A chain that is not exactly one complete
// value is an error that names the function, as RET_OPEN shows with a list that is never closed.
TEST(ScriptInterpreter, ExternalResultsComeBackAsValues) {
  Interpreter interpreter;
  FakeContext context;
  context.externals = {
      {L"RET_NULL", [] { return nullptr; }},
      {L"RET_T", [] { return bmutNewRb(RTT); }},
      {L"RET_NIL", [] { return bmutNewRb(RTNIL); }},
      {L"RET_LONG", [] { return rb_of(Value::integer(-100000)); }},
      {L"RET_REAL", [] { return rb_of(Value::real(0.25)); }},
      {L"RET_STR", [] { return bmutBuildStringRb(RTSTR, L"tab\there"); }},
      {L"RET_LIST",
       [] {
         return rb_of(Value::list({Value::integer(1), Value::list({Value::string(L"a")})}));
       }},
      {L"RET_OPEN", [] { return bmutNewRb(RTLB); }},
      {L"RET_TWO",
       [] {
         // Two links side by side without RTLB and RTLE around them, which makes two values where
         // one is allowed.
         resbuf* rb = bmutNewRb(RTT);
         rb->rbnext = bmutNewRb(RTT);
         return rb;
       }},
  };
  run(interpreter, context,
      {
          {L"(ret_null)", true, L"nil"},
          {L"(ret_t)", true, L"T"},
          {L"(ret_nil)", true, L"nil"},
          {L"(ret_long)", true, L"-100000"},
          {L"(ret_real)", true, L"0.25"},
          {L"(ret_str)", true, L"\"tab\\there\""},
          {L"(setq got (ret_list)) got", true, L"(1 (\"a\"))"},
          {L"(ret_open)", false, L"bad result of RET_OPEN: malformed result list: RTLB without RTLE"},
          {L"(ret_two)", false, L"bad result of RET_TWO: malformed result: more than one value"},
      });
}

TEST(ScriptInterpreter, CommandsGetTheirArgumentsAsAChain) {
  Interpreter interpreter;
  FakeContext context;
  run(interpreter, context,
      {
          {L"(command \"_line\" \"0,0\" 1 2.5 nil '(1.0 2.0) \"\")", true, L"nil"},
          {L"(command)", true, L"nil"},
          {L"(command \"fail\" 40000)", false, L"unknown command"},
          {L"(command \"x\" 'sym)", false, L"bad argument type: SYM"},
      });
  // Four steps leave three entries, because the symbol stops the last command before it reaches
  // the context. The empty string is still passed as a link of its own, hence the space at the end
  // of the first entry.
  const std::vector<std::wstring> commands = {
      L"STR _line STR 0,0 SHORT 1 REAL 2.5 NIL LB REAL 1.0 REAL 2.0 LE STR ",
      L"",
      L"STR fail LONG 40000",
  };
  EXPECT_EQ(context.commands, commands);
}

// Only spaces and tabs may come before the opening parenthesis. A quoted list such as '(1)
// therefore does not count, although evaluate_line accepts quoted forms.
TEST(ScriptInterpreter, TellsExpressionsFromCommands) {
  const struct {
    const wchar_t* line;
    bool expression;
  } cases[] = {
      {L"(setq a 1)", true}, {L" \t(", true}, {L"line", false}, {L"", false},
      {L"   ", false},       {L"!a", false},  {L" x(", false},  {L"'(1)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(looks_like_expression(c.line), c.expression) << brimlo::text::narrow(c.line);
}

}  // namespace
