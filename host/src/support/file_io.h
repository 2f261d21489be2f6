// file_io.h - reading a whole file and replacing a file atomically, with the
// system's reason for every failure.
#pragma once

#include <functional>
#include <string>

#include "brimlo/brim_status.h"
#include "support/byte_sink.h"
#include "support/file_text.h"

namespace brimlo::io {

/// eFileNotFound, eFileAccessErr (unreadable, a folder, a FIFO or a device:
/// none of them is waited on) or eOk.
Brim::ErrorStatus read_whole_file(const std::string& path, std::string& bytes);
/// The same, into a block that is not zero-filled first; a large file is read
/// in parts at once, and the text knows where its first NUL byte stands.
Brim::ErrorStatus read_file_text(const std::string& path, FileText& text);

/// Writes through a temporary file beside the file, flushed to disk and
/// renamed over it; on any failure an existing file is left as it was.
/// A symbolic link is followed: the file it names is replaced, in that file's
/// folder, and the link stays. A file with several hard links is written in
/// place once the new content is complete, so that every link keeps it. The
/// file keeps its permissions and, where the system allows, its owner. A
/// read-only file is refused. The temporary file's name is the same for every
/// save of the file (temporary_name), so the next save takes over what a
/// killed one left.
Brim::ErrorStatus write_atomically(const std::string& path, const std::function<void(ByteSink&)>& produce);

/// The backup of a file: "NAME.bak" beside it.
std::string backup_name(const std::string& file);

/// While it lives, write_atomically keeps the file it replaces as the file's
/// backup (replacing an older backup): a second link to the old content, or a
/// copy when the file has other links or the file system has no links. A
/// backup that cannot be made fails the write.
class KeepBackups {
 public:
  explicit KeepBackups(bool on);
  ~KeepBackups();
  KeepBackups(const KeepBackups&) = delete;
  KeepBackups& operator=(const KeepBackups&) = delete;

 private:
  bool was_;
};

/// Why the last failed read_whole_file or write_atomically failed, without
/// the file's own name ("the folder /a is not writable (Permission denied)").
const std::string& last_failure();

/// The temporary file a save of the file writes: "NAME.brimlo-save" beside it.
std::string temporary_name(const std::string& file);

/// Removes the temporary file of the save in progress, if any; safe inside a
/// signal handler, for a program that must end at once.
void remove_pending_temporary() noexcept;

}  // namespace brimlo::io
