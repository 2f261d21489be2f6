// win_file.cpp - file handles over POSIX descriptors. A handle is an entry
// of a registry of its own, so that a stale or foreign handle is refused
// instead of closing some other descriptor.
#include "brimlo/win_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

#include "support/text.h"

namespace brimlo::platform {
namespace {

// Opens existing files for reading and gives the caller the address of a heap record that holds
// the descriptor. CreateFileW enters the record in one process-wide registry, ReadFile looks the
// descriptor up there, and CloseHandle takes the entry out and closes it. A handle from a caller
// serves only as a map key and is not dereferenced.
struct OpenFile {
  int fd;
};

class Registry {
 public:
  HANDLE add(int fd) {
    std::lock_guard lock(mutex_);
    auto* file = new OpenFile{fd};
    files_.emplace(file, file);
    return file;
  }
  /// The descriptor of a live handle; -1 for any other.
  int fd(HANDLE h) {
    std::lock_guard lock(mutex_);
    auto it = files_.find(h);
    return it == files_.end() ? -1 : it->second->fd;
  }
  bool remove(HANDLE h) {
    OpenFile* file = nullptr;
    {
      std::lock_guard lock(mutex_);
      auto it = files_.find(h);
      if (it == files_.end()) return false;
      file = it->second;
      files_.erase(it);
    }
    // The entry left the map under the lock, so of two closes of one handle only one gets here. A
    // failing close still ends the handle.
    bool closed = ::close(file->fd) == 0;
    delete file;
    return closed;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HANDLE, OpenFile*> files_;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace
}  // namespace brimlo::platform

using brimlo::platform::registry;

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD, HANDLE templateFile) {
  if (!fileName || !*fileName || security || templateFile) return INVALID_HANDLE_VALUE;
  if (desiredAccess != GENERIC_READ || creationDisposition != OPEN_EXISTING) return INVALID_HANDLE_VALUE;
  std::string path = brimlo::text::narrow(fileName);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return INVALID_HANDLE_VALUE;
  struct stat st {};
  // Opening a directory read-only succeeds on POSIX, so directories are refused here, on the
  // descriptor already opened.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  return registry().add(fd);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
  if (read) *read = 0;
  int fd = registry().fd(file);
  if (fd < 0 || overlapped || (!buffer && toRead > 0)) return FALSE;
  DWORD done = 0;
  auto* bytes = static_cast<char*>(buffer);
  // A read may return less than asked, so it repeats until the buffer is full or the file ends.
  // Asking 100 bytes of a 30-byte file reads 30, then 0, and reports 30 with TRUE.
  while (done < toRead) {
    ssize_t n = ::read(fd, bytes + done, toRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FALSE;
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (read) *read = done;
  return TRUE;
}

BOOL CloseHandle(HANDLE object) { return registry().remove(object) ? TRUE : FALSE; }
