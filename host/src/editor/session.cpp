// session.cpp - the running host: drawings, modules and command-line input.
#include "editor/session.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "afx/extension_chain.h"
#include "brimlo/afx_module.h"
#include "db/store.h"
#include "dxf/reader.h"
#include "editor/drawing_files.h"
#include "editor/find_file.h"
#include "editor/host_commands.h"
#include "editor/script_context.h"
#include "editor/system_variables.h"
#include "script/interpreter.h"
#include "support/host_folder.h"
#include "support/text.h"

namespace brimlo::editor {

namespace {

// Runs the host: it opens and closes drawings, tells the modules about them and carries out
// command-line input. An input is either a script expression for the current drawing's interpreter
// or a command line, split into words and passed to run_command, which a script can also reach
// while it is evaluated. The current drawing and the working database are changed together in
// set_current. Commands and functions that modules registered hold pointers to their module, so
// they are dropped when it unloads.
std::wstring user_name() {
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return text::widen(pw->pw_name);
  if (const char* user = std::getenv("USER")) return text::widen(user);
  return L"";
}

// For "  LINE \n" b is 2 and e is 5, so four characters are kept.
std::wstring trimmed(const std::wstring& line) {
  std::size_t b = line.find_first_not_of(L" \t\r\n");
  // A line of blanks has no first character to start from; run_input treats the empty result as
  // nothing to do.
  if (b == std::wstring::npos) return L"";
  std::size_t e = line.find_last_not_of(L" \t\r\n");
  return line.substr(b, e - b + 1);
}

/// Words of a command line: separated by blanks; a word may be quoted to
/// hold blanks ("My Drawing.dxf").
std::vector<std::wstring> split_words(const std::wstring& line) {
  std::vector<std::wstring> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
    if (i >= line.size()) break;
    std::wstring word;
    // A quote counts only at the start of a word; inside one it is an ordinary character. The pair
    // "" gives an empty word, which is how a line passes an empty input.
    if (line[i] == L'"') {
      ++i;
      while (i < line.size() && line[i] != L'"') word += line[i++];
      // Steps over the closing quote; when it is missing, the word has run to the end of the line.
      if (i < line.size()) ++i;
    } else {
      while (i < line.size() && line[i] != L' ' && line[i] != L'\t') word += line[i++];
    }
    words.push_back(word);
  }
  return words;
}

}  // namespace

// The function given to commands_ reads modules_, and the one given to modules_ reads documents_.
// Both members are constructed later than their user, so neither function may be called before
// construction has got that far.
Session::Session(std::ostream& out, std::ostream& err)
    : console_(out, err),
      commands_([this] { return modules_.running(); }),
      modules_([this](const std::function<void()>& f) { for_each_document(f); }),
      login_name_(user_name()),
      undo_limit_(default_undo_limit()) {
  set_host_services(this);
  // The program has no resources of its own; modules switch theirs in.
  AFX_MODULE_STATE* state = AfxGetModuleState();
  state->m_hCurrentInstanceHandle = nullptr;
  state->m_hCurrentResourceHandle = nullptr;
  state->m_lpszCurrentAppName = L"brimlo";
  modules_.on_unload = [this](mod::Module* m) { drop_module_registrations(m); };
  modules_.on_warning = [this](const std::string& text) { console_.report(text::widen(text)); };
  // Modules and resource libraries by name: beside the program, and beside
  // the host's library where an installed program keeps them.
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) modules_.module_path().push_back(program.parent_path().string());
  std::string host = io::host_folder();
  // The host's folder is added only when it differs from the program's, so no folder is searched
  // twice. If the program's path could not be read there is nothing to compare with, and the
  // host's folder is added.
  if (!host.empty() && (ec || host != program.parent_path().string())) modules_.module_path().push_back(host);
  add_host_commands(*this);
}

// The drawings close first, while the modules are still loaded to hear of it. Unloading then calls
// drop_module_registrations, which needs the command stack. The services are withdrawn last, and
// only if they are still this session.
Session::~Session() {
  while (!documents_.empty()) close_document(documents_.back().get());
  modules_.unload_all();
  if (host_services() == this) set_host_services(nullptr);
}

void Session::drop_module_registrations(mod::Module* module) {
  commands_.remove_module(module);
  // Functions are registered per drawing, so every open drawing has to be cleared, not just the
  // current one.
  for (auto& doc : documents_)
    std::erase_if(doc->functions(), [&](const auto& entry) { return entry.second.module == module; });
  afx::release_libraries_of(mod::to_handle(module->instance.get()));
}

