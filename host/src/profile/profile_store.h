// profile_store.h - the user's profile store: its key tree, the file it is
// kept in, and the open key handles.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "brimlo/bm_registry.h"
#include "profile/key_tree.h"

namespace brimlo::profile {

/// Points the store at a file and reads it; handles open until then become
/// invalid. A missing file is an empty store.
void open_store(const std::string& path);
/// Forgets the store and its handles; the next use reads the file at
/// default_store_path() again.
void close_store();
/// The file in use ("" when there is none); reads the store if not yet.
std::string store_path();
/// What went wrong reading the store file, as one line for the host to show,
/// given once; reads the store if not yet.
std::optional<std::string> take_warning();

/// An open handle: the key (or a deleted one's place) and the access granted.
struct OpenKey {
  Key* key = nullptr;
  REGSAM access = 0;
  const std::vector<std::wstring>* path = nullptr;  ///< folded names from the root
};

class Store {
 public:
  /// The store, read from its file on first use.
  static Store& get();

  explicit Store(std::string path);

  Key& root() { return root_; }
  std::uint64_t new_serial() { return next_serial_++; }

  HKEY open_handle(std::vector<std::wstring> folded_path, std::uint64_t serial, REGSAM access);
  /// ERROR_INVALID_HANDLE, ERROR_KEY_DELETED, or success with the handle's key.
  [[nodiscard]] LSTATUS resolve(HKEY handle, OpenKey& open);
  [[nodiscard]] bool close_handle(HKEY handle);

  /// Saves the change from before to the tree now: under the store's lock the
  /// file is read again, the change applied to what it holds and the result
  /// written, so that settings other processes saved meanwhile stay, and it
  /// becomes the tree. When the file cannot be written, the tree as it was
  /// before the change comes back and the result is ERROR_CANTWRITE.
  [[nodiscard]] LSTATUS commit(Key before);

  const std::string& path() const { return path_; }
  /// The profile this process works with once chosen: it stays, whatever
  /// other processes make current in the file meanwhile.
  std::optional<std::wstring>& chosen_profile() { return chosen_profile_; }
  std::optional<std::string> take_warning();

 private:
  struct Handle {
    std::vector<std::wstring> path;
    std::uint64_t serial;
    REGSAM access;
  };
  void load();
  bool save_merged(const Key& before, std::string& reason);

  std::string path_;
  bool writable_ = true;  ///< false when saving would destroy a file that could not be read or kept
  std::optional<std::string> warning_;
  Key root_;
  std::uint64_t next_serial_ = 1;
  std::map<std::uintptr_t, Handle> handles_;
  std::optional<std::wstring> chosen_profile_;
};

}  // namespace brimlo::profile
