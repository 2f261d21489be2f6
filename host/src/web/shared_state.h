// shared_state.h - what the main thread publishes for the HTTP handlers (the
// state document, the drawing's SVG, the open file dialog) and the inputs the
// handlers queue for the main thread. The only place both threads meet.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace brimlo::web {

/// The file dialog that is open, as the listing handler needs it.
struct FileDialogScope {
  std::string start_folder;             ///< absolute, UTF-8
  std::vector<std::string> extensions;  ///< lower case, without dots; empty: every file
};

class SharedState {
 public:
  // Main thread.
  /// Publishes a new state document; its version must grow.
  void publish(std::uint64_t version, std::string state_json);
  void publish_drawing(std::string svg);
  void set_file_dialog(std::optional<FileDialogScope> scope);
  /// The next input, waiting for one; nothing once the state is closed and no input is left.
  std::optional<std::string> take_input();
  /// Stops every wait: handlers answer at once, take_input returns what is left, then nothing.
  void close();

  // Handler threads.
  /// The state as soon as its version differs from since, or after timeout;
  /// version, when given, is set to the version of the state returned.
  std::string wait_state(std::optional<std::uint64_t> since, std::chrono::milliseconds timeout,
                         std::uint64_t* version = nullptr);
  /// A response that carried the state of that version has been written out.
  void delivered(std::uint64_t version);
  std::string drawing() const;
  std::optional<FileDialogScope> file_dialog() const;
  void post_input(std::string input_json);
  /// Whether a response has carried the latest state since it was published.
  bool seen_since_publish() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable state_changed_;
  std::condition_variable input_arrived_;
  std::uint64_t version_ = 0;
  std::string state_ = "{}";
  std::string svg_;
  std::optional<FileDialogScope> file_dialog_;
  std::deque<std::string> inputs_;
  bool closed_ = false;
  bool seen_ = false;
};

}  // namespace brimlo::web
