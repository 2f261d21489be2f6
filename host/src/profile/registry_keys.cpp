// registry_keys.cpp - the registry calls on keys: open, create, close,
// delete a tree and enumerate subkeys.
#include <cstring>

#include "brimlo/bm_registry.h"
#include "profile/call_support.h"
#include "profile/profile_store.h"
#include "support/text.h"

using namespace brimlo::profile;

// Each call resolves its handle to a key in the store's tree and then reads or edits that tree,
// inside guarded, so that an exception becomes an error code. Calls that edit copy the whole root
// before the first edit and pass the copy to commit, which puts it back when saving fails. A
// commit may replace the tree, so Key pointers must not be used after it; handles hold a folded
// path and a serial instead.
LSTATUS bmRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD /*options*/, REGSAM access, HKEY* result) {
  return guarded([&] {
    if (!result) return ERROR_INVALID_PARAMETER;
    Store& store = Store::get();
    OpenKey open;
    if (LSTATUS status = store.resolve(key, open)) return status;
    std::vector<std::wstring> names;
    if (!split_path(subKey, names)) return ERROR_INVALID_PARAMETER;
    std::vector<std::wstring> path = *open.path;
    Key* found = walk(open.key, names, &path);
    if (!found) return ERROR_FILE_NOT_FOUND;
    *result = store.open_handle(std::move(path), found->serial, access);
    return ERROR_SUCCESS;
  });
}

LSTATUS bmRegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD /*reserved*/, LPWSTR /*cls*/, DWORD /*options*/, REGSAM access,
                         void* /*security*/, HKEY* result, DWORD* disposition) {
  return guarded([&] {
    if (!result || !subKey) return ERROR_INVALID_PARAMETER;
    Store& store = Store::get();
    OpenKey open;
    if (LSTATUS status = store.resolve(key, open)) return status;
    std::vector<std::wstring> names;
    if (!split_path(subKey, names)) return ERROR_INVALID_PARAMETER;
    // Starts from the handle's own path, since a new handle stores its path from the root, not
    // from the parent handle.
    std::vector<std::wstring> path = *open.path;
    Key* at = open.key;
    std::size_t existing = 0;
    // Counts the leading names that exist. For "a\b\c" with only "a" present it stops at 1, and
    // "b" and "c" are created below "a".
    for (; existing < names.size(); ++existing) {
      std::wstring folded = brimlo::text::folded(names[existing]);
      Key* next = find_subkey(*at, folded);
      if (!next) break;
      at = next;
      path.push_back(std::move(folded));
    }
    bool create = existing < names.size();
    if (create) {
      // The right to create is needed only when a key is missing; opening an existing one passes
      // without it.
      if (!allows(open.access, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
      Key before = store.root();
      for (std::size_t i = existing; i < names.size(); ++i) {
        at = &add_subkey(*at, names[i], store.new_serial());
        path.push_back(at->folded);
      }
      // The commit puts a new tree in place; the key keeps its serial in it.
      std::uint64_t serial = at->serial;
      // On failure the new keys are gone again and *result stays unset.
      if (LSTATUS status = store.commit(std::move(before))) return status;
      *result = store.open_handle(std::move(path), serial, access);
    } else {
      *result = store.open_handle(std::move(path), at->serial, access);
    }
    if (disposition) *disposition = create ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  });
}

LSTATUS bmRegCloseKey(HKEY key) {
  return guarded([&] { return Store::get().close_handle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE; });
}

LSTATUS bmRegDeleteTree(HKEY key, LPCWSTR subKey) {
  return guarded([&] {
    Store& store = Store::get();
    OpenKey open;
    if (LSTATUS status = store.resolve(key, open)) return status;
    if (!allows(open.access, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    std::vector<std::wstring> names;
    if (!split_path(subKey, names)) return ERROR_INVALID_PARAMETER;
    // Without a subkey name the key itself is emptied but kept, so handles to it stay valid. If it
    // is already empty, nothing is saved.
    if (names.empty()) {
      if (open.key->subkeys.empty() && open.key->values.empty()) return ERROR_SUCCESS;
      Key before = store.root();
      open.key->subkeys.clear();
      open.key->values.clear();
      return store.commit(std::move(before));
    }
    std::wstring last = brimlo::text::folded(names.back());
    names.pop_back();
    Key* parent = walk(open.key, names);
    // Tested before the root is copied, so a missing key costs neither a copy nor a save.
    if (!parent || !find_subkey(*parent, last)) return ERROR_FILE_NOT_FOUND;
    Key before = store.root();
    remove_subkey(*parent, last);
    return store.commit(std::move(before));
  });
}

LSTATUS bmRegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* reserved, LPWSTR cls,
                       DWORD* clsChars, void* lastWrite) {
  return guarded([&] {
    if (!name || !nameChars || reserved || (cls && !clsChars)) return ERROR_INVALID_PARAMETER;
    OpenKey open;
    if (LSTATUS status = Store::get().resolve(key, open)) return status;
    if (!allows(open.access, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    // The index counts in folded-name order and is not a lasting position: after subkey 0 is
    // deleted, the former subkey 1 answers to index 0.
    if (index >= open.key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    if (LSTATUS status = hand_out_name(open.key->subkeys[index].name, name, nameChars)) return status;
    if (cls) {
      // The class is reported as empty; a buffer of zero characters gets no terminator.
      if (*clsChars > 0) cls[0] = L'\0';
      *clsChars = 0;
    }
    // The store keeps no times.
    if (lastWrite) std::memset(lastWrite, 0, 8);
    return ERROR_SUCCESS;
  });
}
