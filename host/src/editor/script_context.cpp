// script_context.cpp - the editor side of script evaluation.
#include "editor/script_context.h"

#include <cwchar>

#include "brimlo/bm_ed_script.h"
#include "editor/find_file.h"
#include "editor/script_bridge.h"
#include "editor/session.h"
#include "editor/system_variables.h"
#include "support/text.h"

namespace brimlo::editor {

// Connects script expressions to the session: output goes to its console, names to module
// functions, variables and files, and command lists to run_command. A call finds the function in
// the current drawing, then its body in the module, and runs it inside a CallFrame from which the
// result is taken. Result chains and variable values handed out belong to the caller.
void ScriptContext::print(const std::wstring& text) { session_.console().print(text); }

script::CallOutcome ScriptContext::call_external(const std::wstring& name, const resbuf* args, resbuf*& result) {
  result = nullptr;
  Document* doc = session_.current();
  if (!doc) return {script::CallStatus::not_found, {}};
  // The name is looked up as given, and bmedDefun stores folded names, so it must arrive folded.
  auto it = doc->functions().find(name);
  if (it == doc->functions().end()) return {script::CallStatus::not_found, {}};
  // A copy, so that the call does not depend on the map entry, which the body can remove with
  // bmedUndef.
  ScriptFunction function = it->second;
  auto body = function.module->function_bodies.find(function.code);
  if (body == function.module->function_bodies.end())
    return {script::CallStatus::failed, name + L": the function has no body"};
  int code;
  {
    CallFrame frame(args, function.code);
    mod::ModuleManager::Running running(session_.modules(), function.module);
    try {
      code = body->second();
    } catch (...) {
      return {script::CallStatus::failed, name + L" ended with an exception"};
    }
    // Taken while the frame still exists, since its destructor frees a result left in it. When the
    // body throws, that is how its result is released.
    result = frame.take_result();
  }
  // Only RSERR fails the call, and a result set before it is dropped; with other codes the result
  // stands, null if none was set.
  if (code == RSERR) {
    bmutRelRb(result);
    result = nullptr;
    return {script::CallStatus::failed, name + L" failed"};
  }
  return {script::CallStatus::ok, {}};
}

std::optional<std::wstring> ScriptContext::find_file(const std::wstring& name) {
  return editor::find_file(session_, name);
}

bool ScriptContext::get_var(const std::wstring& name, resbuf*& value) {
  value = nullptr;
  resbuf v{};
  if (!get_system_variable(session_, name, v)) return false;
  value = bmutNewRb(v.restype);
  if (!value) {
    // The string was allocated with malloc for this call and has no other owner.
    if (v.restype == RTSTR) std::free(v.resval.rstring);
    return false;
  }
  value->resval = v.resval;  // the string moves into the new buffer
  return true;
}

bool ScriptContext::set_var(const std::wstring& name, const resbuf& value, std::wstring& reason) {
  if (!set_system_variable(session_, name, value, reason)) {
    // Some setters fail without a reason, such as CLAYER with no drawing open.
    if (reason.empty()) reason = L"cannot set " + name;
    return false;
  }
  return true;
}

std::vector<std::wstring> command_words(const resbuf* args) {
  std::vector<std::wstring> words;
  for (const resbuf* rb = args; rb; rb = rb->rbnext) {
    switch (rb->restype) {
      case RTSTR: words.push_back(rb->resval.rstring ? rb->resval.rstring : L""); break;
      case RTSHORT: words.push_back(std::to_wstring(rb->resval.rint)); break;
      case RTLONG: words.push_back(std::to_wstring(rb->resval.rlong)); break;
      case RTREAL: {
        wchar_t buf[64];
        // Sixteen significant digits: 0.1 gives "0.1", where seventeen would give
        // "0.10000000000000001".
        std::swprintf(buf, 64, L"%.16g", rb->resval.rreal);
        words.push_back(buf);
        break;
      }
      // RTNONE ends the list early; items after it are ignored.
      case RTNONE: return words;
      default: words.push_back(L""); break;
    }
  }
  return words;
}

bool ScriptContext::command(const resbuf* args, std::wstring& reason) {
  std::vector<std::wstring> words = command_words(args);
  if (words.empty()) return true;  // (command) alone does nothing
  return session_.run_command(words, reason) == RTNORM;
}

}  // namespace brimlo::editor
