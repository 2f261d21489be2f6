// file_checks.cpp - what a path names, said as a reason.
#include "support/file_checks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brimlo::io {

namespace {

// Answers questions about a path from its stat data and mode bits: whether it can be read, whether
// its mode forbids writing, where its links lead and which state it is in. kind_of and
// system_reason supply the wording for unreadable_reason, in_group serves is_read_only, and
// final_path uses folder_of to resolve relative links.
constexpr int kMaxLinks = 40;  // as the kernel's own limit on links followed

bool in_group(gid_t group) {
  if (group == ::getegid()) return true;
  // The first call only asks for the number of groups; the second fills the buffer. Should that
  // one fail, the count is -1 and the loop does not run.
  int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::string buffer(static_cast<std::size_t>(count) * sizeof(gid_t), '\0');
  auto* groups = reinterpret_cast<gid_t*>(buffer.data());
  count = ::getgroups(count, groups);
  for (int i = 0; i < count; ++i)
    if (groups[i] == group) return true;
  return false;
}

}  // namespace

std::string system_reason(int error) { return std::strerror(error); }

std::string kind_of(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

std::optional<std::string> unreadable_reason(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // ENOTDIR arises when a folder part of the path is really a file, as in a.txt/b.
    if (errno == ENOENT || errno == ENOTDIR) return std::string("does not exist");
    return "cannot be read: " + system_reason(errno);
  }
  if (!S_ISREG(st.st_mode)) return "is " + kind_of(st.st_mode) + ", not a file";
  // Non-blocking, in case a FIFO has taken the file's place since the stat.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return "cannot be read: " + system_reason(errno);
  ::close(fd);
  return std::nullopt;
}

bool is_read_only(const struct stat& st) {
  // Only the first matching class counts: an owner with mode 0466 is denied even though group and
  // others may write.
  if (st.st_uid == ::geteuid()) return !(st.st_mode & S_IWUSR);
  if (in_group(st.st_gid)) return !(st.st_mode & S_IWGRP);
  // The super-user may write anything; it is held to the owner's wish instead.
  if (::geteuid() == 0) return !(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
  return !(st.st_mode & S_IWOTH);
}

std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/a" gives "/", "/a/b" gives "/a".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<FileStamp> stamp_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

std::string final_path(const std::string& path) {
  std::string current = path;
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st {};
    // A missing file ends the walk too, which is how a dangling link yields its target's name.
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    // Some file systems, such as /proc, report size 0 for a link, hence the fallback of 256.
    // readlink adds no terminator, so the string is cut to the returned length.
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
    ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n <= 0) return current;
    target.resize(static_cast<std::size_t>(n));
    current = target.front() == '/' ? target : folder_of(current) + "/" + target;
  }
  return path;
}

}  // namespace brimlo::io
