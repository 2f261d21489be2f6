// console.cpp - the command line's output.
#include "editor/console.h"

#include "support/text.h"

namespace brimlo::editor {

// Sends text to the output or error stream and remembers whether the output stands at the start of
// a line, so that error lines never continue a half-written one. Only writes to out_ update that
// state, and empty text must return early because back() needs a character.
void Console::write(std::ostream& stream, std::wstring_view text) {
  if (text.empty()) return;
  stream << text::narrow(text);
  stream.flush();
  if (&stream == out_) at_line_start_ = text.back() == L'\n';
}

namespace {
constexpr std::size_t kCaptureLimit = 4096;
}

void Console::print(std::wstring_view text) {
  // The end of what was printed matters most: a failure's message comes last.
  captured_.append(text);
  // Drops the oldest characters: 4000 held plus 200 new makes 4200, so the first 104 go.
  if (captured_.size() > kCaptureLimit) captured_.erase(0, captured_.size() - kCaptureLimit);
  if (!quiet_) write(*out_, text);
}

void Console::new_line() {
  if (!quiet_ && !at_line_start_) write(*out_, L"\n");
}

void Console::error(std::wstring_view text) {
  std::wstring line(text);
  while (!line.empty() && line.front() == L'\n') line.erase(0, 1);
  if (line.empty() || line.back() != L'\n') line += L'\n';
  if (quiet_) {
    write(*err_, line);
    return;
  }
  new_line();
  write(*out_, line);
}

void Console::report(std::wstring_view text) {
  std::wstring line(text);
  while (!line.empty() && line.front() == L'\n') line.erase(0, 1);
  if (line.empty() || line.back() != L'\n') line += L'\n';
  if (!quiet_) {
    new_line();
    write(*out_, line);
  }
  write(*err_, line);
}

}  // namespace brimlo::editor
