// bm_registry.h - the per-user profile store, reached through calls with the
// desktop platform's registry semantics. HKEY_CURRENT_USER is the user's store
// file; every successful change is saved to it at once.
#pragma once

#include <cstdint>

#include "brimlo/win_types.h"

/// An open key. Handles are never reused, so a closed one stays invalid.
struct HKEY__;
using HKEY = HKEY__*;
using LSTATUS = LONG;
using REGSAM = DWORD;

/// The root of the user's store; always open, closing it does nothing.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))

inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
inline constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
inline constexpr LSTATUS ERROR_OUTOFMEMORY = 14;
inline constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;
inline constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;
/// The store file could not be written; the change was not made.
inline constexpr LSTATUS ERROR_CANTWRITE = 1013;
/// The handle's key was deleted after it was opened.
inline constexpr LSTATUS ERROR_KEY_DELETED = 1018;
inline constexpr LSTATUS ERROR_UNSUPPORTED_TYPE = 1630;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x1;
inline constexpr REGSAM KEY_SET_VALUE = 0x2;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x4;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x8;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

/// Types bmRegGetValue accepts; a value of another type gives
/// ERROR_UNSUPPORTED_TYPE.
inline constexpr DWORD RRF_RT_REG_NONE = 0x1;
inline constexpr DWORD RRF_RT_REG_SZ = 0x2;
inline constexpr DWORD RRF_RT_REG_EXPAND_SZ = 0x4;
inline constexpr DWORD RRF_RT_REG_BINARY = 0x8;
inline constexpr DWORD RRF_RT_REG_DWORD = 0x10;
inline constexpr DWORD RRF_RT_REG_MULTI_SZ = 0x20;
inline constexpr DWORD RRF_RT_REG_QWORD = 0x40;
inline constexpr DWORD RRF_RT_ANY = 0xffff;
/// Without it, REG_EXPAND_SZ values come back with %NAME% replaced by the
/// environment and reported as REG_SZ.
inline constexpr DWORD RRF_NOEXPAND = 0x10000000;

// Key names are separated by "\" and compared ignoring case; they keep the case
// they were created with, and each is at most 255 characters. Value names also
// ignore case; a null or empty value name is the key's default value. Sizes
// are in bytes; strings are wchar_t with their terminator. None of the calls
// throws.

/// Opens subKey of key (key itself again when subKey is null or empty) with
/// the given access; *result is set only on success. options is ignored.
LSTATUS bmRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
/// Opens subKey, creating it and any missing keys on the way (which needs
/// KEY_CREATE_SUB_KEY on key). cls, options and security are ignored;
/// *disposition, when given, is REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
LSTATUS bmRegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR cls, DWORD options, REGSAM access,
                         void* security, HKEY* result, DWORD* disposition);
/// Closes a handle; ERROR_INVALID_HANDLE for one that is not open.
LSTATUS bmRegCloseKey(HKEY key);

/// Reads a value as stored (needs KEY_QUERY_VALUE); reserved must be null.
/// With data null only *bytes is set; a buffer smaller than the value gives
/// ERROR_MORE_DATA with *bytes set to the size needed.
LSTATUS bmRegQueryValueEx(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* bytes);
/// Reads a value of key or of its subKey, restricted to the types in flags
/// (RRF_RT_*); string values always come back terminated. Sizes as for
/// bmRegQueryValueEx.
LSTATUS bmRegGetValue(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD flags, DWORD* type, void* data, DWORD* bytes);
/// Sets a value (needs KEY_SET_VALUE); the bytes are kept exactly as given.
LSTATUS bmRegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD bytes);
/// Deletes a value (needs KEY_SET_VALUE).
LSTATUS bmRegDeleteValue(HKEY key, LPCWSTR valueName);
/// Deletes subKey with everything below it; with subKey null or empty, deletes
/// the values and subkeys of key but keeps key. Needs KEY_SET_VALUE on key.
LSTATUS bmRegDeleteTree(HKEY key, LPCWSTR subKey);

/// Names the index-th subkey (in order of names ignoring case; needs
/// KEY_ENUMERATE_SUB_KEYS). *nameChars holds the buffer's size in characters;
/// on success it gets the name's length without the terminator, on
/// ERROR_MORE_DATA the size needed with it. Keys have no class: cls, when
/// given, gets "". lastWrite, when given, points to 8 bytes that get zero.
LSTATUS bmRegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* reserved, LPWSTR cls,
                       DWORD* clsChars, void* lastWrite);
/// Names and reads the index-th value (in the order values were first set;
/// needs KEY_QUERY_VALUE); the default value has an empty name. Name sizes as
/// for bmRegEnumKeyEx, data sizes as for bmRegQueryValueEx; on ERROR_MORE_DATA
/// nothing is copied.
LSTATUS bmRegEnumValue(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* reserved, DWORD* type, BYTE* data,
                       DWORD* bytes);
