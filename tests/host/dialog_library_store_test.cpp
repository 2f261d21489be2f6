// Dialog data and column widths in the profile store: where they live, and
// that they survive a restart (the store file read again).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_registry.h"
#include "dialog_library/dialog_store.h"
#include "profile/profile_store.h"
#include "profile/profiles.h"
#include "support/text.h"

namespace {

namespace fs = std::filesystem;
using namespace brimlo::uilib;

// Gives each test a profile store in a temporary folder of its own, so that dialog data can be
// written, the store closed and reopened, and the data read back from the file. The tests use the
// library's read and write functions and also reach the same keys through the registry calls,
// which ties down where the values live. The store is global, so one test's store has to be closed
// before the next is opened.
class DialogStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "dialog_store_XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a writable string; dir_
    // takes the name only after that.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    restart();
  }
  void TearDown() override {
    // The store is closed before its folder is deleted from under it.
    brimlo::profile::close_store();
    fs::remove_all(dir_);
  }
  void restart() {
    brimlo::profile::close_store();
    brimlo::profile::open_store(dir_ + "/profile.store");
  }
  std::string dir_;
};

TEST_F(DialogStore, ValuesLiveUnderTheCurrentProfilesDialogKey) {
  EXPECT_EQ(dialog_key(L"BmStratmap"), std::wstring(bmdbHostApplicationServices()->getRegistryProductRootKey()) +
                                           L"\\Profiles\\Default\\Dialogs\\BmStratmap");
  EXPECT_EQ(dialog_key(L""), L"");
  ASSERT_TRUE(write_dialog_value(L"BmStratmap", L"ViewLayers", 7));
  // An empty dialog name has no key, so there is nowhere to write and the call fails.
  EXPECT_FALSE(write_dialog_value(L"", L"ViewLayers", 7));

  // A module reading the key itself finds the DWORD there.
  DWORD data = 0, bytes = sizeof data, type = 0;
  ASSERT_EQ(bmRegGetValue(HKEY_CURRENT_USER, dialog_key(L"BmStratmap").c_str(), L"ViewLayers", RRF_RT_ANY, &type, &data,
                          &bytes),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(data, 7u);

  restart();
  std::uint32_t value = 0;
  EXPECT_TRUE(read_dialog_value(L"BmStratmap", L"ViewLayers", value));
  EXPECT_EQ(value, 7u);
  EXPECT_FALSE(read_dialog_value(L"BmStratmap", L"WriteLog", value));
  EXPECT_FALSE(read_dialog_value(L"BmStratmap:Edit", L"ViewLayers", value)) << "each dialog has its own data";

  // Another profile has data of its own.
  ASSERT_TRUE(brimlo::profile::select_profile(L"Drafting"));
  EXPECT_FALSE(read_dialog_value(L"BmStratmap", L"ViewLayers", value));
  // Writing 0 here tells the profiles apart: if both shared one key, Default would read 0 below
  // instead of its own 7.
  ASSERT_TRUE(write_dialog_value(L"BmStratmap", L"ViewLayers", 0));
  ASSERT_TRUE(brimlo::profile::select_profile(L"Default"));
  EXPECT_TRUE(read_dialog_value(L"BmStratmap", L"ViewLayers", value));
  EXPECT_EQ(value, 7u);
}

TEST_F(DialogStore, ColumnWidthsSurviveARestartAndFollowTheScale) {
  ColumnWidths columns;
  columns.scale = 1.5;
  columns.widths = {180, 181, 90};
  ASSERT_TRUE(write_column_widths(L"BmStratmap", 1009, columns));
  restart();
  ColumnWidths read;
  ASSERT_TRUE(read_column_widths(L"BmStratmap", 1009, read));
  EXPECT_EQ(read.widths, columns.widths);
  EXPECT_EQ(read.at_scale(1.5), columns.widths);
  // Widths are divided by 1.5 and rounded to the nearest pixel: 180 gives 120, 181 gives 120.67
  // and so 121, and 90 gives 60.
  EXPECT_EQ(read.at_scale(1.0), (std::vector<int>{120, 121, 60}));
  EXPECT_FALSE(read_column_widths(L"BmStratmap", 1017, read));
  EXPECT_FALSE(read_column_widths(L"BmStratmap:Edit", 1009, read));

  // A damaged value is not used.
  for (const wchar_t* text : {L"", L"150", L"x:10", L"150:10,,20", L"150:-4", L"5:10"}) {
    std::wstring key = dialog_key(L"BmStratmap") + L"\\ColumnWidths";
    HKEY h = nullptr;
    // Opening does not create a key, so this relies on the earlier write having made ColumnWidths.
    // The value is named after the control id, and each pass overwrites it.
    ASSERT_EQ(bmRegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_WRITE, &h), ERROR_SUCCESS);
    // The size is in bytes and includes the closing null: 150 is passed as four characters.
    bmRegSetValueEx(h, L"1009", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                    static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    bmRegCloseKey(h);
    EXPECT_FALSE(read_column_widths(L"BmStratmap", 1009, read)) << brimlo::text::narrow(text);
  }
}

}  // namespace
