// file_bytes.cpp - reading a file whole and replacing one in a single step.
#include "files/file_bytes.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "entry/utf8_text.h"

namespace {

// Files are read whole through a stream, and replaced by filling a temporary file that is then
// renamed over the target. Write and rename failures meet in one error code, which becomes the
// caller's reason text, or a question mark when the system's message does not decode.
CString ReasonOf(const std::error_code& error) {
  std::wstring text;
  if (!TextOfUtf8(error.message(), text)) text = L"?";
  return text.c_str();
}

}  // namespace

bool ReadFileBytes(const wchar_t* path, std::string& bytes) {
  std::ifstream in(Utf8Of(path), std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  // Assigned only on success, so a failed read leaves the caller's bytes alone.
  bytes = std::move(text).str();
  return true;
}

bool ReplaceFileBytes(const wchar_t* path, std::string_view bytes, CString& reason) {
  namespace fs = std::filesystem;
  const fs::path target(Utf8Of(path));
  fs::path temporary = target;
  // The process id keeps two processes writing the same target from sharing a temporary file.
  temporary += ".tmp" + std::to_string(::getpid());
  std::error_code ec;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) out.flush();
    // EIO stands in when the stream failed without setting errno, since a zero code would read as
    // success.
    if (!out) ec = std::error_code(errno ? errno : EIO, std::generic_category());
  }
  // The inner block has closed the stream by now, so the rename moves a closed file.
  if (!ec) fs::rename(temporary, target, ec);
  if (!ec) return true;
  reason = ReasonOf(ec);
  std::error_code ignored;
  fs::remove(temporary, ignored);
  return false;
}
