// The profile store's file: where it lives, that every value reads back
// exactly, that a failed save changes nothing, what happens to a damaged
// or unreadable file, and that a save keeps what another program saved
// meanwhile.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "brimlo/bm_registry.h"
#include "profile/profile_store.h"
#include "profile/store_file.h"
#include "support/text.h"

namespace {

namespace fs = std::filesystem;
using brimlo::profile::close_store;
using brimlo::profile::open_store;
using brimlo::profile::take_warning;

// The tests work on both sides of the store: through the registry calls, and on the file itself by
// reading it, writing it or putting something else in its place. A dump of the whole tree taken
// before and after an event is the usual comparison, since it shows any key, value, type or byte
// that changed. Closing and opening the store again makes it load from the file, so what is seen
// then was really saved. Another program is played by a second Store object on the same path.
std::vector<BYTE> bytes_of(const void* p, std::size_t n) {
  auto b = static_cast<const BYTE*>(p);
  return {b, b + n};
}
std::vector<BYTE> wide(const std::wstring& s) { return bytes_of(s.c_str(), (s.size() + 1) * sizeof(wchar_t)); }

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, not
// an error.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
// Replaces any earlier content. The stream is a temporary and closes at the end of the statement,
// so the bytes are in the file before a store opens it.
void write_file(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

/// Everything below a key, through the public calls: one line per key and value.
void dump(HKEY key, const std::wstring& path, std::vector<std::wstring>& out) {
  out.push_back(L"key " + path);
  wchar_t name[300];
  for (DWORD i = 0;; ++i) {
    DWORD chars = 300, type = 0, size = 0;
    // With no data buffer this call only learns the size. A failure here is taken as the end of
    // the values.
    if (bmRegEnumValue(key, i, name, &chars, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    std::vector<BYTE> data(size);
    // The first call replaced the capacity with the name's length, which would leave no room for
    // the terminator.
    chars = 300;
    EXPECT_EQ(bmRegEnumValue(key, i, name, &chars, nullptr, &type, data.data(), &size), ERROR_SUCCESS);
    std::wstring line = L"value " + std::wstring(name, chars) + L" type " + std::to_wstring(type) + L":";
    // Bytes are written as numbers, so data that is not text, or is text without a terminator,
    // still compares exactly.
    for (BYTE b : data) line += L" " + std::to_wstring(b);
    out.push_back(line);
  }
  for (DWORD i = 0;; ++i) {
    DWORD chars = 300;
    if (bmRegEnumKeyEx(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    std::wstring sub(name, chars);
    HKEY child = nullptr;
    ASSERT_EQ(bmRegOpenKeyEx(key, sub.c_str(), 0, KEY_READ, &child), ERROR_SUCCESS);
    // The child handle stays open while everything below it is listed, so there is one open handle
    // for each level.
    dump(child, path + L"\\" + sub, out);
    bmRegCloseKey(child);
  }
}
std::vector<std::wstring> dump_all() {
  std::vector<std::wstring> out;
  dump(HKEY_CURRENT_USER, L"", out);
  return out;
}

class StoreFile : public ::testing::Test {
 protected:
  // Only chooses the path. Each test opens the store itself, because many first put something at
  // that path.
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "profile_file_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    file_ = dir_ / "profile.store";
  }
  void TearDown() override {
    close_store();
    fs::remove_all(dir_);
  }
  static HKEY create(const wchar_t* path) {
    HKEY key = nullptr;
    EXPECT_EQ(bmRegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }
  // Hands the status back without checking it, as some tests expect the save to fail.
  static LSTATUS set(HKEY key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
    return bmRegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
  }
  fs::path dir_, file_;
};

TEST_F(StoreFile, EveryValueReadsBackExactly) {
  open_store(file_);
  // The largest values of both number types, which would not survive being read as signed or
  // through a narrower type.
  const std::uint64_t big = ~0ull;
  const DWORD small = 0xFFFFFFFFu;
  const struct {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> data;
  } values[] = {
      {L"", REG_SZ, wide(L"the default")},
      {L"lines", REG_SZ, wide(L"one\ntwo\r\nthree\tfour")},
      {L"quote \"and\" back\\slash", REG_EXPAND_SZ, wide(L"\"%PATH%\"\\\\ \\u{41} # key \"x\"")},
      {L"W\u00e4nde \u5c42", REG_SZ, wide(L"\u00e4\u5c42\U0001F600 \x01\x7f\x85 \uFFFD")},
      {L"list", REG_MULTI_SZ, bytes_of(L"a\0\0b\"\\\0\0", 8 * sizeof(wchar_t))},
      {L"empty list", REG_MULTI_SZ, bytes_of(L"", sizeof(wchar_t))},
      {L"dword", REG_DWORD, bytes_of(&small, 4)},
      {L"qword", REG_QWORD, bytes_of(&big, 8)},
      {L"binary", REG_BINARY, {0, 0x0a, 0x22, 0x5c, 0xFF}},
      {L"nothing", REG_NONE, {}},
      {L"odd type", 0x12345678, {1, 2, 3}},
      // Bytes that do not fit their type's usual shape.
      {L"unended", REG_SZ, bytes_of(L"no end", 6 * sizeof(wchar_t))},
      {L"half char", REG_SZ, {0x41, 0, 0}},
      {L"inner nul", REG_SZ, bytes_of(L"a\0b", 4 * sizeof(wchar_t))},
      {L"surrogate", REG_SZ, {0x00, 0xD8, 0, 0, 0, 0, 0, 0}},
      {L"short dword", REG_DWORD, {1, 2, 3}},
      {L"long qword", REG_QWORD, std::vector<BYTE>(9, 7)},
      {L"list unended", REG_MULTI_SZ, bytes_of(L"a\0b", 3 * sizeof(wchar_t))},
  };
  // Key names need the same care as value names: this path has quotes in its middle part and
  // Cyrillic letters in its last.
  HKEY key = create(L"Software\\Round \"trip\"\\\u0421\u043b\u043e\u0439");
  for (const auto& v : values) ASSERT_EQ(set(key, v.name, v.type, v.data), ERROR_SUCCESS);
  bmRegCloseKey(key);
  bmRegCloseKey(create(L"Software\\Empty key"));
  // A value on the root itself, which belongs to no named key.
  ASSERT_EQ(set(HKEY_CURRENT_USER, L"at the root", REG_DWORD, {1, 2, 3, 4}), ERROR_SUCCESS);
  const auto before = dump_all();

  close_store();
  open_store(file_);
  EXPECT_EQ(take_warning(), std::nullopt);
  EXPECT_EQ(dump_all(), before);
  // Readable as text: the name is there as UTF-8, not as escapes.
  EXPECT_NE(read_file(file_).find("W\xC3\xA4nde"), std::string::npos);
}

TEST_F(StoreFile, FileLivesInTheConfigurationFolder) {
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The values are copied because later setenv calls may change or free what getenv returned. The
  // pointers are used afterwards only to tell whether a variable was set.
  const std::string saved_home = home ? home : "", saved_config = config ? config : "";
  const struct {
    const char* config;
    const char* home;
    std::string path;
  } cases[] = {
      {"/cfg", "/home/u", "/cfg/brimlo/profile.store"},
      {nullptr, "/home/u", "/home/u/.config/brimlo/profile.store"},
      {"relative", "/home/u", "/home/u/.config/brimlo/profile.store"},  // not a valid setting
      {"", "/home/u", "/home/u/.config/brimlo/profile.store"},
  };
  // Only an absolute XDG_CONFIG_HOME counts. Unset, empty and relative settings fall back to
  // .config under HOME.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config ? c.config : "(unset)");
    if (c.config)
      ::setenv("XDG_CONFIG_HOME", c.config, 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(brimlo::profile::default_store_path(), c.path);
  }

  // Read on first use, the folders made on the first save.
  ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  // With no store open, the next registry call has to open one at the default path, which now lies
  // inside the test's own folder.
  close_store();
  HKEY key = create(L"Software\\Lazy");
  EXPECT_EQ(brimlo::profile::store_path(), (dir_ / "config/brimlo/profile.store").string());
  EXPECT_TRUE(fs::is_regular_file(dir_ / "config/brimlo/profile.store"));
  bmRegCloseKey(key);
  close_store();
  HKEY again = nullptr;
  // The store was closed again, so finding the key means that it was loaded from the default file
  // without an explicit open.
  EXPECT_EQ(bmRegOpenKeyEx(HKEY_CURRENT_USER, L"software\\lazy", 0, KEY_READ, &again), ERROR_SUCCESS);
  bmRegCloseKey(again);

  if (home) ::setenv("HOME", saved_home.c_str(), 1);
  if (config)
    ::setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(StoreFile, FailedSaveChangesNothing) {
  // The store is read from a folder that is then replaced by a plain file, so
  // nothing can be written next to the store any more.
  fs::create_directory(dir_ / "folder");
  // Opened while the folder still exists, so the values below are saved normally and there is a
  // good state to fall back to.
  open_store(dir_ / "folder/profile.store");
  HKEY key = create(L"Software\\Kept");
  ASSERT_EQ(set(key, L"v", REG_SZ, wide(L"old")), ERROR_SUCCESS);
  bmRegCloseKey(create(L"Software\\Kept\\Sub"));
  fs::remove_all(dir_ / "folder");
  write_file(dir_ / "folder", "a file");
  // Taken after the folder was replaced: the contents in memory must not depend on the file still
  // being there.
  const auto before = dump_all();

  // Each row changes the tree in a different way, and all of them rely on the same starting state,
  // which the previous row's failed save must have restored.
  const struct {
    const char* what;
    LSTATUS (*call)(HKEY);
  } cases[] = {
      {"set", [](HKEY k) { return set(k, L"v", REG_SZ, wide(L"new")); }},
      {"add",
       [](HKEY k) {
         return set(k, L"w", REG_DWORD, {1, 0, 0, 0});
       }},
      {"delete value", [](HKEY k) { return bmRegDeleteValue(k, L"v"); }},
      {"delete tree", [](HKEY k) { return bmRegDeleteTree(k, L"Sub"); }},
      {"clear", [](HKEY k) { return bmRegDeleteTree(k, nullptr); }},
      {"create",
       [](HKEY k) {
         // The path asks for two new levels, and neither may remain. The marker shows that no
         // handle is given out for a key that was taken back.
         HKEY made = reinterpret_cast<HKEY>(0x77);
         LSTATUS s = bmRegCreateKeyEx(k, L"New\\Deeper", 0, nullptr, 0, KEY_READ, nullptr, &made, nullptr);
         EXPECT_EQ(made, reinterpret_cast<HKEY>(0x77));
         return s;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(key), ERROR_CANTWRITE);
    EXPECT_EQ(dump_all(), before);
  }
  // The handle still works: its key came back with the rest.
  EXPECT_EQ(bmRegQueryValueEx(key, L"v", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  bmRegCloseKey(key);
}

TEST_F(StoreFile, DamagedFileIsKeptAndTheStoreStartsEmpty) {
  const std::string header = "brimlo-profile-store 1\n";
  // Each text breaks the format in one way. For example, 4294967296 is one more than a DWORD can
  // hold, and "A" and "a" are the same key. The last row gives its length, 9, because the literal
  // would otherwise end at the NUL inside it.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"another format", "[HKEY_CURRENT_USER]\n"},
      {"a later version", "brimlo-profile-store 2\nkey \"\"\n"},
      {"value before any key", header + "value \"v\" sz \"x\"\n"},
      {"string not closed", header + "key \"A\"\nvalue \"v\" sz \"x\n"},
      {"unknown escape", header + "key \"A\"\nvalue \"v\" sz \"\\q\"\n"},
      {"NUL escape", header + "key \"A\"\nvalue \"v\" sz \"\\u{0}\"\n"},
      {"odd hex", header + "key \"A\"\nvalue \"v\" binary hex:abc\n"},
      {"dword too large", header + "key \"A\"\nvalue \"v\" dword 4294967296\n"},
      {"string for a dword", header + "key \"A\"\nvalue \"v\" dword \"1\"\n"},
      {"unknown type", header + "key \"A\"\nvalue \"v\" text \"1\"\n"},
      {"empty key name", header + "key \"A\\\\\\\\B\"\n"},
      {"key twice", header + "key \"A\"\nkey \"a\"\n"},
      {"value twice", header + "key \"A\"\nvalue \"v\" dword 1\nvalue \"V\" dword 2\n"},
      {"text after the data", header + "key \"A\"\nvalue \"v\" dword 1 2\n"},
      {"not UTF-8", header + "key \"\xC3\"\n"},
      {"a NUL byte", header + std::string("key \"A\0\"\n", 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears away the copy from the previous row, so each copy gets the plain name and not a
    // numbered one.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    write_file(file_, c.text);
    open_store(file_);
    auto warning = take_warning();
    ASSERT_TRUE(warning.has_value());
    const fs::path copy = dir_ / "profile.store.damaged";
    EXPECT_NE(warning->find(copy.string()), std::string::npos) << *warning;
    EXPECT_EQ(warning->find('\n'), std::string::npos);
    // The copy holds the damaged text byte for byte, so nothing the user had is lost when the
    // store starts empty.
    EXPECT_EQ(read_file(copy), c.text);
    EXPECT_EQ(take_warning(), std::nullopt);  // given once
    // Just the root, whose path is empty. Keys read before the damage was met must not remain
    // either.
    EXPECT_EQ(dump_all(), std::vector<std::wstring>{L"key "});
  }

  // A later damaged file does not replace the copy kept before; the store
  // works and its next save is a sound file.
  write_file(file_, "second damage");
  open_store(file_);
  auto warning = take_warning();
  ASSERT_TRUE(warning.has_value());
  EXPECT_NE(warning->find("profile.store.damaged.1"), std::string::npos) << *warning;
  // The folder was not cleared after the loop, so this is still the copy of the table's last row.
  EXPECT_EQ(read_file(dir_ / "profile.store.damaged"), cases[std::size(cases) - 1].text);
  EXPECT_EQ(read_file(dir_ / "profile.store.damaged.1"), "second damage");
  bmRegCloseKey(create(L"Software\\After"));
  // Loads the file that the create call just saved, which shows that a sound store has replaced
  // the damaged one.
  open_store(file_);
  EXPECT_EQ(take_warning(), std::nullopt);
  EXPECT_EQ(dump_all(), (std::vector<std::wstring>{L"key ", L"key \\Software", L"key \\Software\\After"}));
}

TEST_F(StoreFile, EmptyFileIsAnEmptyStore) {
  write_file(file_, "");
  open_store(file_);
  EXPECT_EQ(take_warning(), std::nullopt);
  // An empty file is not damage, so there is no warning and no copy is put aside.
  EXPECT_FALSE(fs::exists(dir_ / "profile.store.damaged"));
  HKEY key = create(L"Software\\First");
  EXPECT_NE(key, nullptr);
  bmRegCloseKey(key);
}

TEST_F(StoreFile, UnreadableFileIsLeftAlone) {
  // A folder where the file should be cannot be read, nor copied aside.
  fs::create_directory(file_);
  open_store(file_);
  auto warning = take_warning();
  ASSERT_TRUE(warning.has_value());
  EXPECT_NE(warning->find(file_.string()), std::string::npos) << *warning;
  HKEY key = reinterpret_cast<HKEY>(0x77);
  // Since the old content could not be read or copied, saving over it might lose it. Changes are
  // therefore refused and no handle is given out.
  EXPECT_EQ(bmRegCreateKeyEx(HKEY_CURRENT_USER, L"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_CANTWRITE);
  EXPECT_EQ(key, reinterpret_cast<HKEY>(0x77));
  EXPECT_TRUE(fs::is_directory(file_));
}

}  // namespace

namespace {

using brimlo::profile::Key;
using brimlo::profile::Store;

/// Another program's store on the same file: a value set or removed there.
void change_elsewhere(const fs::path& file, const std::vector<std::wstring>& path, const wchar_t* name,
                      std::optional<DWORD> value) {
  // Works on a Store directly, because the registry calls would go to the one store this process
  // has open.
  Store other(file.string());
  // A copy of the tree as loaded, made before the change. commit takes it along with the changed
  // tree, so it must not be taken any later.
  Key before = other.root();
  Key* key = &other.root();
  for (const std::wstring& part : path) {
    // The lookup needs the name with its case folded, while a new key gets the name as written and
    // a serial number from this store.
    Key* found = brimlo::profile::find_subkey(*key, brimlo::text::folded(part));
    key = found ? found : &brimlo::profile::add_subkey(*key, part, other.new_serial());
  }
  if (value) brimlo::profile::set_value(*key, name, REG_DWORD, bytes_of(&*value, sizeof *value));
  else brimlo::profile::remove_value(*key, name);
  ASSERT_EQ(other.commit(std::move(before)), ERROR_SUCCESS);
}

}  // namespace

TEST_F(StoreFile, ASaveKeepsWhatAnotherProgramSavedMeanwhile) {
  open_store(file_.string());
  HKEY mine = create(L"Software\\Mine");
  DWORD one = 1;
  ASSERT_EQ(set(mine, L"first", REG_DWORD, bytes_of(&one, sizeof one)), ERROR_SUCCESS);
  change_elsewhere(file_, {L"Software", L"Theirs"}, L"t", 7);
  // Removes a value that the first store still holds in memory, so a save that simply wrote that
  // memory out would bring it back.
  change_elsewhere(file_, {L"Software", L"Mine"}, L"first", std::nullopt);
  // The save that has to combine both sides: it adds second and must keep Theirs and the removal
  // of first.
  ASSERT_EQ(set(mine, L"second", REG_DWORD, bytes_of(&one, sizeof one)), ERROR_SUCCESS);
  // This program's view is the file's now: the other's value is there, the value it removed gone.
  HKEY theirs = nullptr;
  EXPECT_EQ(bmRegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Theirs", 0, KEY_READ, &theirs), ERROR_SUCCESS);
  bmRegCloseKey(theirs);
  // The handle was opened before the other program's changes and must go on working against the
  // combined tree.
  EXPECT_EQ(bmRegQueryValueEx(mine, L"first", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(bmRegQueryValueEx(mine, L"second", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  bmRegCloseKey(mine);
  const auto seen = dump_all();
  close_store();
  open_store(file_.string());
  // What was visible after the save is also what the file holds, so memory and file did not drift
  // apart.
  EXPECT_EQ(dump_all(), seen);
}
