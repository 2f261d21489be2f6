// Profiles under the product's root key: the default one made on first use,
// selecting another, and names that cannot be profiles.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_registry.h"
#include "profile/profile_store.h"
#include "profile/profiles.h"

namespace {

namespace fs = std::filesystem;
using brimlo::profile::current_profile;
using brimlo::profile::select_profile;

/// The root key as modules learn it: from the host application services.
const wchar_t* product_root_key() { return bmdbHostApplicationServices()->getRegistryProductRootKey(); }

class Profiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "profile_profiles_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    brimlo::profile::open_store(dir_ + "/profile.store");
  }
  void TearDown() override {
    brimlo::profile::close_store();
    fs::remove_all(dir_);
  }
  /// The default value of <root>\Profiles, as the public calls read it.
  static std::wstring stored_current() {
    std::wstring key = std::wstring(product_root_key()) + L"\\Profiles";
    wchar_t name[300] = L"";
    DWORD size = sizeof name;
    if (bmRegGetValue(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, name, &size) != ERROR_SUCCESS)
      return L"(none)";
    return name;
  }
  static bool profile_key_exists(const std::wstring& name) {
    std::wstring path = std::wstring(product_root_key()) + L"\\Profiles\\" + name;
    HKEY key = nullptr;
    if (bmRegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    bmRegCloseKey(key);
    return true;
  }
  std::string dir_;
};

TEST_F(Profiles, DefaultIsMadeOnFirstUseAndKept) {
  EXPECT_EQ(stored_current(), L"(none)");
  EXPECT_EQ(current_profile(), L"Default");
  EXPECT_EQ(stored_current(), L"Default");
  EXPECT_TRUE(profile_key_exists(L"Default"));
  brimlo::profile::close_store();
  brimlo::profile::open_store(dir_ + "/profile.store");
  EXPECT_EQ(stored_current(), L"Default");
}

TEST_F(Profiles, SelectMakesTheProfileCurrent) {
  const struct {
    std::wstring name;
    bool ok;
    std::wstring current;
  } cases[] = {
      {L"Drafting", true, L"Drafting"},     {L"DRAFTING", true, L"Drafting"},  // the existing key's name
      {L"Pl\u00e4ne", true, L"Pl\u00e4ne"}, {L"", false, L"Pl\u00e4ne"},
      {L"a\\b", false, L"Pl\u00e4ne"},      {std::wstring(256, L'x'), false, L"Pl\u00e4ne"},
      {L"drafting", true, L"Drafting"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name.size() << " characters");
    EXPECT_EQ(select_profile(c.name), c.ok);
    EXPECT_EQ(current_profile(), c.current);
    EXPECT_EQ(stored_current(), c.current);
    EXPECT_TRUE(profile_key_exists(c.current));
  }
  EXPECT_FALSE(profile_key_exists(L"Default"));
}

/// Stores name as the default value of <root>\Profiles with the type, bypassing select_profile.
void store_current(DWORD type, const std::wstring& name) {
  std::wstring path = std::wstring(product_root_key()) + L"\\Profiles";
  HKEY key = nullptr;
  ASSERT_EQ(bmRegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(bmRegSetValueEx(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(name.c_str()),
                            static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  bmRegCloseKey(key);
}

TEST_F(Profiles, CurrentNameWithoutItsKeyGetsTheKey) {
  store_current(REG_SZ, L"Imported");
  EXPECT_EQ(current_profile(), L"Imported");
  EXPECT_TRUE(profile_key_exists(L"Imported"));
}

// An expandable string names the profile too, as written: %NAME% is not replaced.
TEST_F(Profiles, ExpandableNameIsUsedUnexpanded) {
  ASSERT_EQ(::setenv("BRIMLO_PROFILE_SITE", "Plant", 1), 0);
  store_current(REG_EXPAND_SZ, L"%BRIMLO_PROFILE_SITE%");
  EXPECT_EQ(current_profile(), L"%BRIMLO_PROFILE_SITE%");
  EXPECT_TRUE(profile_key_exists(L"%BRIMLO_PROFILE_SITE%"));
  EXPECT_FALSE(profile_key_exists(L"Default"));
  ::unsetenv("BRIMLO_PROFILE_SITE");
}

}  // namespace
