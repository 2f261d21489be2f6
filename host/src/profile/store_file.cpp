// store_file.cpp - where the profile store file lives and how it is written
// and set aside.
#include "profile/store_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "support/file_checks.h"
#include "support/file_io.h"

namespace brimlo::profile {

namespace {

// Bounds the search for a free name: path.damaged, then path.damaged.1 up to path.damaged.999.
constexpr int kMaxCopies = 1000;

// Creates path and fills it, failing if the name is taken. exists sets that failure apart from
// others, so keep_damaged_copy knows whether another name can help.
bool write_new_file(const std::string& path, std::string_view bytes, bool& exists) {
  // O_EXCL makes the test and the creation one step, so two processes cannot both take the same
  // name.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  exists = fd < 0 && errno == EEXIST;
  if (fd < 0) return false;
  bool ok = true;
  // write may take just part of the bytes, so what it took is cut off the front and the rest is
  // tried again. An interrupted call is repeated.
  while (ok && !bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ok = ok && ::fsync(fd) == 0;
  // close stands on the left of && so that it runs after a failed write too; otherwise the
  // descriptor would leak.
  ok = ::close(fd) == 0 && ok;
  // A partly written copy is removed, so it neither passes for a whole one nor uses up the name.
  if (!ok) ::unlink(path.c_str());
  return ok;
}

}  // namespace

// New folders are private to the user, as the configuration folder should be.
bool make_parent_folders(const std::string& path) {
  // Starting at 1 skips the leading slash. For "/a/b/c" this makes "/a" and "/a/b" and leaves "c",
  // the file itself, alone.
  for (std::size_t sep = path.find('/', 1); sep != std::string::npos; sep = path.find('/', sep + 1)) {
    std::string folder = path.substr(0, sep);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

std::string store_lock_path(const std::string& path) { return path + ".lock"; }

std::string default_store_path() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative folder is not a valid setting and is ignored.
  if (config && config[0] == '/') return std::string(config) + "/brimlo/profile.store";
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset, and the user database is asked instead.
  if (!home || !*home) {
    const passwd* user = ::getpwuid(::getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || !*home) return "";
  return std::string(home) + "/.config/brimlo/profile.store";
}

bool save_store_text(const std::string& path, const std::string& text, std::string& reason) {
  if (!make_parent_folders(path)) {
    reason = "its folder cannot be made: " + io::system_reason(errno);
    return false;
  }
  if (io::write_atomically(path, [&](io::ByteSink& sink) { sink.append(text); }) == Brim::eOk) return true;
  reason = io::last_failure();
  return false;
}

std::optional<std::string> keep_damaged_copy(const std::string& path, std::string_view bytes) {
  for (int i = 0; i < kMaxCopies; ++i) {
    std::string copy = path + ".damaged" + (i ? "." + std::to_string(i) : "");
    bool exists = false;
    if (write_new_file(copy, bytes, exists)) return copy;
    // Failures other than a taken name end the search at once.
    if (!exists) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace brimlo::profile
