// batch_signals.h - Ctrl+C during a batch. The first one lets the drawings
// under way finish (their saves whole) and starts no other; a second one, or
// SIGTERM, ends the program at once, after removing the temporary file of a
// save under way and stopping the workers of a parallel batch.
#pragma once

#include <sys/types.h>

namespace brimlo::shell {

class BatchSignals {
 public:
  /// A worker of a parallel batch leaves Ctrl+C to its parent (it ignores
  /// SIGINT) and ends at once on SIGTERM.
  explicit BatchSignals(bool worker);
  ~BatchSignals();
  BatchSignals(const BatchSignals&) = delete;
  BatchSignals& operator=(const BatchSignals&) = delete;

  /// A first Ctrl+C came: start no other drawing.
  static bool stop_requested();
  /// The worker processes running, which an end at once stops too (slot from 0).
  static void set_worker(int slot, pid_t pid);
};

}  // namespace brimlo::shell
