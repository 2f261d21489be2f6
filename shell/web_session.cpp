// web_session.cpp - the browser session: server, signals, command lines, and
// the question about unsaved changes before the drawing closes.
#include "shell/web_session.h"

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include "brimlo/resbuf.h"
#include "brimlo/win_messages.h"
#include "editor/host_commands.h"
#include "shell/batch.h"
#include "shell/open_browser.h"
#include "support/text.h"
#include "web/json_fields.h"
#include "web/web_driver.h"

namespace brimlo::shell {

namespace {

std::string web_folder() {
  std::error_code ec;
  auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (program.parent_path() / "web").string();
}

/// Stop signals become a quit of the page's kind: the first asks about
/// unsaved changes; a second one ends the program at once.
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGINT);
    sigaddset(&set_, SIGTERM);
    sigaddset(&set_, SIGUSR1);
    // Blocked before any thread starts, so that only the waiting thread takes them.
    pthread_sigmask(SIG_BLOCK, &set_, &old_);
  }
  ~StopSignals() {
    if (thread_.joinable()) {
      pthread_kill(thread_.native_handle(), SIGUSR1);
      thread_.join();
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  /// Watches for stops; leftover is a file to remove when the program ends at once.
  void watch(web::WebDriver& driver, std::string leftover) {
    thread_ = std::thread([this, &driver, leftover = std::move(leftover)] {
      int count = 0;
      for (;;) {
        int signal = 0;
        if (sigwait(&set_, &signal) != 0 || signal == SIGUSR1) return;
        if (++count > 1) {
          std::cerr << "\nbrimlo: stopped without saving\n";
          if (!leftover.empty()) ::unlink(leftover.c_str());
          _exit(130);
        }
        std::cerr << "\nbrimlo: stopping (asking about unsaved changes in the page; stop again to quit at once)\n";
        driver.post({{"type", "quit"}});
      }
    });
  }

 private:
  sigset_t set_, old_;
  std::thread thread_;
};

/// Asks about unsaved changes; true when the drawing may close.
bool may_close(editor::Session& session, web::WebDriver& driver) {
  editor::Document* doc = session.current();
  if (!doc || !doc->modified()) return true;
  int answer = driver.message_box(L"Save changes to " + doc->name() + L"?", L"Brimlo", MB_YESNOCANCEL | MB_ICONWARNING);
  if (answer == IDNO) return true;
  if (answer != IDYES) return false;
  std::wstring path = doc->path();
  if (!doc->titled()) {
    std::vector<std::wstring> chosen;
    if (driver.file_nav_dialog(L"Save Drawing As", doc->path(), L"dxf", L"", 1, chosen) != RTNORM) return false;
    path = chosen.front();
  }
  std::wstring reason;
  if (save_document(session, *doc, path, reason)) return true;
  driver.add_output(L"\n; error: " + reason + L"\n");
  return false;
}

/// Runs a command line of the page; a fault in it is reported and the session goes on.
void run_page_input(editor::Session& session, const std::wstring& line) {
  try {
    session.run_input(line);
  } catch (const std::exception& e) {
    session.console().error(L"; error: the input failed: " + text::widen(e.what()));
  }
}

}  // namespace

int run_web_session(editor::Session& session, const Options& options,
                    const std::function<void(web::WebDriver*)>& attach) {
  StopSignals signals;
  RedirectFile start_page;
  web::WebDriver driver(session, web_folder());
  std::string error;
  if (!driver.start(options.port, error)) {
    std::cerr << "brimlo: " << error << '\n';
    return kBadUsage;
  }
  attach(&driver);
  session.set_ui(&driver);
  std::wstring reason;
  std::string path = options.drawings.empty() ? std::string() : options.drawings.front();
  int status = kSucceeded;
  if (!session.open_document(text::widen(path), reason)) {
    std::cerr << "brimlo: " << text::narrow(reason) << '\n';
    status = kBadUsage;
  } else {
    std::cout << "Brimlo is ready at " << driver.address() << std::endl;
    if (!options.no_browser) {
      std::string why;
      if (!start_page.create(driver.address(), why)) {
        std::cerr << "brimlo: " << why << '\n';
        std::cout << "Open that address in a browser." << std::endl;
      } else if (!open_in_browser(start_page.path())) {
        std::cout << "Open that address in a browser." << std::endl;
      }
    }
    signals.watch(driver, start_page.path());
    for (;;) {
      std::optional<nlohmann::json> input = driver.next_input();
      if (!input) break;
      bool quit = web::text_field(*input, "type") == "quit";
      if (!quit) {
        std::wstring line = text::widen(web::text_field(*input, "text"));
        // Output that did not end its line (a module's "Writing ...") ends it before the echo.
        session.console().new_line();
        driver.add_output(L"Command: " + line + L"\n");
        run_page_input(session, line);
        if (!session.current()) break;
        quit = driver.quit_pending();
      }
      if (!quit) continue;
      driver.clear_quit();
      if (may_close(session, driver)) break;
      driver.clear_quit();
    }
    if (editor::Document* doc = session.current()) session.close_document(doc);
    session.console().new_line();
  }
  driver.end_session();
  session.set_ui(nullptr);
  attach(nullptr);
  driver.stop();
  // Reap the browser opener if it has finished.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  return status;
}

}  // namespace brimlo::shell
