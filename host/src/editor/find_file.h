// find_file.h - the editor's file search.
#pragma once

#include <optional>
#include <string>

namespace brimlo::editor {

class Session;

/// An absolute path as it is; else the current drawing's folder, then each
/// folder of the support path. The full path of a regular file, or nothing.
std::optional<std::wstring> find_file(Session& session, const std::wstring& name);

}  // namespace brimlo::editor
