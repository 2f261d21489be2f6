// open_browser.h - opening the session's page in the desktop's browser
// without putting its token on a command line, where every local user can
// read it: the opener is given a file that only the user can read, which
// forwards the browser to the address.
#pragma once

#include <string>

namespace brimlo::shell {

/// The forwarding file, removed when this goes.
class RedirectFile {
 public:
  RedirectFile() = default;
  ~RedirectFile() { remove(); }
  RedirectFile(const RedirectFile&) = delete;
  RedirectFile& operator=(const RedirectFile&) = delete;

  /// Writes the file (mode 0600) in $XDG_RUNTIME_DIR, else in the user's
  /// cache folder ($XDG_CACHE_HOME or ~/.cache, under brimlo/); false with the reason.
  bool create(const std::string& address, std::string& error);
  void remove();
  /// Empty until created.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// Starts the desktop's opener (xdg-open) on a file, without a shell; false when it cannot start.
bool open_in_browser(const std::string& file);

}  // namespace brimlo::shell
