// profiles.cpp - the product's root key and the named profiles below it.
#include "profile/profiles.h"

#include <vector>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_registry.h"
#include "profile/call_support.h"
#include "profile/profile_store.h"
#include "profile/value_data.h"
#include "support/text.h"

namespace brimlo::profile {

namespace {

// Keeps the named profiles as subkeys of one key, whose default value names the current one.
// current_profile answers from the name remembered in the store, and otherwise reads that value
// and falls back to the default profile. select_profile makes the missing keys, sets the value and
// commits both as one change.
constexpr const wchar_t* kRoot = L"Software\\Brimlo\\Brimlo\\R1";
constexpr const wchar_t* kProfiles = L"Profiles";
constexpr const wchar_t* kDefaultProfile = L"Default";

std::vector<std::wstring> profiles_path() {
  std::vector<std::wstring> names;
  (void)split_path(kRoot, names);
  names.emplace_back(kProfiles);
  return names;
}

// Refuses both "" (no names) and "a\b" (two names), so a profile is always a direct subkey.
bool one_name(const std::wstring& name) {
  std::vector<std::wstring> names;
  return split_path(name.c_str(), names) && names.size() == 1;
}

Key& make_subkey(Store& store, Key& key, const std::wstring& name, bool& changed) {
  if (Key* found = find_subkey(key, text::folded(name))) return *found;
  changed = true;
  return add_subkey(key, name, store.new_serial());
}

}  // namespace

const wchar_t* product_root_key() { return kRoot; }

std::wstring current_profile() {
  Store& store = Store::get();
  if (store.chosen_profile()) return *store.chosen_profile();
  Key* profiles = walk(&store.root(), profiles_path());
  const Value* current = profiles ? find_value(*profiles, L"") : nullptr;
  // A name is never expanded: %NAME% in it is part of the profile's name.
  if (current && (current->type == REG_SZ || current->type == REG_EXPAND_SZ)) {
    std::wstring name = leading_string(current->data);
    if (one_name(name)) {
      // The value may name a profile whose key is gone; the key is then made again. The name is
      // used for this process even if that cannot be saved.
      if (!find_subkey(*profiles, text::folded(name))) (void)select_profile(name);
      store.chosen_profile() = name;
      return name;
    }
  }
  (void)select_profile(kDefaultProfile);
  store.chosen_profile() = kDefaultProfile;
  return kDefaultProfile;
}

bool select_profile(const std::wstring& name) {
  if (!one_name(name)) return false;
  Store& store = Store::get();
  // Copied before the first key is made, so that a failed commit can undo the whole change.
  Key before = store.root();
  bool changed = false;
  Key* profiles = &store.root();
  for (const auto& part : profiles_path()) profiles = &make_subkey(store, *profiles, part, changed);
  const Key& profile = make_subkey(store, *profiles, name, changed);
  // Takes the stored spelling: choosing "work" when "Work" exists writes "Work".
  std::vector<BYTE> data = string_data(profile.name);
  const Value* current = find_value(*profiles, L"");
  if (!current || current->type != REG_SZ || current->data != data) {
    changed = true;
    set_value(*profiles, L"", REG_SZ, std::move(data));
  }
  // The commit may replace the tree the profile's key lives in.
  std::wstring chosen = profile.name;
  // Choosing the profile that is already current changes nothing and so writes no file.
  if (changed && store.commit(std::move(before)) != ERROR_SUCCESS) return false;
  store.chosen_profile() = std::move(chosen);
  return true;
}

}  // namespace brimlo::profile

const wchar_t* BmDbHostApplicationServices::getRegistryProductRootKey() const {
  return brimlo::profile::product_root_key();
}
