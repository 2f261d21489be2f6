// batch_signals.cpp - Ctrl+C during a batch.
#include "shell/batch_signals.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "support/file_io.h"
#include "support/file_lock.h"

namespace brimlo::shell {

namespace {

constexpr int kMaxWorkers = 1024;
volatile std::sig_atomic_t stops = 0;
volatile pid_t workers[kMaxWorkers];
struct sigaction old_int, old_term;

void say(const char* text) { (void)!::write(STDERR_FILENO, text, std::strlen(text)); }

[[noreturn]] void end_at_once(int code) {
  for (int i = 0; i < kMaxWorkers; ++i)
    if (workers[i] > 0) ::kill(workers[i], SIGTERM);
  io::remove_pending_temporary();
  io::remove_held_locks();
  ::_exit(code);
}

void on_interrupt(int) {
  stops = stops + 1;
  if (stops > 1) {
    say("\nbrimlo: stopped at once; the drawing under way is not saved\n");
    end_at_once(130);
  }
  say("\nbrimlo: stopping after the drawings under way (Ctrl+C again stops at once)\n");
}

void on_terminate(int) { end_at_once(143); }

}  // namespace

BatchSignals::BatchSignals(bool worker) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = worker ? SIG_IGN : on_interrupt;
  ::sigaction(SIGINT, &action, &old_int);
  action.sa_handler = on_terminate;
  ::sigaction(SIGTERM, &action, &old_term);
}

BatchSignals::~BatchSignals() {
  // Once stopping, the program is on its way out: a second Ctrl+C while it
  // ends must still end it at once with the interrupted status, not kill it.
  if (stops > 0) return;
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGTERM, &old_term, nullptr);
}

bool BatchSignals::stop_requested() { return stops > 0; }

void BatchSignals::set_worker(int slot, pid_t pid) {
  if (slot >= 0 && slot < kMaxWorkers) workers[slot] = pid;
}

}  // namespace brimlo::shell
