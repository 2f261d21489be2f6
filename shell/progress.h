// progress.h - the progress line of a batch on a terminal: drawings done of
// all, the drawing under way and the time left, rewritten in place on the
// error stream and cleared before any other output.
#pragma once

#include <chrono>
#include <cstddef>
#include <iostream>
#include <memory>
#include <string>

namespace brimlo::shell {

class Progress {
 public:
  /// Shown only when on (stderr is a terminal and the run is not quiet).
  Progress(std::size_t total, bool on);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  /// The drawing now under way (the latest started of a parallel batch).
  void working_on(const std::string& name);
  void finished_one();
  /// Takes the line away, before other output.
  void clear();
  /// Draws the line anew.
  void draw();

  /// "12 of 1,500": counts with their thousands grouped.
  static std::string grouped(std::size_t count);

 private:
  class ClearingBuffer;
  std::size_t total_;
  std::size_t done_ = 0;
  bool on_;
  bool shown_ = false;
  std::string current_;
  std::chrono::steady_clock::time_point start_;
  std::unique_ptr<ClearingBuffer> out_, err_;
  std::streambuf* old_out_ = nullptr;
  std::streambuf* old_err_ = nullptr;
};

}  // namespace brimlo::shell
