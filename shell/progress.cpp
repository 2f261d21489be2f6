// progress.cpp - the progress line of a batch on a terminal.
#include "shell/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace brimlo::shell {

/// Forwards to the stream's own buffer, taking the progress line away first,
/// so that whatever a drawing prints starts on a clean line.
class Progress::ClearingBuffer : public std::streambuf {
 public:
  // The progress object must outlive this buffer, which clears the line through it and forwards to
  // the stream's original buffer.
  ClearingBuffer(std::streambuf* to, Progress& progress) : to_(to), progress_(progress) {}

 protected:
  int overflow(int c) override {
    // An eof argument carries no character to write, so the progress line stays and a value other
    // than eof reports success.
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    progress_.clear();
    return to_->sputc(static_cast<char>(c));
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    progress_.clear();
    return to_->sputn(s, n);
  }
  int sync() override { return to_->pubsync(); }

 private:
  std::streambuf* to_;
  Progress& progress_;
};

// When off, the streams keep their own buffers and both saved pointers stay null; draw then
// returns early and shown_ never becomes true, so clear never touches them.
Progress::Progress(std::size_t total, bool on) : total_(total), on_(on), start_(std::chrono::steady_clock::now()) {
  if (!on_) return;
  old_out_ = std::cout.rdbuf();
  old_err_ = std::cerr.rdbuf();
  out_ = std::make_unique<ClearingBuffer>(old_out_, *this);
  err_ = std::make_unique<ClearingBuffer>(old_err_, *this);
  std::cout.rdbuf(out_.get());
  std::cerr.rdbuf(err_.get());
}

// The streams get their own buffers back here because out_ and err_ are destroyed right after this
// body, while cout and cerr live on.
Progress::~Progress() {
  if (!on_) return;
  clear();
  std::cout.rdbuf(old_out_);
  std::cerr.rdbuf(old_err_);
}

std::string Progress::grouped(std::size_t count) {
  std::string digits = std::to_string(count);
  // Inserting from the right keeps the positions further left valid: 1234567 becomes 1234,567 at
  // 4, then 1,234,567 at 1.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

void Progress::working_on(const std::string& name) {
  current_ = name;
  draw();
}

void Progress::finished_one() {
  ++done_;
  draw();
}

void Progress::clear() {
  if (!shown_) return;
  shown_ = false;
  old_out_->pubsync();
  old_err_->sputn("\r\033[K", 4);
  old_err_->pubsync();
}

void Progress::draw() {
  if (!on_) return;
  std::string line = "[" + grouped(done_) + "/" + grouped(total_) + "]";
  if (!current_.empty() && done_ < total_) line += " " + current_;
  if (done_ > 0 && done_ < total_) {
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Mean time per finished drawing times the drawings left, rounded to whole seconds: 3 of 10
    // done in 90 s leaves 210 s, shown as 0:03:30.
    long left = static_cast<long>(elapsed / static_cast<double>(done_) * static_cast<double>(total_ - done_) + 0.5);
    char text[48];
    std::snprintf(text, sizeof text, ", %ld:%02ld:%02ld left", left / 3600, left / 60 % 60, left % 60);
    line += text;
  }
  // A line longer than the terminal would wrap, and the next one would not replace it.
  winsize size{};
  // At 80 columns, a line of 80 bytes or more is cut to 79; the width check keeps the subtraction
  // from reaching zero or below.
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1 && line.size() >= size.ws_col)
    line = line.substr(0, size.ws_col - 1);
  old_out_->pubsync();
  // Written to the saved buffer, since going through cerr would call clear and take the line away
  // again.
  old_err_->sputn("\r\033[K", 4);
  old_err_->sputn(line.data(), static_cast<std::streamsize>(line.size()));
  old_err_->pubsync();
  shown_ = true;
}

}  // namespace brimlo::shell
