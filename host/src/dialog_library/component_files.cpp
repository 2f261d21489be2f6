// component_files.cpp - finding and reading the host's definition files. A
// file is parsed once per change of its modification time.
#include "dialog_library/component_files.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "support/file_io.h"
#include "support/host_folder.h"
#include "support/text.h"

namespace brimlo::uilib {

namespace {

namespace fs = std::filesystem;

// Resolves component names to files in the host's folder and parses them as XML. load_component
// gets the path from component_file and shares one parsed tree per path until the file's
// modification time changes. Callers hold shared pointers, so a tree replaced in the cache lives
// on while it is in use.
struct Cached {
  fs::file_time_type stamp;
  std::shared_ptr<const XmlElement> root;
};

}  // namespace

std::string component_file(const std::wstring& name) {
  if (name.size() < 2 || name[0] != L'/') return {};
  std::size_t semicolon = name.find(L';');
  // A semicolon at position 1 means the library name is empty. For "/Lib;component/a/b.xaml" the
  // relative path is "a/b.xaml".
  if (semicolon == std::wstring::npos || semicolon == 1) return {};
  constexpr std::wstring_view kComponent = L"component/";
  std::wstring_view rest = std::wstring_view(name).substr(semicolon + 1);
  if (rest.size() <= kComponent.size() || !text::equal_ignoring_case(rest.substr(0, kComponent.size()), kComponent))
    return {};
  // Normalising turns "a/../../b" into "../b", so checking the first part for ".." is enough to
  // catch a path that climbs out.
  fs::path relative = fs::path(text::narrow(rest.substr(kComponent.size()))).lexically_normal();
  if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") return {};
  fs::path folder = io::host_folder();
  if (folder.empty()) return {};
  return (folder / relative).string();
}

std::shared_ptr<const XmlElement> load_component(const std::wstring& name, std::string& error) {
  static std::map<std::string, Cached> cache;
  std::string path = component_file(name);
  if (path.empty()) {
    // Built in place: the concatenation of a literal and a temporary trips a
    // false -Wrestrict of the optimiser.
    error = text::narrow(name);
    error.insert(error.begin(), '\'');
    error += "' does not name a component file";
    return nullptr;
  }
  std::error_code ec;
  // The time is taken before the read, so a file changed in between is parsed again on the next
  // call. If it cannot be had, the cache is neither searched nor filled.
  fs::file_time_type stamp = fs::last_write_time(path, ec);
  if (!ec) {
    auto found = cache.find(path);
    if (found != cache.end() && found->second.stamp == stamp) return found->second.root;
  }
  std::string bytes;
  if (io::read_whole_file(path, bytes) != Brim::eOk) {
    error = path + ": cannot be read";
    return nullptr;
  }
  std::string reason;
  std::shared_ptr<const XmlElement> root = parse_xml(bytes, reason);
  if (!root) {
    error = path + ": " + reason;
    return nullptr;
  }
  if (!ec) cache[path] = {stamp, root};
  return root;
}

}  // namespace brimlo::uilib
