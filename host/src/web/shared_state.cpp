// shared_state.cpp - the state, drawing and inputs passed between the main
// thread and the HTTP handlers, under one lock.
#include "web/shared_state.h"

namespace brimlo::web {

// Passes data between the main thread and the handlers under one mutex, with two conditions: one
// wakes handlers that wait for a state, the other wakes the main thread when an input arrives.
// Publishing also marks the state as unseen until a response with its version is delivered.
void SharedState::publish(std::uint64_t version, std::string state_json) {
  {
    std::lock_guard lock(mutex_);
    version_ = version;
    state_ = std::move(state_json);
    seen_ = false;
  }
  state_changed_.notify_all();
}

void SharedState::publish_drawing(std::string svg) {
  std::lock_guard lock(mutex_);
  svg_ = std::move(svg);
}

void SharedState::set_file_dialog(std::optional<FileDialogScope> scope) {
  std::lock_guard lock(mutex_);
  file_dialog_ = std::move(scope);
}

std::optional<std::string> SharedState::take_input() {
  std::unique_lock lock(mutex_);
  input_arrived_.wait(lock, [&] { return closed_ || !inputs_.empty(); });
  // Inputs queued before the close are still handed out; the end is reported once the queue is
  // empty.
  if (inputs_.empty()) return std::nullopt;
  std::string input = std::move(inputs_.front());
  inputs_.pop_front();
  return input;
}

void SharedState::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  state_changed_.notify_all();
  input_arrived_.notify_all();
}

std::string SharedState::wait_state(std::optional<std::uint64_t> since, std::chrono::milliseconds timeout,
                                    std::uint64_t* version) {
  std::unique_lock lock(mutex_);
  // The predicate guards against false wakeups, and a version that already differs returns without
  // waiting.
  if (since) state_changed_.wait_for(lock, timeout, [&] { return closed_ || version_ != *since; });
  if (version) *version = version_;
  return state_;
}

void SharedState::delivered(std::uint64_t version) {
  std::lock_guard lock(mutex_);
  // A late delivery of an older version does not mark the newer state as seen.
  if (version == version_) seen_ = true;
}

std::string SharedState::drawing() const {
  std::lock_guard lock(mutex_);
  return svg_;
}

std::optional<FileDialogScope> SharedState::file_dialog() const {
  std::lock_guard lock(mutex_);
  return file_dialog_;
}

void SharedState::post_input(std::string input_json) {
  {
    std::lock_guard lock(mutex_);
    inputs_.push_back(std::move(input_json));
  }
  input_arrived_.notify_one();
}

bool SharedState::seen_since_publish() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

}  // namespace brimlo::web
