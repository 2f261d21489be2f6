// drawing_list.cpp - the drawings of a batch and their output paths.
#include "shell/drawing_list.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "support/natural_order.h"
#include "support/text.h"

namespace brimlo::shell {

namespace fs = std::filesystem;

namespace {

// Compares without regard to case, so PLAN.DXF counts too. The lambda takes an unsigned char
// because std::tolower is undefined for negative values other than EOF.
bool is_dxf(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".dxf";
}

/// The identity of a file for telling one given twice: its final path.
std::string identity(const std::string& path) {
  std::error_code ec;
  // Links are resolved as far as the path exists, so a file not there yet has an identity as well.
  // On an error the absolute path is tidied by text alone, which turns a/../b.dxf into b.dxf below
  // the current folder.
  fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? fs::absolute(path, ec).lexically_normal().string() : canonical.string();
}

/// The .dxf files below folder, in name order, leaving out the output folder.
std::vector<std::string> walk(const std::string& folder, const std::string& skip, std::vector<std::string>& notes) {
  std::vector<std::string> found;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
  if (ec) {
    notes.push_back(folder + ": cannot be read: " + ec.message());
    return found;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) {
      notes.push_back(folder + ": a folder below it cannot be read: " + ec.message());
      break;
    }
    std::error_code type_ec;
    // Both sides are identities, so the output folder is recognised however it was spelled.
    // Without this step, results saved by an earlier run below the same folder would be taken as
    // input.
    if (it->is_directory(type_ec) && !skip.empty() && identity(it->path().string()) == skip) {
      it.disable_recursion_pending();
      continue;
    }
    // The type check keeps out a folder whose name ends in .dxf.
    if (is_dxf(it->path()) && it->is_regular_file(type_ec)) found.push_back(it->path().string());
  }
  // Directory iteration has no defined order. Sorting here orders the files within one given
  // folder, while the folders themselves stay in command line order.
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    return text::compare_natural(text::widen(a), text::widen(b)) < 0;
  });
  if (found.empty()) notes.push_back(folder + " holds no .dxf drawing");
  return found;
}

}  // namespace

std::vector<Drawing> list_drawings(const Options& options, std::vector<std::string>& notes) {
  std::string skip = options.output_dir ? identity(*options.output_dir) : std::string();
  std::vector<Drawing> drawings;
  std::set<std::string> seen;
  auto add = [&](const std::string& path, std::string refusal) {
    // A refused entry is kept without entering its path in seen, because the first condition
    // short-circuits. For the others, insert reports false when the identity is already there.
    if (!refusal.empty() || seen.insert(identity(path)).second) {
      drawings.push_back({path, std::move(refusal)});
      return;
    }
    notes.push_back(path + " is given more than once; it is worked on once");
  };
  for (const std::string& given : options.drawings) {
    std::error_code ec;
    // An error from is_directory counts as "not a folder", so a path that does not exist is still
    // listed and its problem shows up when it is opened.
    if (!given.empty() && fs::is_directory(given, ec)) {
      if (!options.recursive) {
        // The folder becomes an entry with a refusal, so it ends as a failed drawing in the batch
        // instead of disappearing.
        add(given, given + " is a folder (with -r the drawings in it are worked on)");
        continue;
      }
      for (const std::string& found : walk(given, skip, notes)) add(found, "");
      continue;
    }
    add(given, "");
  }
  return drawings;
}

std::string output_path(const std::string& output_dir, const std::string& drawing) {
  std::error_code ec;
  fs::path full = fs::absolute(drawing, ec).lexically_normal();
  fs::path cwd = fs::current_path(ec);
  fs::path relative = full.lexically_relative(cwd);
  // With /work as current folder and out as output folder, a/b.dxf goes to out/a/b.dxf.
  // /data/c.dxf would be ../data/c.dxf and leave the output folder, so its full path without the
  // root is used: out/data/c.dxf.
  if (relative.empty() || *relative.begin() == "..") relative = full.relative_path();
  return (fs::path(output_dir) / relative).lexically_normal().string();
}

}  // namespace brimlo::shell
