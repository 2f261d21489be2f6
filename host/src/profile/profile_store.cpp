// profile_store.cpp - the user's profile store: its key tree, the file it is
// kept in, and the open key handles.
#include "profile/profile_store.h"

#include <memory>

#include "profile/store_file.h"
#include "profile/store_format.h"
#include "profile/store_merge.h"
#include "support/file_io.h"
#include "support/file_lock.h"

namespace brimlo::profile {

namespace {

std::unique_ptr<Store> current;
/// Handles are numbers counted across stores, never reused, and clear of the
/// predefined roots' values.
std::uintptr_t next_handle = 0x100;
constexpr std::uintptr_t kPredefinedFirst = 0x80000000u;
constexpr std::uintptr_t kPredefinedLast = 0x800000FFu;
/// How long a save waits for another process's save of the store to end.
constexpr int kLockWaitMs = 10000;

std::uintptr_t handle_number(HKEY handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace

Store& Store::get() {
  if (!current) current = std::make_unique<Store>(default_store_path());
  return *current;
}

Store::Store(std::string path) : path_(std::move(path)) {
  root_.serial = new_serial();
  load();
}

void Store::load() {
  if (path_.empty()) {
    writable_ = false;
    warning_ = "No home folder for the profile store; settings will not be kept";
    return;
  }
  std::string bytes;
  Brim::ErrorStatus read = io::read_whole_file(path_, bytes);
  if (read == Brim::eFileNotFound) return;
  if (read != Brim::eOk) {
    writable_ = false;
    warning_ = "The profile store " + path_ + " " + io::last_failure() +
               "; starting with an empty store, changes will not be saved";
    return;
  }
  if (bytes.empty()) return;
  Key loaded;
  loaded.serial = root_.serial;
  auto fault = parse_store(bytes, loaded, next_serial_);
  if (!fault) {
    root_ = std::move(loaded);
    return;
  }
  auto copy = keep_damaged_copy(path_, bytes);
  std::string start = "The profile store " + path_ + " is damaged (" + *fault + "); starting with an empty store, ";
  if (copy) {
    warning_ = start + "the damaged file is kept as " + *copy;
    // The empty store replaces the damaged one, so the next start finds a sound file.
    std::string reason;
    if (!save_store_text(path_, format_store(root_), reason)) writable_ = false;
  } else {
    writable_ = false;
    warning_ = start + "no copy of it could be made, so changes will not be saved";
  }
}

HKEY Store::open_handle(std::vector<std::wstring> folded_path, std::uint64_t serial, REGSAM access) {
  if (next_handle >= kPredefinedFirst && next_handle <= kPredefinedLast) next_handle = kPredefinedLast + 1;
  std::uintptr_t number = next_handle++;
  handles_[number] = Handle{std::move(folded_path), serial, access};
  return reinterpret_cast<HKEY>(number);
}

LSTATUS Store::resolve(HKEY handle, OpenKey& open) {
  static const std::vector<std::wstring> kRootPath;
  if (handle == HKEY_CURRENT_USER) {
    open = OpenKey{&root_, KEY_ALL_ACCESS, &kRootPath};
    return ERROR_SUCCESS;
  }
  auto it = handles_.find(handle_number(handle));
  if (it == handles_.end()) return ERROR_INVALID_HANDLE;
  Key* key = &root_;
  for (const auto& name : it->second.path) {
    key = find_subkey(*key, name);
    if (!key) return ERROR_KEY_DELETED;
  }
  if (key->serial != it->second.serial) return ERROR_KEY_DELETED;
  open = OpenKey{key, it->second.access, &it->second.path};
  return ERROR_SUCCESS;
}

bool Store::close_handle(HKEY handle) {
  if (handle == HKEY_CURRENT_USER) return true;
  return handles_.erase(handle_number(handle)) == 1;
}

LSTATUS Store::commit(Key before) {
  std::string reason;
  if (writable_ && save_merged(before, reason)) return ERROR_SUCCESS;
  root_ = std::move(before);
  if (!reason.empty()) warning_ = "The profile store " + path_ + " cannot be saved: " + reason;
  return ERROR_CANTWRITE;
}

bool Store::save_merged(const Key& before, std::string& reason) {
  if (!make_parent_folders(path_)) {
    reason = "its folder cannot be made";
    return false;
  }
  std::optional<io::TurnLock> turn = io::TurnLock::wait_for(store_lock_path(path_), kLockWaitMs, reason);
  if (!turn) return false;
  // The file as it is now: other processes may have saved their settings
  // since this one last read or wrote it; only this change is put onto it.
  Key merged;
  std::string bytes;
  Brim::ErrorStatus read = io::read_whole_file(path_, bytes);
  if (read == Brim::eOk && !bytes.empty()) {
    std::uint64_t scratch = 1;
    if (parse_store(bytes, merged, scratch)) {
      // Damaged meanwhile: set aside, and this process's store takes its place.
      if (!keep_damaged_copy(path_, bytes)) {
        reason = "the file is damaged and no copy of it can be made";
        return false;
      }
      merged = before;
    }
  } else if (read != Brim::eOk && read != Brim::eFileNotFound) {
    reason = "it " + io::last_failure();
    return false;
  }
  NewSerial serial = [this] { return new_serial(); };
  apply_changes(before, root_, merged, serial);
  carry_serials(merged, root_, serial);
  if (!save_store_text(path_, format_store(merged), reason)) return false;
  root_ = std::move(merged);
  return true;
}

std::optional<std::string> Store::take_warning() {
  auto w = std::move(warning_);
  warning_.reset();
  return w;
}

void open_store(const std::string& path) { current = std::make_unique<Store>(path); }

void close_store() { current.reset(); }

std::string store_path() { return Store::get().path(); }

std::optional<std::string> take_warning() { return Store::get().take_warning(); }

}  // namespace brimlo::profile
