// file_lock.h - locks between processes: a drawing's lock file beside it,
// naming who holds it, and a plain lock file that writers of a shared file
// take in turn.
#pragma once

#include <optional>
#include <string>

namespace brimlo::io {

/// The lock file of a file: "NAME.brimlo-lock" beside it.
std::string lock_name(const std::string& file);

/// A file's lock, held while the object lives: the lock file names this
/// process, its user, host and start time, and is locked (flock) by it, so
/// that a lock whose process is gone is known as such. The lock file goes
/// when the lock ends.
class FileLock {
 public:
  enum class Result {
    kTaken,
    kTakenOver,    ///< the lock of a process of this host that is gone was taken over (holder: whose)
    kHeld,         ///< another program holds it (holder: who)
    kUnavailable,  ///< no lock file can be made beside the file (reason in holder)
  };
  /// Takes the lock of file (the path as it is: callers pass final paths).
  static Result take(const std::string& file, std::optional<FileLock>& lock, std::string& holder);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  const std::string& file() const { return file_; }

 private:
  FileLock(int fd, std::string file);
  void release();

  int fd_ = -1;
  std::string file_;
};

/// Removes the lock files of the locks this process holds; safe inside a
/// signal handler, for a program that must end at once.
void remove_held_locks() noexcept;

/// An exclusive lock on a lock file that stays in place (for writers of a
/// shared file taking turns), released when the object ends.
class TurnLock {
 public:
  /// Waits up to timeout_ms for the lock; nothing with the reason on failure.
  static std::optional<TurnLock> wait_for(const std::string& lock_file, int timeout_ms, std::string& reason);
  TurnLock(TurnLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TurnLock(const TurnLock&) = delete;
  TurnLock& operator=(const TurnLock&) = delete;
  TurnLock& operator=(TurnLock&&) = delete;
  ~TurnLock();

 private:
  explicit TurnLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace brimlo::io
