// file_checks.h - what a path names, said as a reason: folders, FIFOs and
// devices are refused before an open could hang on them; symbolic links are
// followed to the file they name; read-only files are told by their mode.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace brimlo::io {

/// The system's text for an errno value ("No space left on device").
std::string system_reason(int error);

/// What a file of that type is, for a message: "a folder", "a FIFO (named
/// pipe)", "a device", "a socket"; "" for a regular file.
std::string kind_of(mode_t mode);

/// Why the path cannot be read as a file ("is a folder", "is a FIFO (named
/// pipe), not a file", "does not exist", "cannot be read: Permission denied"),
/// or nothing for a regular file that can be opened for reading.
std::optional<std::string> unreadable_reason(const std::string& path);

/// True when the file's mode bits deny writing to this user (the owner's
/// bits for its owner, the group's for its group, else the others'); the
/// super-user is held to them as well, since they say what the owner wants.
bool is_read_only(const struct stat& st);

/// The file a path finally names once every symbolic link is followed (a
/// link's relative target counts from the link's folder); the path itself
/// when it is no link. The file need not exist: a dangling link names the
/// file it would create. Links that loop give the path as it is.
std::string final_path(const std::string& path);

/// The folder part of a path ("." for a bare file name).
std::string folder_of(const std::string& path);

/// What tells one state of a file on disk from another: a save by any
/// program changes one of these.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file the path names (links followed); nothing when there is none.
std::optional<FileStamp> stamp_of(const std::string& path);

}  // namespace brimlo::io
