// main.cpp - the brimlo program: options, modules, then the drawings.
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <memory>
#include <optional>

#include "brimlo/win_display.h"
#include "editor/session.h"
#include "profile/profile_store.h"
#include "profile/profiles.h"
#include "shell/batch.h"
#include "shell/options.h"
#include "support/file_checks.h"
#include "support/file_io.h"
#include "support/host_folder.h"
#include "support/text.h"
#include "shell/web_session.h"
#include "ui/headless_driver.h"
#include "web/web_driver.h"

namespace {

// Runs the program from start to exit status. The command line is parsed first, then the scripts
// are read, so bad usage ends the run before a session exists. The session writes either to the
// plain streams or to taps that also feed the UI script's driver or the browser page. Modules are
// loaded into the session before any drawing is worked on, and control then goes to the web
// session or to the batch, whose status becomes the program's.
constexpr char kVersion[] = "brimlo 0.3.0";
/// Loaded from the program's folder unless modules are named: the layer
/// translator and the host's standards module.
constexpr const char* kDefaultModules[] = {"Stratmap.bmx", "BmStd.bmx"};

/// The user's locale for the program and the C++ streams; a UTF-8 one when
/// the environment names none that works.
void set_locale() {
  if (!std::setlocale(LC_ALL, "") || std::setlocale(LC_CTYPE, nullptr) == std::string("C"))
    std::setlocale(LC_CTYPE, "C.UTF-8");
  try {
    std::locale::global(std::locale(""));
  } catch (const std::runtime_error&) {
    // Only the character category comes from C.UTF-8; numbers keep the classic form.
    std::locale::global(std::locale(std::locale::classic(), "C.UTF-8", std::locale::ctype));
  }
}

// Appends the script's inputs to those already gathered, so -c and -s mix in the order given.
bool read_script(const std::string& path, std::vector<std::wstring>& inputs) {
  // A FIFO or a folder is refused before opening it could wait for ever.
  if (brimlo::io::unreadable_reason(path)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // getline takes the line feed only, so a CRLF file leaves a carriage return that would become
    // part of the input.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first character after blanks decides: "  ; note" is skipped, while "  LINE" is passed on
    // with its leading blanks.
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == ';') continue;
    inputs.push_back(brimlo::text::widen(line));
  }
  // The loop ends on a read error as well as at the end of the file; only the error sets bad().
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  set_locale();
  using namespace brimlo;
  shell::Options options;
  std::string error;
  if (!shell::parse_options(argc, argv, options, error)) {
    std::cerr << "brimlo: " << error << "\n" << shell::usage_text();
    return shell::kBadUsage;
  }
  if (options.help) {
    std::cout << shell::usage_text();
    return shell::kSucceeded;
  }
  if (options.version) {
    std::cout << kVersion << '\n';
    return shell::kSucceeded;
  }
  std::vector<std::wstring> inputs;
  for (const auto& input : options.inputs) {
    if (!input.from_file) {
      inputs.push_back(text::widen(input.text));
    } else if (!read_script(input.text, inputs)) {
      std::string why = io::unreadable_reason(input.text).value_or("cannot be read");
      std::cerr << "brimlo: cannot read the script " << input.text << ": it " << why << '\n';
      return shell::kBadUsage;
    }
  }

  // A UI script answers the dialogs; it sees what the command line prints.
  std::unique_ptr<ui::HeadlessDriver> driver;
  std::optional<ui::OutputTap> tap;
  // Without a buffer the stream cannot be written to; rdbuf() below gives it the tap and clears
  // the error state. The taps and streams are declared before the session, so they outlive it.
  std::ostream tapped(nullptr);
  if (options.ui_script) {
    std::string script;
    if (io::read_whole_file(*options.ui_script, script) != Brim::eOk) {
      std::cerr << "brimlo: cannot read the UI script " << *options.ui_script << ": it " << io::last_failure() << '\n';
      return shell::kBadUsage;
    }
    driver = std::make_unique<ui::HeadlessDriver>(std::cerr);
    std::wstring reason;
    if (!driver->load(text::widen(script), reason)) {
      std::cerr << "brimlo: " << *options.ui_script << ": " << text::narrow(reason) << '\n';
      return shell::kBadUsage;
    }
    tap.emplace(std::cout, *driver);
    tapped.rdbuf(&*tap);
  }
  // In the browser the page shows what the command line prints, errors too.
  web::WebDriver* page = nullptr;
  std::optional<ui::OutputTap> err_tap;
  std::ostream tapped_err(nullptr);
  if (options.ui) {
    // Captures page by reference because it is still null here: run_web_session sets it later
    // through the callback at the end of main.
    auto to_page = [&page](std::wstring_view text) {
      if (page) page->add_output(text);
    };
    // parse_options refuses --ui with --ui-script, so this tap never replaces the one made for the
    // driver.
    tap.emplace(std::cout, to_page);
    tapped.rdbuf(&*tap);
    err_tap.emplace(std::cerr, to_page);
    tapped_err.rdbuf(&*err_tap);
  }
  if (options.display_scale) BmWinSetDisplayScale(*options.display_scale);

  editor::Session session(driver || options.ui ? tapped : std::cout, options.ui ? tapped_err : std::cerr);
  if (driver) session.set_ui(driver.get());
  session.console().set_quiet(options.quiet);
  if (options.support_path) session.set_support_path(text::widen(*options.support_path));
  if (options.partial_layers) {
    std::vector<std::wstring> layers;
    for (const std::string& name : *options.partial_layers) layers.push_back(text::widen(name));
    session.set_partial_layers(std::move(layers));
  }
  if (auto warning = profile::take_warning()) std::cerr << "brimlo: " << *warning << '\n';
  if (options.profile && !profile::select_profile(text::widen(*options.profile))) {
    std::cerr << "brimlo: cannot select the profile " << *options.profile;
    if (auto warning = profile::take_warning()) std::cerr << ": " << *warning;
    std::cerr << '\n';
    return shell::kBadUsage;
  }

  if (!options.no_modules) {
    std::vector<std::string> modules = options.modules;
    bool defaults = modules.empty();
    if (defaults)
      for (const char* name : kDefaultModules) modules.push_back((std::filesystem::path(io::host_folder()) / name).string());
    for (const std::string& path : modules) {
      // A failed load is reported in either case; only for a module named with --module does it
      // also end the run.
      if (session.modules().load(path, error)) continue;
      std::cerr << "brimlo: " << error << '\n';
      // A module asked for by name must load; the default one may be missing.
      if (!defaults) return shell::kBadUsage;
    }
  }
  if (options.ui) return shell::run_web_session(session, options, [&page](web::WebDriver* d) { page = d; });
  // A prompt needs a terminal and this process to itself: a worker (worker_fd of 3 or more) or a
  // batch with -j 2 never reads inputs from stdin.
  bool interactive = options.inputs.empty() && options.jobs == 1 && options.worker_fd < 0 && isatty(STDIN_FILENO);
  int status = shell::run_drawings(session, options, inputs, interactive);
  // finish() is called whatever the status, and its failure only replaces success: a status of 2
  // from the drawings stays 2.
  if (driver && !driver->finish() && status == shell::kSucceeded) status = shell::kInputFailed;
  session.set_ui(nullptr);
  return status;
}
