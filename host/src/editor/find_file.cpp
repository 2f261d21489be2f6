// find_file.cpp - searching files for scripts and modules.
#include "editor/find_file.h"

#include <cwchar>
#include <filesystem>

#include "brimlo/bm_ed.h"
#include "editor/host_services.h"
#include "editor/session.h"
#include "support/text.h"

namespace brimlo::editor {

namespace fs = std::filesystem;

std::vector<std::wstring> search_folders(Session& session, const std::wstring& name) {
  std::vector<std::wstring> folders;
  // Paths are handled as narrow strings inside std::filesystem and widened again on the way out.
  fs::path wanted(text::narrow(name));
  if (wanted.is_absolute()) {
    folders.push_back(text::widen(wanted.parent_path().string()));
    return folders;
  }
  if (Document* doc = session.current()) {
    folders.push_back(doc->prefix());
    // The two differ once a drawing is to be saved elsewhere; files beside the original are then
    // still found, after those beside the new path.
    if (doc->source_prefix() != doc->prefix()) folders.push_back(doc->source_prefix());
  }
  for (const std::wstring& folder : session.support_path()) folders.push_back(full_path(folder));
  return folders;
}

std::optional<std::wstring> find_file(Session& session, const std::wstring& name) {
  if (name.empty()) return std::nullopt;
  fs::path wanted(text::narrow(name));
  std::vector<fs::path> candidates;
  if (wanted.is_absolute()) {
    candidates.push_back(wanted);
  } else {
    // A relative name may carry folders of its own: sub/a.lsp is looked for as sub/a.lsp under
    // each search folder.
    for (const std::wstring& folder : search_folders(session, name)) candidates.push_back(fs::path(text::narrow(folder)) / wanted);
    // A loaded module is found by its file name, wherever it was loaded from.
    for (const auto& module : session.modules().modules())
      if (module->file_name() == name) candidates.push_back(fs::path(module->instance->path));
  }
  // With an error code the check returns false instead of throwing, so a missing or unreachable
  // candidate is passed over and the next one is tried.
  std::error_code ec;
  for (const fs::path& c : candidates)
    if (fs::is_regular_file(c, ec)) return full_path(text::widen(c.string()));
  return std::nullopt;
}

}  // namespace brimlo::editor

// result is written only on success. The size counts the terminator: a path of 10 characters needs
// resultChars of at least 11.
int bmedFindFile(const wchar_t* fileName, wchar_t* result, std::size_t resultChars) {
  brimlo::editor::HostServices* host = brimlo::editor::host_services();
  if (!fileName || !result || resultChars == 0 || !host) return RTERROR;
  std::optional<std::wstring> found = host->find_file(fileName);
  if (!found) return RTERROR;
  if (found->size() + 1 > resultChars) return RTERROR;  // a cut path would name another file
  std::wmemcpy(result, found->c_str(), found->size() + 1);
  return RTNORM;
}

// Gives the folders as one string joined with "; ", for example /a; /b, which the caller frees
// with brim_free. No folders gives an empty string, not a failure.
int bmedFindFileFolders(const wchar_t* fileName, wchar_t** folders) {
  brimlo::editor::HostServices* host = brimlo::editor::host_services();
  if (!fileName || !folders || !host) return RTERROR;
  std::wstring list;
  for (const std::wstring& folder : host->find_file_folders(fileName)) list += (list.empty() ? L"" : L"; ") + folder;
  return bmutNewString(list.c_str(), *folders) == Brim::eOk ? RTNORM : RTERROR;
}
