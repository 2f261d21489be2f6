// file_io.cpp - reading a whole file and replacing a file atomically.
#include "support/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "support/file_checks.h"

namespace brimlo::io {

namespace {

thread_local std::string failure;

/// The temporary file being written, for remove_pending_temporary.
char pending_path[4096];
volatile std::sig_atomic_t pending = 0;

void set_pending(const std::string& path) {
  if (path.size() >= sizeof pending_path) return;
  std::memcpy(pending_path, path.c_str(), path.size() + 1);
  pending = 1;
}

/// Buffers writes to a file descriptor; remembers the first failure's errno.
class FileSink : public ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd), buffer_(new char[kSize]) {
    at_ = buffer_.get();
    end_ = at_ + kSize;
  }
  bool flush() {
    write_all({buffer_.get(), static_cast<std::size_t>(at_ - buffer_.get())});
    at_ = buffer_.get();
    return error_ == 0;
  }
  int error() const { return error_; }

 private:
  static constexpr std::size_t kSize = 1 << 20;
  void spill(std::string_view bytes) override {
    flush();
    if (bytes.size() < kSize) {
      std::memcpy(at_, bytes.data(), bytes.size());
      at_ += bytes.size();
    } else {
      write_all(bytes);
    }
  }
  void write_all(std::string_view bytes) {
    while (error_ == 0 && !bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? errno : ENOSPC;
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  int fd_;
  std::unique_ptr<char[]> buffer_;
  int error_ = 0;
};

struct FdGuard {
  int fd;
  ~FdGuard() {
    if (fd >= 0) ::close(fd);
  }
};

Brim::ErrorStatus fail(Brim::ErrorStatus status, std::string why) {
  failure = std::move(why);
  return status;
}

/// Why a file could not be made in the folder.
std::string folder_refusal(const std::string& folder, int error) {
  if (error == EACCES || error == EPERM) return "the folder " + folder + " is not writable (" + system_reason(error) + ")";
  if (error == EROFS) return "the folder " + folder + " is on a read-only file system";
  return "cannot create a file in the folder " + folder + ": " + system_reason(error);
}

/// Opens the temporary file of a save and locks it: a file of that name
/// whose save was killed is taken over; one that another save holds locked
/// is not. -1 with errno set (EWOULDBLOCK: another save holds it).
int open_temporary(const std::string& tmp) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (attempt ? O_EXCL : 0);
    int fd = ::open(tmp.c_str(), flags, 0600);
    if (fd < 0) {
      // A leftover that is no plain file of ours (a link, another user's) is removed, then made anew.
      int error = errno;
      if (attempt == 0 && (error == EACCES || error == ELOOP) && ::unlink(tmp.c_str()) == 0) continue;
      errno = error;
      return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    // Still the file of that name, a plain one with no other link: a save
    // that finished meanwhile renamed the one opened.
    struct stat by_fd {}, by_name {};
    bool same = ::fstat(fd, &by_fd) == 0 && ::lstat(tmp.c_str(), &by_name) == 0 && by_fd.st_dev == by_name.st_dev &&
                by_fd.st_ino == by_name.st_ino && S_ISREG(by_fd.st_mode) && by_fd.st_nlink == 1;
    if (same && ::ftruncate(fd, 0) == 0) return fd;
    ::close(fd);
    if (!same) (void)::unlink(tmp.c_str());
  }
  errno = EEXIST;
  return -1;
}

/// Copies the complete temporary file into the file itself, for a file with
/// several hard links. 0 or the errno of the failure.
int copy_into(int from, const std::string& target) {
  int to = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (to < 0) return errno;
  FdGuard guard{to};
  char buffer[1 << 16];
  off_t at = 0;
  for (;;) {
    ssize_t n = ::pread(from, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::pwrite(to, buffer + done, static_cast<std::size_t>(n - done), at + done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return w < 0 ? errno : ENOSPC;
      done += w;
    }
    at += n;
  }
  if (::ftruncate(to, at) != 0 || ::fsync(to) != 0) return errno;
  guard.fd = -1;
  return ::close(to) == 0 ? 0 : errno;
}

bool keep_backups = false;

/// Keeps the file as it is as its backup, just before a save replaces it.
/// 0 or the errno of the failure, with its stage in why.
int keep_backup(const std::string& target, const struct stat& st, std::string& why) {
  const std::string backup = backup_name(target);
  const std::string link_name = temporary_name(backup);
  // A link to the old content, unless the save writes into that very file.
  if (st.st_nlink == 1) {
    (void)::unlink(link_name.c_str());
    if (::link(target.c_str(), link_name.c_str()) == 0) {
      if (::rename(link_name.c_str(), backup.c_str()) == 0) return 0;
      int error = errno;
      ::unlink(link_name.c_str());
      why = "its backup " + backup + " cannot be made: " + system_reason(error);
      return error;
    }
  }
  std::string bytes;
  if (read_whole_file(target, bytes) != Brim::eOk) {
    why = "its backup cannot be made: it " + failure;
    return EIO;
  }
  // An older backup that is linked elsewhere too is replaced, not written into.
  struct stat old {};
  if (::lstat(backup.c_str(), &old) == 0 && old.st_nlink > 1) (void)::unlink(backup.c_str());
  bool was = keep_backups;
  keep_backups = false;
  Brim::ErrorStatus written = write_atomically(backup, [&](ByteSink& sink) { sink.append(bytes); });
  keep_backups = was;
  if (written == Brim::eOk) return 0;
  why = "its backup " + backup + " cannot be written: " + failure;
  return EIO;
}

}  // namespace

std::string backup_name(const std::string& file) { return file + ".bak"; }

KeepBackups::KeepBackups(bool on) : was_(keep_backups) { keep_backups = on; }

KeepBackups::~KeepBackups() { keep_backups = was_; }

const std::string& last_failure() { return failure; }

std::string temporary_name(const std::string& file) { return file + ".brimlo-save"; }

void remove_pending_temporary() noexcept {
  if (pending) ::unlink(pending_path);
  pending = 0;
}

namespace {

/// Opens a regular file to read, with its size; eOk, or the status with the
/// reason in last_failure().
Brim::ErrorStatus open_to_read(const std::string& path, FdGuard& guard, std::size_t& size) {
  // Not blocking: a FIFO would wait for a writer for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    int error = errno;
    if (error == ENOENT || error == ENOTDIR) return fail(Brim::eFileNotFound, "does not exist");
    return fail(Brim::eFileAccessErr, "cannot be read: " + system_reason(error));
  }
  guard.fd = fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(Brim::eFileAccessErr, "cannot be read: " + system_reason(errno));
  if (!S_ISREG(st.st_mode)) return fail(Brim::eFileAccessErr, "is " + kind_of(st.st_mode) + ", not a file");
  size = static_cast<std::size_t>(st.st_size);
  return Brim::eOk;
}

/// One part of a file read into its place of the block: [from, to), read in
/// pieces that are looked through for a NUL while they are in cache.
struct Part {
  std::size_t from = 0, to = 0;
  std::size_t got = 0;  ///< where reading stopped: short of to when the file shrank
  std::size_t first_nul = std::string_view::npos;
  int error = 0;

