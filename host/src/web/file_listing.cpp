// file_listing.cpp - folder listings for the page's file dialog.
#include "web/file_listing.h"

#include <algorithm>
#include <filesystem>

namespace brimlo::web {

namespace fs = std::filesystem;

namespace {

// Lists one folder for a file dialog and turns a filter text into the extensions to list by.
// split_extensions yields them in lower case and without the dot, the form list_folder needs,
// since has_extension lowers only the file's own extension before it compares. An empty list of
// extensions lets every file through. Only A to Z are folded; other bytes, such as those of
// accented letters in UTF-8, stay as they are.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool has_extension(const std::string& name, const std::vector<std::string>& extensions) {
  if (extensions.empty()) return true;
  // Only what follows the last dot counts: `plan.dxf.bak` has the extension bak.
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = lower(name.substr(dot + 1));
  return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

// The kinds of drawing file a filter may name; this host's drawings of every kind are DXF files.
constexpr const char* kDrawingKinds[] = {"dwg", "dwt", "dws"};
constexpr const char* kDrawingFiles = "dxf";

bool is_drawing_kind(const std::string& ext) {
  return std::find(std::begin(kDrawingKinds), std::end(kDrawingKinds), ext) != std::end(kDrawingKinds);
}

}  // namespace

std::vector<std::string> split_extensions(const std::string& list) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at <= list.size()) {
    std::size_t end = list.find_first_of(";,", at);
    if (end == std::string::npos) end = list.size();
    std::string ext = list.substr(at, end - at);
    // Strips leading blanks, stars and dots, so " *.DWG" becomes "DWG". For "*.*" nothing else is
    // found, erase takes npos as the whole text, and the empty rest is dropped below; a filter of
    // "*.*" alone thus shows every file.
    ext.erase(0, ext.find_first_not_of(" *."));
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    if (!ext.empty() && ext != "*") out.push_back(lower(ext));
    at = end + 1;
  }
  bool drawings = std::any_of(out.begin(), out.end(), is_drawing_kind);
  if (drawings && std::find(out.begin(), out.end(), kDrawingFiles) == out.end()) out.push_back(kDrawingFiles);
  return out;
}

bool list_folder(const std::string& folder, const std::vector<std::string>& extensions, FolderListing& listing,
                 std::string& error) {
  fs::path path(folder);
  if (!path.is_absolute()) {
    error = "not an absolute folder: " + folder;
    return false;
  }
  std::error_code ec;
  // Resolves symbolic links and ".." first, so that the folder and its parent reported below are
  // the real ones.
  path = fs::weakly_canonical(path, ec);
  if (ec || !fs::is_directory(path, ec)) {
    error = "no such folder: " + folder;
    return false;
  }
  listing = FolderListing{};
  listing.folder = path.string();
  // The root is its own parent path, which is why the two are compared.
  if (path.has_parent_path() && path.parent_path() != path) listing.parent = path.parent_path().string();
  fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
  if (ec) {
    error = "cannot read the folder " + listing.folder + ": " + ec.message();
    return false;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // Kept apart from ec, which ends the loop: an entry whose type cannot be read is just left
    // out.
    std::error_code type_ec;
    if (it->is_directory(type_ec)) {
      listing.folders.push_back(name);
    } else if (it->is_regular_file(type_ec) && has_extension(name, extensions)) {
      listing.files.push_back(name);
    }
  }
  auto by_name = [](const std::string& a, const std::string& b) { return lower(a) < lower(b); };
  std::sort(listing.folders.begin(), listing.folders.end(), by_name);
  std::sort(listing.files.begin(), listing.files.end(), by_name);
  return true;
}

}  // namespace brimlo::web
