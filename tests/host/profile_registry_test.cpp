// The registry calls over the profile store: names ignoring case, the default
// value, types and sizes, access rights, type filters, failed opens, deleting
// trees and enumerating.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "brimlo/bm_registry.h"
#include "profile/profile_store.h"

namespace {

// The tests drive the public registry calls against a store in a temporary folder that is new for
// each test. The helpers turn strings and numbers into the raw bytes the calls take, and the
// fixture opens the store, creates keys, and sets and reads values. Most tests then run a table of
// inputs through one call and compare status, type and sizes. Sizes go in as capacity and come out
// as the length used or needed, so they are set again before a buffer is reused. Handles stay open
// until closed by hand, and some tests keep one past its close or past the deletion of its key on
// purpose.
std::vector<BYTE> bytes_of(const void* p, std::size_t n) {
  auto b = static_cast<const BYTE*>(p);
  return {b, b + n};
}
// The terminator is counted, so an empty string still gives one wide character of data.
std::vector<BYTE> wide(const std::wstring& s) { return bytes_of(s.c_str(), (s.size() + 1) * sizeof(wchar_t)); }
std::vector<BYTE> dword(DWORD n) { return bytes_of(&n, sizeof n); }

class Registry : public ::testing::Test {
 protected:
  // mkdtemp writes the final name into the template in place, which is why it gets a mutable
  // string, and dir_ is taken from it only afterwards.
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "profile_registry_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    brimlo::profile::open_store(dir_ + "/profile.store");
  }
  // The store is closed before its folder goes, so the next test's SetUp starts with no store
  // open.
  void TearDown() override {
    brimlo::profile::close_store();
    std::filesystem::remove_all(dir_);
  }
  // The caller closes the handle. Missing keys along the path are created too, so one call can
  // make a whole branch.
  HKEY create(const wchar_t* path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(bmRegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, access, nullptr, &key, nullptr), ERROR_SUCCESS);
    return key;
  }
  static void set(HKEY key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
    ASSERT_EQ(bmRegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
  }
  // Asks for the size with no buffer first, then reads into one of exactly that size. A missing
  // value gives an empty vector, the same as a value with no data, so tests that care about the
  // difference check the status themselves.
  static std::vector<BYTE> query(HKEY key, const wchar_t* name, DWORD* type = nullptr) {
    DWORD size = 0;
    if (bmRegQueryValueEx(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS) return {};
    std::vector<BYTE> data(size);
    EXPECT_EQ(bmRegQueryValueEx(key, name, nullptr, type, data.data(), &size), ERROR_SUCCESS);
    return data;
  }
  std::string dir_;
};

TEST_F(Registry, NamesIgnoreCaseAndKeepTheirCase) {
  HKEY made = create(L"Software\\MixedCase\\Sub");
  DWORD disposition = 0;
  HKEY again = nullptr;
  ASSERT_EQ(bmRegCreateKeyEx(HKEY_CURRENT_USER, L"SOFTWARE\\mixedcase", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &again,
                             &disposition),
            ERROR_SUCCESS);
  // The parent was made on the way to Sub, so a differently cased path must find it and not add a
  // second key.
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  set(made, L"Width", REG_DWORD, dword(7));
  set(made, L"WIDTH", REG_DWORD, dword(8));  // the same value

  HKEY opened = nullptr;
  ASSERT_EQ(bmRegOpenKeyEx(HKEY_CURRENT_USER, L"software\\MIXEDCASE\\sUB", 0, KEY_READ, &opened), ERROR_SUCCESS);
  // 8 shows that the second set replaced the first. The enumeration below shows that the spelling
  // of the first set, Width, is the one kept.
  EXPECT_EQ(query(opened, L"width"), dword(8));
  wchar_t name[32];
  DWORD chars = 32;
  ASSERT_EQ(bmRegEnumValue(opened, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(name, chars), L"Width");
  EXPECT_EQ(bmRegEnumValue(opened, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  chars = 32;
  ASSERT_EQ(bmRegEnumKeyEx(again, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(name, chars), L"Sub");
  for (HKEY k : {made, again, opened}) EXPECT_EQ(bmRegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(Registry, NullAndEmptyNamesAreTheDefaultValue) {
  HKEY key = create(L"Software\\Default");
  // A new key has no default value at all, which is different from an empty one.
  EXPECT_EQ(bmRegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  set(key, nullptr, REG_SZ, wide(L"unnamed"));
  EXPECT_EQ(query(key, L""), wide(L"unnamed"));
  wchar_t name[8] = L"x";
  DWORD chars = 8;
  ASSERT_EQ(bmRegEnumValue(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // chars went in as the capacity 8 and comes back as the name's length, 0, with the buffer
  // holding just a terminator.
  EXPECT_EQ(chars, 0u);
  EXPECT_EQ(name[0], L'\0');
  EXPECT_EQ(bmRegDeleteValue(key, L""), ERROR_SUCCESS);
  EXPECT_EQ(bmRegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  bmRegCloseKey(key);
}

TEST_F(Registry, ValuesKeepTypeAndBytesAndReportSizes) {
  const std::uint64_t big = 0x0102030405060708ull;
  const struct {
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {REG_SZ, wide(L"W\u00e4nde")},
      {REG_EXPAND_SZ, wide(L"%HOME%\\x")},
      {REG_MULTI_SZ, bytes_of(L"a\0bc\0", 6 * sizeof(wchar_t))},
      {REG_BINARY, {0, 1, 0xFF}},
      {REG_DWORD, dword(0xDEADBEEF)},
      {REG_QWORD, bytes_of(&big, 8)},
      {REG_NONE, {}},
      {99, {42}},
      {REG_SZ, bytes_of(L"no end", 6 * sizeof(wchar_t))},  // set without a terminator, kept so
  };
  HKEY key = create(L"Software\\Types");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.data.size() << " bytes");
    set(key, L"v", c.type, c.data);
    DWORD type = 0, size = 0;
    ASSERT_EQ(bmRegQueryValueEx(key, L"v", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.data.size());
    // Four spare bytes make the capacity differ from the data length, so the call has to lower
    // size for the comparison below to hold.
    std::vector<BYTE> buffer(c.data.size() + 4, 0xAA);
    size = static_cast<DWORD>(buffer.size());
    ASSERT_EQ(bmRegQueryValueEx(key, L"v", nullptr, &type, buffer.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + size), c.data);
    // With no data, size - 1 would wrap round to the largest DWORD instead of being one byte too
    // small.
    if (!c.data.empty()) {
      size = static_cast<DWORD>(c.data.size() - 1);
      EXPECT_EQ(bmRegQueryValueEx(key, L"v", nullptr, &type, buffer.data(), &size), ERROR_MORE_DATA);
      // The size needed comes back even on failure, so a caller can grow its buffer and try again.
      EXPECT_EQ(size, c.data.size());
    }
  }
  bmRegCloseKey(key);
}

TEST_F(Registry, HandlesAllowOnlyWhatTheyWereOpenedFor) {
  HKEY full = create(L"Software\\Rights");
  set(full, L"v", REG_DWORD, dword(1));
  bmRegCloseKey(full);
  // Gives the key enumeration something to return and the "create existing" case a key to find.
  bmRegCloseKey(create(L"Software\\Rights\\Sub"));
  // The order of the rows matters: "set" leaves the value w for "delete value", and "create new"
  // leaves the key New for "delete tree". Moved apart, the deleting rows would find nothing to
  // delete through the writing handle.
  const struct {
    const char* what;
    LSTATUS (*call)(HKEY);
    LSTATUS read_only, write_only;
  } cases[] = {
      {"query", [](HKEY k) { return bmRegQueryValueEx(k, L"v", nullptr, nullptr, nullptr, nullptr); }, ERROR_SUCCESS,
       ERROR_ACCESS_DENIED},
      {"get", [](HKEY k) { return bmRegGetValue(k, nullptr, L"v", RRF_RT_ANY, nullptr, nullptr, nullptr); },
       ERROR_SUCCESS, ERROR_ACCESS_DENIED},
      {"enum values",
       [](HKEY k) {
         wchar_t n[8];
         DWORD c = 8;
         return bmRegEnumValue(k, 0, n, &c, nullptr, nullptr, nullptr, nullptr);
       },
       ERROR_SUCCESS, ERROR_ACCESS_DENIED},
      {"enum keys",
       [](HKEY k) {
         wchar_t n[8];
         DWORD c = 8;
         return bmRegEnumKeyEx(k, 0, n, &c, nullptr, nullptr, nullptr, nullptr);
       },
       ERROR_SUCCESS, ERROR_ACCESS_DENIED},
      {"set", [](HKEY k) { return bmRegSetValueEx(k, L"w", 0, REG_BINARY, nullptr, 0); }, ERROR_ACCESS_DENIED,
       ERROR_SUCCESS},
      {"delete value", [](HKEY k) { return bmRegDeleteValue(k, L"w"); }, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
      {"create new",
       [](HKEY k) {
         HKEY made = nullptr;
         LSTATUS s = bmRegCreateKeyEx(k, L"New", 0, nullptr, 0, KEY_READ, nullptr, &made, nullptr);
         // made stays null when the call is refused, and only a real handle may be closed.
         if (made) bmRegCloseKey(made);
         return s;
       },
       ERROR_ACCESS_DENIED, ERROR_SUCCESS},
      {"delete tree", [](HKEY k) { return bmRegDeleteTree(k, L"New"); }, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
      {"create existing",
       [](HKEY k) {
         // The name differs in case from Sub. Opening a key that exists needs no right to create,
         // so both handles succeed.
         HKEY made = nullptr;
         LSTATUS s = bmRegCreateKeyEx(k, L"sub", 0, nullptr, 0, KEY_READ, nullptr, &made, nullptr);
         if (made) bmRegCloseKey(made);
         return s;
       },
       ERROR_SUCCESS, ERROR_SUCCESS},
  };
  HKEY reader = nullptr, writer = nullptr;
  ASSERT_EQ(bmRegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Rights", 0, KEY_READ, &reader), ERROR_SUCCESS);
  ASSERT_EQ(bmRegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Rights", 0, KEY_WRITE, &writer), ERROR_SUCCESS);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The reader goes first: its refused call must leave things as they were for the writer, which
    // does the real work of the same row.
    EXPECT_EQ(c.call(reader), c.read_only);
    EXPECT_EQ(c.call(writer), c.write_only);
  }
  bmRegCloseKey(reader);
  bmRegCloseKey(writer);
}

TEST_F(Registry, GetValueFiltersTypesAndFinishesStrings) {
  ::setenv("BRIMLO_PROFILE_TEST", "/opt/x", 1);
  HKEY key = create(L"Software\\Filters");
  set(key, L"sz", REG_SZ, wide(L"text"));
  set(key, L"unended", REG_SZ, bytes_of(L"ab", 2 * sizeof(wchar_t)));
  set(key, L"expand", REG_EXPAND_SZ, wide(L"%BRIMLO_PROFILE_TEST%\\y %NOT_SET_ANYWHERE%"));
  set(key, L"dword", REG_DWORD, dword(5));
  set(key, L"binary", REG_BINARY, {1, 2});
  set(key, L"odd", 99, {1});
  // type and data count only in rows that succeed. In "unended" two characters are stored and
  // three come back, since a string is given its missing terminator. In "expand" the unset
  // variable stays as written while the set one is replaced.
  const struct {
    const wchar_t* name;
    DWORD flags;
    LSTATUS status;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {L"sz", RRF_RT_REG_SZ, ERROR_SUCCESS, REG_SZ, wide(L"text")},
      {L"sz", RRF_RT_REG_DWORD | RRF_RT_REG_BINARY, ERROR_UNSUPPORTED_TYPE, 0, {}},
      {L"unended", RRF_RT_REG_SZ, ERROR_SUCCESS, REG_SZ, wide(L"ab")},
      {L"dword", RRF_RT_REG_DWORD, ERROR_SUCCESS, REG_DWORD, dword(5)},
      {L"dword", RRF_RT_REG_QWORD, ERROR_UNSUPPORTED_TYPE, 0, {}},
      {L"binary", RRF_RT_REG_BINARY, ERROR_SUCCESS, REG_BINARY, {1, 2}},
      {L"odd", RRF_RT_REG_BINARY | RRF_RT_REG_NONE, ERROR_UNSUPPORTED_TYPE, 0, {}},
      {L"odd", RRF_RT_ANY, ERROR_SUCCESS, 99, {1}},
      // Expanded unless told not to, and then reported as a plain string.
      {L"expand", RRF_RT_REG_SZ, ERROR_SUCCESS, REG_SZ, wide(L"/opt/x\\y %NOT_SET_ANYWHERE%")},
      {L"expand", RRF_RT_REG_SZ | RRF_NOEXPAND, ERROR_UNSUPPORTED_TYPE, 0, {}},
      {L"expand", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, ERROR_SUCCESS, REG_EXPAND_SZ,
       wide(L"%BRIMLO_PROFILE_TEST%\\y %NOT_SET_ANYWHERE%")},
      {L"expand", RRF_RT_REG_EXPAND_SZ, ERROR_INVALID_PARAMETER, 0, {}},
      {L"sz", 0, ERROR_INVALID_PARAMETER, 0, {}},
      {L"missing", RRF_RT_ANY, ERROR_FILE_NOT_FOUND, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " flags " << std::hex << c.flags);
    DWORD type = 0, size = 0;
    // With no buffer the call must already report the final size, after expansion and after adding
    // a terminator, because the buffer below is made from it.
    ASSERT_EQ(bmRegGetValue(key, nullptr, c.name, c.flags, &type, nullptr, &size), c.status);
    if (c.status != ERROR_SUCCESS) continue;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.data.size());
    std::vector<BYTE> data(size);
    ASSERT_EQ(bmRegGetValue(key, nullptr, c.name, c.flags, nullptr, data.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(data, c.data);
    // Through the parent and a subkey name, too small a buffer.
    size -= 1;
    // One byte is missing in each row. For "odd", with a single byte of data, the capacity is 0
    // and must still count as too small, with 1 reported as needed.
    EXPECT_EQ(bmRegGetValue(HKEY_CURRENT_USER, L"software\\filters", c.name, c.flags, nullptr, data.data(), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, c.data.size());
  }
  ::unsetenv("BRIMLO_PROFILE_TEST");
  bmRegCloseKey(key);
}

TEST_F(Registry, FailedOpenLeavesTheResultAlone) {
  // The handle is closed at once but its value is kept, as a sample of one that is no longer
  // valid.
  HKEY closed = create(L"Software\\Open");
  ASSERT_EQ(bmRegCloseKey(closed), ERROR_SUCCESS);
  const struct {
    HKEY key;
    const wchar_t* sub;
    LSTATUS status;
  } cases[] = {
      {HKEY_CURRENT_USER, L"Software\\Missing", ERROR_FILE_NOT_FOUND},
      {HKEY_CURRENT_USER, L"Software\\\\Open", ERROR_INVALID_PARAMETER},
      {HKEY_CURRENT_USER, L"Software\\Open\\", ERROR_INVALID_PARAMETER},
      {closed, nullptr, ERROR_INVALID_HANDLE},
      {nullptr, L"Software", ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.sub ? std::string(c.sub, c.sub + std::wcslen(c.sub)) : "(null)"));
    // A marker that no call returns here. If it is still there afterwards, the failed call did not
    // write its result, not even a null.
    HKEY result = reinterpret_cast<HKEY>(0x1234);
    EXPECT_EQ(bmRegOpenKeyEx(c.key, c.sub, 0, KEY_READ, &result), c.status);
    EXPECT_EQ(result, reinterpret_cast<HKEY>(0x1234));
    if (c.status == ERROR_FILE_NOT_FOUND) continue;  // creating it would succeed
    // Bad paths and bad handles must fail the same way in the creating call. The null subkey is
    // passed as an empty string here.
    EXPECT_EQ(bmRegCreateKeyEx(c.key, c.sub ? c.sub : L"", 0, nullptr, 0, KEY_READ, nullptr, &result, nullptr),
              c.status);
    EXPECT_EQ(result, reinterpret_cast<HKEY>(0x1234));
  }
  // Opening the key itself again gives a handle of its own.
  HKEY self = nullptr;
  ASSERT_EQ(bmRegOpenKeyEx(HKEY_CURRENT_USER, L"", 0, KEY_READ, &self), ERROR_SUCCESS);
  // The new handle must be distinct from the predefined one, since closing it has to end it and a
  // second close has to fail.
  EXPECT_NE(self, HKEY_CURRENT_USER);
  EXPECT_EQ(bmRegCloseKey(self), ERROR_SUCCESS);
  EXPECT_EQ(bmRegCloseKey(self), ERROR_INVALID_HANDLE);
  EXPECT_EQ(bmRegCloseKey(reinterpret_cast<HKEY>(0x5555)), ERROR_INVALID_HANDLE);
  // The predefined key accepts a close as well, unlike the unknown handle above.
  EXPECT_EQ(bmRegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(Registry, DeleteTreeRemovesEverythingBelow) {
  HKEY deep = create(L"Software\\Tree\\A\\B");
  set(deep, L"v", REG_DWORD, dword(1));
  HKEY tree = create(L"Software\\Tree");
  set(tree, L"kept?", REG_DWORD, dword(2));
  HKEY other = create(L"Software\\Tree\\Other");

  EXPECT_EQ(bmRegDeleteTree(tree, L"a"), ERROR_SUCCESS);
  // The first call matched the key A by ignoring case, so the second has nothing left to find.
  EXPECT_EQ(bmRegDeleteTree(tree, L"a"), ERROR_FILE_NOT_FOUND);
  HKEY result = nullptr;
  EXPECT_EQ(bmRegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Tree\\A", 0, KEY_READ, &result), ERROR_FILE_NOT_FOUND);
  // A handle into the deleted tree only closes, even once a key of that name is back.
  bmRegCloseKey(create(L"Software\\Tree\\A\\B"));
  // The handle belongs to the deleted key, not to its path. The new key at Software\Tree\A\B must
  // not bring it back to life.
  EXPECT_EQ(bmRegQueryValueEx(deep, L"v", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(bmRegCloseKey(deep), ERROR_SUCCESS);

  // Without a subkey: the key stays, its values and subkeys go.
  EXPECT_EQ(bmRegDeleteTree(tree, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(bmRegQueryValueEx(tree, L"kept?", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  wchar_t name[8];
  DWORD chars = 8;
  EXPECT_EQ(bmRegEnumKeyEx(tree, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  // Opening by path confirms that the emptied key itself is still there, not just the handle to
  // it.
  EXPECT_EQ(bmRegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Tree", 0, KEY_READ, &result), ERROR_SUCCESS);
  // Other was a subkey of the emptied key, so a handle to it is now as dead as deep was.
  EXPECT_EQ(bmRegSetValueEx(other, L"v", 0, REG_NONE, nullptr, 0), ERROR_KEY_DELETED);
  for (HKEY k : {tree, other, result}) bmRegCloseKey(k);
}

TEST_F(Registry, EnumerationOrderAndBufferSizes) {
  // The names are created out of order and in mixed case, so that neither creation order nor a
  // comparison by character code gives the expected list.
  for (const wchar_t* name : {L"beta", L"Alpha", L"gamma", L"ALPHA2"}) {
    std::wstring path = std::wstring(L"Software\\Enum\\") + name;
    bmRegCloseKey(create(path.c_str()));
  }
  HKEY key = nullptr;
  ASSERT_EQ(bmRegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Enum", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  set(key, L"z", REG_DWORD, dword(1));
  set(key, L"longer name", REG_BINARY, {1, 2, 3});
  set(key, L"a", REG_DWORD, dword(3));

  std::vector<std::wstring> keys;
  wchar_t name[64];
  for (DWORD i = 0;; ++i) {
    // Set again on each turn, because the call overwrites it with the length of the name it
    // returned.
    DWORD chars = 64;
    LSTATUS s = bmRegEnumKeyEx(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (s == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(s, ERROR_SUCCESS);
    keys.emplace_back(name, chars);
  }
  // Subkeys come sorted without regard to case. Alpha stands before ALPHA2 because it is the
  // shorter of two names that begin alike.
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"Alpha", L"ALPHA2", L"beta", L"gamma"}));
  std::vector<std::wstring> values;
  for (DWORD i = 0;; ++i) {
    DWORD chars = 64;
    LSTATUS s = bmRegEnumValue(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (s == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(s, ERROR_SUCCESS);
    values.emplace_back(name, chars);
  }
  // Values come in the order they were first set, unlike subkeys.
  EXPECT_EQ(values, (std::vector<std::wstring>{L"z", L"longer name", L"a"}));

  DWORD chars = 6;  // "ALPHA2" needs 7 with its terminator
  EXPECT_EQ(bmRegEnumKeyEx(key, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // On failure the count includes the terminator; on success, below, it does not: 7 is asked for,
  // 6 is returned.
  EXPECT_EQ(chars, 7u);
  chars = 7;
  EXPECT_EQ(bmRegEnumKeyEx(key, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(chars, 6u);

  // A value's name and data each need room; the sizes needed come back.
  const struct {
    // Index 1 is "longer name": 11 characters and 3 bytes of data. 12 characters are just enough
    // with the terminator. If either buffer is short, the full need of both comes back, 12 and 3.
    DWORD chars, bytes;
    LSTATUS status;
    DWORD chars_after, bytes_after;
  } cases[] = {
      {12, 3, ERROR_SUCCESS, 11, 3},
      {11, 3, ERROR_MORE_DATA, 12, 3},
      {12, 2, ERROR_MORE_DATA, 12, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chars << " chars, " << c.bytes << " bytes");
    DWORD n = c.chars, b = c.bytes, type = 0;
    BYTE data[8] = {};
    EXPECT_EQ(bmRegEnumValue(key, 1, name, &n, nullptr, &type, data, &b), c.status);
    EXPECT_EQ(n, c.chars_after);
    EXPECT_EQ(b, c.bytes_after);
    // The type is filled in even when a buffer was too small.
    EXPECT_EQ(type, REG_BINARY);
    if (c.status == ERROR_SUCCESS) {
      EXPECT_EQ(std::vector<BYTE>(data, data + 3), (std::vector<BYTE>{1, 2, 3}));
    }
  }
  bmRegCloseKey(key);
}

}  // namespace
