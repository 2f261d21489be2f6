// find_file.h - the editor's file search.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brimlo::editor {

class Session;

/// The folders find_file looks in for the name, in order: an absolute name's
/// own folder; else the current drawing's folder (and the folder it was read
/// from, when it is to be saved elsewhere), then each folder of the support
/// path.
std::vector<std::wstring> search_folders(Session& session, const std::wstring& name);

/// The full path of the first regular file of that name in search_folders, or nothing.
std::optional<std::wstring> find_file(Session& session, const std::wstring& name);

}  // namespace brimlo::editor
