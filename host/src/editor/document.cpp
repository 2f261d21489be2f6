// document.cpp - one open drawing in the editor.
#include "editor/document.h"

#include <filesystem>

#include "script/interpreter.h"
#include "support/text.h"

namespace brimlo::editor {

namespace fs = std::filesystem;

// Normalises paths and ties a drawing's database, path and undo journal together. A new drawing
// gets a path in the working folder but stays untitled until set_path is called.
std::wstring full_path(const std::wstring& path) {
  std::error_code ec;
  return text::widen(fs::absolute(text::narrow(path), ec).lexically_normal().string());
}

// Members are initialised in the order the class declares them: titled_ reads path_ and undo_ uses
// *db_, so both must stay declared after those.
Document::Document(std::unique_ptr<BmDbDatabase> db, std::wstring path, std::wstring untitled_name)
    : db_(std::move(db)),
      path_(std::move(path)),
      titled_(!path_.empty()),
      undo_(*db_),
      interpreter_(std::make_unique<script::Interpreter>()) {
  if (!titled_) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    path_ = text::widen((cwd / text::narrow(untitled_name)).string());
  }
  // Fixed here, so a later set_path changes prefix() but not this folder.
  source_prefix_ = prefix();
}

Document::~Document() = default;

std::wstring Document::prefix() const {
  fs::path p(text::narrow(path_));
  std::string folder = p.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return text::widen(folder);
}

std::wstring Document::name() const { return text::widen(fs::path(text::narrow(path_)).filename().string()); }

void Document::set_path(std::wstring path) {
  path_ = std::move(path);
  titled_ = true;
}

}  // namespace brimlo::editor