void Session::set_current(Document* document) {
  current_ = document;
  bmdbHostApplicationServices()->setWorkingDatabase(document ? &document->db() : nullptr);
}

// f must not open or close drawings, because that would change documents_ during the loop. The
// drawing that was current before is restored at the end.
void Session::for_each_document(const std::function<void()>& f) {
  Document* was = current_;
  for (auto& doc : documents_) {
    set_current(doc.get());
    f();
  }
  set_current(was);
}

// The new drawing joins documents_ only after its file has been claimed and read, so a failure
// returns null and leaves the open drawings and the current one as they were.
Document* Session::open_document(const std::wstring& path, std::wstring& error) {
  std::unique_ptr<BmDbDatabase> db;
  std::wstring full;
  FileClaim claim;
  if (path.empty()) {
    db = std::make_unique<BmDbDatabase>(true);
  } else {
    db = std::make_unique<BmDbDatabase>(false);
    full = full_path(path);
    if (!claim_file(path, full, claim, error)) return nullptr;
    Brim::ErrorStatus s =
        partial_layers_ ? db->readDwgFilePartial(full.c_str(), *partial_layers_) : db->readDwgFile(full.c_str());
    if (s != Brim::eOk) {
      // The reader's own message is preferred; without one the path and the status text are used.
      error = db->lastReadError().empty() ? path + L": " + std::wstring(brimErrorStatusText(s)) : db->lastReadError();
      return nullptr;
    }
    for (const std::wstring& line : db->lastReadRepairs()) console_.report(L"brimlo: " + path + L": " + line);
  }
  // The count rises for files too: a new drawing opened after one file is Drawing2.dxf.
  std::wstring untitled = L"Drawing" + std::to_wstring(++untitled_count_) + L".dxf";
  // Must be read before the next line moves db into the document. It stays empty for a new
  // drawing.
  std::string release = full.empty() ? std::string() : dxf::release_of(brimlo::db::store_of(*db).text());
  documents_.push_back(std::make_unique<Document>(std::move(db), full, untitled));
  Document* doc = documents_.back().get();
  doc->set_read_release(std::move(release));
  doc->undo().set_limit(undo_limit_);
  doc->undo().set_reporter([this](const std::wstring& line) { console_.report(line); });
  if (!claim.note.empty()) console_.report(L"brimlo: " + path + L": " + claim.note);
  give_claim(*doc, std::move(claim));
  set_current(doc);
  modules_.broadcast(BmRx::kLoadDwgMsg);
  // Set again because message handlers have run since, and the caller relies on the new drawing
  // being current.
  set_current(doc);
  return doc;
}

void Session::close_document(Document* document) {
  // Made current first, so that handlers of the unload message find the closing drawing as the
  // current one.
  set_current(document);
  modules_.broadcast(BmRx::kUnloadDwgMsg);
  std::erase_if(documents_, [&](const auto& d) { return d.get() == document; });
  // The most recently opened of the remaining drawings becomes current, not the one that was
  // current before the call.
  set_current(documents_.empty() ? nullptr : documents_.back().get());
}

void Session::set_undo_limit(std::uint64_t bytes) {
  undo_limit_ = bytes;
  // Drawings opened later take the limit from undo_limit_ in open_document.
  for (auto& doc : documents_) doc->undo().set_limit(bytes);
}

std::wstring Session::support_path_text() const {
  std::wstring out;
  for (const auto& f : support_path_) out += (out.empty() ? L"" : L":") + f;
  return out;
}

void Session::set_support_path(const std::wstring& folders) {
  support_path_.clear();
  std::size_t start = 0;
  // With "/a::/b" the parts start at 0, 3 and 4; the second has no length and is skipped. After
  // the last part start is one past the size, which ends the loop.
  while (start <= folders.size()) {
    std::size_t end = folders.find(L':', start);
    if (end == std::wstring::npos) end = folders.size();
    if (end > start) support_path_.push_back(folders.substr(start, end - start));
    start = end + 1;
  }
}

// Returns false when the inputs have run out and leaves value as it was.
bool Session::take_input(std::wstring& value) {
  if (command_inputs_.empty()) return false;
  value = command_inputs_.front();
  command_inputs_.pop_front();
  return true;
}

