// store_file.h - where the profile store file lives and how it is written and
// set aside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brimlo::profile {

/// $XDG_CONFIG_HOME/brimlo/profile.store, else ~/.config/brimlo/profile.store;
/// "" when the user has no home folder.
std::string default_store_path();

/// Makes the folders above path that are missing, private to the user.
bool make_parent_folders(const std::string& path);

/// The lock file that writers of the store take in turn: "path.lock".
std::string store_lock_path(const std::string& path);

/// Writes the text over path atomically, making missing folders first; false
/// with the reason.
bool save_store_text(const std::string& path, const std::string& text, std::string& reason);

/// Copies the bytes of a damaged store to the first of path.damaged,
/// path.damaged.1, path.damaged.2, ... that does not exist yet, so no earlier
/// copy is lost; the copy's path, or none when no copy could be made.
std::optional<std::string> keep_damaged_copy(const std::string& path, std::string_view bytes);

}  // namespace brimlo::profile