  void read(int fd, char* block) {
    constexpr std::size_t kPiece = std::size_t{1} << 18;
    got = from;
    while (got < to) {
      ssize_t n = ::pread(fd, block + got, std::min(kPiece, to - got), static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = errno;
        return;
      }
      if (n == 0) return;
      if (first_nul == std::string_view::npos)
        if (const void* nul = std::memchr(block + got, '\0', static_cast<std::size_t>(n)))
          first_nul = static_cast<std::size_t>(static_cast<const char*>(nul) - block);
      got += static_cast<std::size_t>(n);
    }
  }
};

// Past this size a file is read in parts by several threads: copying it out
// of the system's cache and first touching its pages are then the cost.
constexpr std::size_t kPartsFrom = std::size_t{16} << 20;
constexpr std::size_t kPartSize = std::size_t{8} << 20;
constexpr std::size_t kMostParts = 4;

/// The parts of a file of that size, each a whole number of pieces but the last.
std::vector<Part> parts_of(std::size_t size) {
  std::size_t count = size < kPartsFrom ? 1 : std::min(kMostParts, size / kPartSize);
  std::size_t each = (size / count + kPartSize - 1) / kPartSize * kPartSize;
  std::vector<Part> parts;
  for (std::size_t from = 0; parts.size() < count && from < size; from += each)
    parts.push_back({from, std::min(size, from + each)});
  if (parts.empty()) parts.push_back({0, 0});
  return parts;
}

/// Reads the parts, the first in this thread and the others each in a thread
/// of its own (in this one too when no thread is to be had).
void read_parts(int fd, char* block, std::vector<Part>& parts) {
  std::vector<std::thread> threads;
  std::size_t started = 1;
  try {
    for (; started < parts.size(); ++started)
      threads.emplace_back([fd, block, part = &parts[started]] { part->read(fd, block); });
  } catch (const std::system_error&) {
  }
  parts[0].read(fd, block);
  for (std::size_t k = started; k < parts.size(); ++k) parts[k].read(fd, block);
  for (std::thread& t : threads) t.join();
}

}  // namespace

