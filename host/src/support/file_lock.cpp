// file_lock.cpp - a drawing's lock file and the turn lock of shared files.
#include "support/file_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <map>
#include <thread>

#include "support/file_checks.h"

namespace brimlo::io {

namespace {

// Two kinds of lock are built on flock. FileLock::take opens and locks a file's lock file, checks
// that the name still leads to it, reads what an ended process left there and writes its own
// description; release removes the file again. TurnLock only polls for a lock on a file it leaves
// in place. The paths of held FileLocks are also kept in a static table, so that remove_held_locks
// can unlink them without touching any object.
constexpr std::size_t kMaxLockText = 4096;

/// The lock files held, for remove_held_locks: a few slots of fixed size,
/// since a signal handler may neither allocate nor lock.
constexpr int kHeldSlots = 8;
// A slot's path is meaningful only while the same index in held_in_use is set.
char held_paths[kHeldSlots][4096];
volatile std::sig_atomic_t held_in_use[kHeldSlots];

// Records or forgets a path. A path of 4096 bytes or more, or a ninth lock, finds no slot and goes
// unrecorded; the lock itself still holds.
void note_held(const std::string& path, bool held) {
  for (int i = 0; i < kHeldSlots; ++i) {
    if (held && !held_in_use[i] && path.size() < sizeof held_paths[i]) {
      // The path is complete before the flag is set, so a handler that interrupts here never sees
      // half a path.
      std::memcpy(held_paths[i], path.c_str(), path.size() + 1);
      held_in_use[i] = 1;
      return;
    }
    if (!held && held_in_use[i] && path == held_paths[i]) {
      held_in_use[i] = 0;
      return;
    }
  }
}

std::string host_name() {
  // Zero-filled and one byte longer than the length passed on, so a truncated name still ends in
  // NUL.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

std::string user_name() {
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) return pw->pw_name;
  // A user id without a password entry is shown as its number.
  return std::to_string(::geteuid());
}

std::string local_time_now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

/// The lock file's text: one "key value" line each.
std::string own_text() {
  return "process " + std::to_string(::getpid()) + "\nuser " + user_name() + "\nhost " + host_name() + "\nsince " +
         local_time_now() + "\n";
}

// Splits each line at its first blank, so the value of "since" keeps the blank between day and
// time. Lines without a blank are dropped, and a repeated key keeps its last value.
std::map<std::string, std::string> parse(const std::string& text) {
  std::map<std::string, std::string> fields;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (std::size_t blank = line.find(' '); blank != std::string::npos) fields[line.substr(0, blank)] = line.substr(blank + 1);
    at = end + 1;
  }
  return fields;
}

/// "process 12 of user ann on host ws1 since 2024-05-02 10:03:04", from what the lock file holds.
std::string holder_text(const std::map<std::string, std::string>& f) {
  auto field = [&](const char* key) {
    auto it = f.find(key);
    // A missing or empty field shows as "?", for example when the holder has locked the file but
    // not yet written its text.
    return it == f.end() || it->second.empty() ? std::string("?") : it->second;
  };
  return "process " + field("process") + " of user " + field("user") + " on host " + field("host") + " since " +
         field("since");
}

std::string read_all(int fd) {
  std::string text(kMaxLockText, '\0');
  // Reads from offset 0 whatever the descriptor's position; a read error gives the same empty text
  // as a new file.
  ssize_t n = ::pread(fd, text.data(), text.size(), 0);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

// Compares device and inode, the identity of a file apart from its name. lstat keeps a symbolic
// link put at the path from passing for the file it names.
bool same_file(int fd, const std::string& path) {
  struct stat by_fd {}, by_name {};
  return ::fstat(fd, &by_fd) == 0 && ::lstat(path.c_str(), &by_name) == 0 && by_fd.st_dev == by_name.st_dev &&
         by_fd.st_ino == by_name.st_ino;
}

}  // namespace

std::string lock_name(const std::string& file) { return file + ".brimlo-lock"; }

// Only unlinks: the locks themselves end when the process does and its descriptors close.
void remove_held_locks() noexcept {
  for (int i = 0; i < kHeldSlots; ++i)
    if (held_in_use[i]) ::unlink(held_paths[i]);
}

FileLock::FileLock(int fd, std::string file) : fd_(fd), file_(std::move(file)) {}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), file_(std::move(other.file_)) { other.fd_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far ends before the other is taken over; the self-check above keeps an
    // object from dropping its own lock.
    release();
    fd_ = other.fd_;
    file_ = std::move(other.file_);
    other.fd_ = -1;
  }
  return *this;
}

