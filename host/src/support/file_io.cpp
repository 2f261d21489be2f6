// file_io.cpp - reading a whole file and replacing a file atomically.
#include "support/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brimlo::io {

namespace {

/// Buffers writes to a file descriptor; remembers the first failure.
class FileSink : public dxf::ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd) { buffer_.reserve(kSize); }
  void append(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() > kSize) flush();
    if (bytes.size() > kSize) write_all(bytes);
    else buffer_.append(bytes);
  }
  bool flush() {
    write_all(buffer_);
    buffer_.clear();
    return ok_;
  }
  bool ok() const { return ok_; }

 private:
  static constexpr std::size_t kSize = 1 << 20;
  void write_all(std::string_view bytes) {
    while (ok_ && !bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok_ = false;
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  int fd_;
  std::string buffer_;
  bool ok_ = true;
};

struct FdGuard {
  int fd;
  ~FdGuard() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Brim::ErrorStatus read_whole_file(const std::string& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Brim::eFileNotFound : Brim::eFileAccessErr;
  FdGuard guard{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Brim::eFileAccessErr;
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Brim::eFileAccessErr;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return Brim::eOk;
}

Brim::ErrorStatus write_atomically(const std::string& path, const std::function<void(dxf::ByteSink&)>& produce) {
  std::string tmp = path + ".XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return Brim::eFileWriteError;
  bool ok = true;
  {
    FdGuard guard{fd};
    FileSink sink(fd);
    produce(sink);
    ok = sink.flush() && ::fsync(fd) == 0;
    // Keep the permissions an existing file had; a new file gets the usual ones.
    struct stat st {};
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
    ok = ok && ::fchmod(fd, mode) == 0;
    guard.fd = -1;
    ok = (::close(fd) == 0) && ok;
  }
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return Brim::eFileWriteError;
  }
  return Brim::eOk;
}

}  // namespace brimlo::io