int Session::run_command(const std::vector<std::wstring>& words, std::wstring& reason) {
  if (words.empty() || words.front().empty()) {
    reason = L"no command given";
    return RTERROR;
  }
  Command* command = commands_.find(words.front());
  if (!command) {
    reason = L"Unknown command \"" + words.front() + L"\".";
    return RTERROR;
  }
  std::deque<std::wstring> outer;
  // Commands can nest, as when a script run by one calls another. The outer command's remaining
  // inputs are set aside here, so that the inner one can neither take them nor fail because of
  // them.
  outer.swap(command_inputs_);
  // The command's own name is not one of its inputs.
  command_inputs_.assign(words.begin() + 1, words.end());
  bool ok = true;
  if (command->host_body_) {
    ok = command->host_body_(*this, reason);
  } else {
    // Names the command's module as the running one, which bmedDefun and bmedRegFunc ask for.
    mod::ModuleManager::Running running(modules_, command->module_);
    try {
      command->body_();
    } catch (...) {
      // A module must catch its own exceptions; one that escapes fails the command, not the host.
      ok = false;
      reason = std::wstring(command->globalName()) + L": the command ended with an exception";
    }
  }
  // Every input must be used: a command that takes one value but is given A and B fails with B as
  // unexpected.
  if (ok && !command_inputs_.empty()) {
    ok = false;
    reason = std::wstring(command->globalName()) + L": unexpected input \"" + command_inputs_.front() + L"\"";
  }
  // Reached after a failure too, so the outer command gets its inputs back in either case.
  command_inputs_.swap(outer);
  return ok ? RTNORM : RTCAN;
}

void Session::fail_input(InputResult& result, const std::wstring& reason, const std::wstring& line) {
  // Only what was printed since run_input began the capture. From "Checking\nNo such layer\n" the
  // message kept is "No such layer".
  std::wstring printed = console_.captured();
  while (!printed.empty() && (printed.back() == L'\n' || printed.back() == L' ')) printed.pop_back();
  std::size_t start = printed.rfind(L'\n');
  // With no line break left, the whole text is the last line.
  result = {false, reason, printed.substr(start == std::wstring::npos ? 0 : start + 1)};
  // Quiet, the module's message of why is an error too: it names what failed.
  if (console_.quiet() && !result.message.empty()) console_.error(result.message);
  console_.error(line);
}

// The whole input is one undo group, and the first failure found gives the result its reason. The
// user interface gets its turn even after a failed input, because input_done() is called before
// result.ok is tested.
InputResult Session::run_input(const std::wstring& raw) {
  InputResult result;
  std::wstring line = trimmed(raw);
  if (line.empty()) return result;
  // Remembered because the input can make another drawing current, while the undo group belongs to
  // this one.
  Document* doc = current_;
  if (!doc) {
    result = {false, L"no drawing is open", L""};
    console_.error(L"; error: " + result.error);
    return result;
  }
  // The count is compared afterwards, so a report made anywhere during the input fails it, even
  // when the command or expression itself succeeded.
  int reports_before = reports_;
  console_.begin_capture();
  doc->undo().begin();
  if (script::looks_like_expression(line)) {
    ScriptContext context(*this);
    script::EvalOutcome outcome = doc->interpreter().evaluate_line(line, context);
    if (outcome.ok) {
      console_.new_line();
      console_.print(outcome.text + L"\n");
    } else {
      fail_input(result, outcome.error, L"; error: " + outcome.error);
    }
  } else {
    std::wstring reason;
    if (run_command(split_words(line), reason) != RTNORM) fail_input(result, reason, reason);
  }
  // The input may have closed its drawing; only a drawing still open ends its group.
  for (auto& d : documents_)
    if (d.get() == doc) doc->undo().end();
  if (result.ok && reports_ != reports_before) result = {false, L"a fatal error was reported", L""};
  // The user interface runs what it can between inputs; its failure fails the input.
  if (ui_ && !ui_->input_done() && result.ok) result = {false, L"the UI script failed", L""};
  return result;
}

void Session::report_fatal(std::wstring_view text) {
  console_.report(text);
  ++reports_;
}

bool Session::get_variable(const std::wstring& name, resbuf& value) { return get_system_variable(*this, name, value); }

bool Session::set_variable(const std::wstring& name, const resbuf& value, std::wstring& reason) {
  return set_system_variable(*this, name, value, reason);
}

// The qualifier is needed: a plain find_file here would name this member and not the free
// function.
std::optional<std::wstring> Session::find_file(const std::wstring& name) { return editor::find_file(*this, name); }

std::vector<std::wstring> Session::find_file_folders(const std::wstring& name) { return search_folders(*this, name); }

}  // namespace brimlo::editor