FileLock::~FileLock() { release(); }

void FileLock::release() {
  if (fd_ < 0) return;
  // Removed while still locked: whoever opened it meanwhile finds on locking
  // that the name no longer leads to it, and makes a new one.
  note_held(lock_name(file_), false);
  ::unlink(lock_name(file_).c_str());
  ::close(fd_);
  // Marks the object as holding nothing, so a later release returns at once.
  fd_ = -1;
}

FileLock::Result FileLock::take(const std::string& file, std::optional<FileLock>& lock, std::string& holder) {
  const std::string path = lock_name(file);
  // A new attempt is made only when the lock file was replaced between open and flock; five such
  // losses give up.
  for (int attempt = 0; attempt < 5; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      holder = "no lock file can be made beside it: " + system_reason(errno);
      return Result::kUnavailable;
    }
    // Does not wait: a holder is reported at once, described from the text it wrote.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      holder = holder_text(parse(read_all(fd)));
      ::close(fd);
      return Result::kHeld;
    }
    // The former holder may have unlinked the file after it was opened here. A lock on that
    // nameless file would exclude nobody, since the next program would create a new one.
    if (!same_file(fd, path)) {
      ::close(fd);
      continue;
    }
    std::string left = read_all(fd);
    Result result = Result::kTaken;
    // Text in a file whose lock was free means that its writer did not get to release it.
    if (!left.empty()) {
      auto fields = parse(left);
      // Its process would hold the lock: it has ended. Only one of another
      // host may still run where locks do not reach.
      auto host = fields.find("host");
      if (host != fields.end() && !host->second.empty() && host->second != host_name()) {
        holder = holder_text(fields);
        ::close(fd);
        return Result::kHeld;
      }
      holder = holder_text(fields);
      result = Result::kTakenOver;
    }
    std::string text = own_text();
    // Emptied first, so a shorter description leaves no tail of the older one.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
      holder = "the lock file " + path + " cannot be written: " + system_reason(errno);
      ::close(fd);
      return Result::kUnavailable;
    }
    // The temporary gives up its descriptor when moved from, so its destructor does not release
    // the lock.
    lock.emplace(FileLock(fd, file));
    note_held(path, true);
    return result;
  }
  holder = "the lock file " + path + " keeps changing";
  return Result::kUnavailable;
}

std::optional<TurnLock> TurnLock::wait_for(const std::string& lock_file, int timeout_ms, std::string& reason) {
  int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    reason = "the lock file " + lock_file + " cannot be opened: " + system_reason(errno);
    return std::nullopt;
  }
  // A steady clock keeps the timeout right when the system time is changed. The lock is tried
  // before the deadline is looked at, so a timeout of 0 still makes one attempt.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Held by another or interrupted by a signal: both are tried again; other errors end the wait.
    if (errno != EWOULDBLOCK && errno != EINTR) {
      reason = "the lock file " + lock_file + " cannot be locked: " + system_reason(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() >= until) {
      reason = "another program has held the lock file " + lock_file + " too long";
      ::close(fd);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return TurnLock(fd);
}

TurnLock::~TurnLock() {
  // Closing the descriptor gives up the flock; a moved-from object has -1 and closes nothing.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace brimlo::io
