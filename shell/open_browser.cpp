// open_browser.cpp - the forwarding file and the desktop's opener.
#include "shell/open_browser.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

// Opens an address in the desktop's browser by way of a small HTML page that forwards to it.
// RedirectFile picks a folder, writes the page and owns the file; open_in_browser then starts the
// opener on its path. The object must live until the browser has read the page, since its
// destructor deletes the file.
extern char** environ;

namespace brimlo::shell {

namespace {

namespace fs = std::filesystem;

/// $XDG_RUNTIME_DIR when it is what it must be: an absolute folder of this user that no one else may enter.
std::string runtime_folder() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (!dir || dir[0] != '/' || ::stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  // A mode of 0700 leaves 0 under the mask 077 and passes; 0750 leaves 050 and is refused.
  return st.st_uid == ::getuid() && (st.st_mode & 077) == 0 ? dir : "";
}

/// brimlo/ in the user's cache folder, made (mode 0700) when missing; empty when there is no home.
std::string cache_folder() {
  std::string base;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // A relative XDG_CACHE_HOME is ignored, as it would depend on the working folder.
  if (cache && cache[0] == '/') {
    base = cache;
  } else {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, and the user database is asked instead.
    if (!home || !*home) {
      const passwd* user = ::getpwuid(::getuid());
      home = user ? user->pw_dir : nullptr;
    }
    if (!home || !*home) return "";
    base = std::string(home) + "/.cache";
  }
  std::string folder = base + "/brimlo";
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Decides by what is there now, not by ec.
  if (!fs::is_directory(folder, ec)) return "";
  ::chmod(folder.c_str(), 0700);
  return folder;
}

// Escapes for text and double-quoted attributes. One pass over the input never escapes its own
// output: "a&b" gives "a&amp;b".
std::string html_escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // write may take only a part: after 300 of 400 bytes the next call sends the last 100.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool RedirectFile::create(const std::string& address, std::string& error) {
  // One object owns one file at most, so an earlier one goes first.
  remove();
  std::string folder = runtime_folder();
  if (folder.empty()) folder = cache_folder();
  if (folder.empty()) {
    error = "no folder of the user's own to put the browser's start page in";
    return false;
  }
  std::string name = folder + "/brimlo-open-XXXXXX.html";
  // mkstemps fills in the X's in place, so it needs a writable, null-terminated copy; the 5 passed
  // to it is the length of ".html".
  std::vector<char> pattern(name.begin(), name.end());
  pattern.push_back('\0');
  // A new file of a unique name, never one that is there already (or a link someone put there).
  int fd = ::mkstemps(pattern.data(), 5);
  if (fd < 0) {
    error = "cannot write in " + folder + ": " + std::strerror(errno);
    return false;
  }
  // Kept as soon as the file exists, so that remove() finds it after a failure.
  path_ = pattern.data();
  std::string url = html_escaped(address);
  std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n";
  page += "<meta http-equiv=\"refresh\" content=\"0;url=" + url + "\">\n";
  page += "<title>Brimlo</title></head>\n";
  page += "<body><p>Opening <a href=\"" + url + "\">the Brimlo session</a>...</p></body></html>\n";
  // The mode is set before the address is written.
  bool ok = ::fchmod(fd, 0600) == 0 && write_all(fd, page);
  // close comes first in the expression, so it runs even after a failed write.
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    // The message needs path_, which remove() clears.
    error = "cannot write " + path_;
    remove();
  }
  return ok;
}

void RedirectFile::remove() {
  if (path_.empty()) return;
  ::unlink(path_.c_str());
  path_.clear();
}

bool open_in_browser(const std::string& file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  std::string opener = "xdg-open";
  char* argv[] = {opener.data(), const_cast<char*>(file.c_str()), nullptr};
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // Tells only that the opener started, not that a page was shown.
  return rc == 0;
}

}  // namespace brimlo::shell