Brim::ErrorStatus read_whole_file(const std::string& path, std::string& bytes) {
  FileText text;
  Brim::ErrorStatus status = read_file_text(path, text);
  if (status == Brim::eOk) bytes.assign(text.view());
  return status;
}

Brim::ErrorStatus read_file_text(const std::string& path, FileText& text) {
  FdGuard guard{-1};
  std::size_t size = 0;
  if (Brim::ErrorStatus s = open_to_read(path, guard, size); s != Brim::eOk) return s;
  // Not zero-filled: the file's bytes go straight into their place.
  auto block = std::make_unique_for_overwrite<char[]>(size);
  std::vector<Part> parts = parts_of(size);
  read_parts(guard.fd, block.get(), parts);
  // What reading in turn would have read: up to the first failure, or to
  // where the file ended when it shrank meanwhile.
  std::size_t end = 0, first_nul = std::string_view::npos;
  for (const Part& part : parts) {
    if (part.error) return fail(Brim::eFileAccessErr, "cannot be read: " + system_reason(part.error));
    end = part.got;
    if (first_nul == std::string_view::npos && part.first_nul < end) first_nul = part.first_nul;
    if (part.got < part.to) break;
  }
  text = FileText(std::move(block), end, first_nul);
  return Brim::eOk;
}

Brim::ErrorStatus write_atomically(const std::string& path, const std::function<void(ByteSink&)>& produce) {
  failure.clear();
  const std::string target = final_path(path);
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return fail(Brim::eFileAccessErr, "it is " + kind_of(st.st_mode) + ", not a file");
  if (exists && is_read_only(st)) return fail(Brim::eFileAccessErr, "the file is read-only");

  const std::string tmp = temporary_name(target);
  int fd = open_temporary(tmp);
  if (fd < 0) {
    if (errno == EWOULDBLOCK) return fail(Brim::eFileWriteError, "another program is saving it at this moment");
    return fail(Brim::eFileWriteError, folder_refusal(folder_of(target), errno));
  }
  FdGuard guard{fd};
  set_pending(tmp);
  auto give_up = [&](std::string why) {
    pending = 0;
    ::unlink(tmp.c_str());
    return fail(Brim::eFileWriteError, std::move(why));
  };

  FileSink sink(fd);
  produce(sink);
  if (!sink.flush()) return give_up("writing failed: " + system_reason(sink.error()));
  if (::fsync(fd) != 0) return give_up("writing failed: " + system_reason(errno));
  // Keep the permissions and owner an existing file had; a new file gets the usual ones.
  mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, exists ? (st.st_mode & 07777) : (0666 & ~mask)) != 0)
    return give_up("cannot set its permissions: " + system_reason(errno));
  if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) (void)::fchown(fd, st.st_uid, st.st_gid);

  if (exists && keep_backups) {
    std::string why;
    if (keep_backup(target, st, why) != 0) return give_up(why);
    set_pending(tmp);
  }
  if (exists && st.st_nlink > 1) {
    // Every hard link must see the new content, so the file is written in
    // place; the temporary file holds it complete until then.
    pending = 0;
    if (int error = copy_into(fd, target))
      return fail(Brim::eFileWriteError, "writing it in place failed (" + system_reason(error) +
                                             "), so it may be incomplete; the complete content is kept in " + tmp);
    ::unlink(tmp.c_str());
    return Brim::eOk;
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) return give_up("cannot replace it: " + system_reason(errno));
  pending = 0;
  return Brim::eOk;
}

}  // namespace brimlo::io
