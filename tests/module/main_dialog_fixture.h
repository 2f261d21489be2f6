// main_dialog_fixture.h - the STRATMAP command run in the test's process
// under the headless driver, with a profile store of its own: C++ steps
// reach the open dialog's CStratmap to set up mappings and read its lists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brimlo/bm_registry.h"
#include "brimlo/bm_rx_modules.h"
#include "dialogs/stratmap.h"
#include "entry/commands.h"
#include "profile/profile_store.h"
#include "profile/profiles.h"
#include "stratmap_fixture.h"
#include "ui/headless_driver.h"
#include "win/window.h"

namespace fixture {

class MainDialogTest : public StratmapTest {
 protected:
  MainDialogTest() : driver_(ui_err_) {
    brimlo::profile::open_store(brimlo::text::narrow(dir_.file("profile.store")));
    // The host names its current profile ("Default") once anything asks.
    EXPECT_EQ(brimlo::profile::current_profile(), L"Default");
    session_.set_ui(&driver_);
    // What the command line prints reaches `expect message` as in the program.
    tap_ = std::make_unique<brimlo::ui::OutputTap>(out_, driver_);
    printed_ = static_cast<std::ostream&>(out_).rdbuf(tap_.get());
    commands()->addCommand(L"BmStratmapTest", L"STRATMAP", L"STRATMAP", 0, StratmapCommand, nullptr, -1,
                           BmRxResourceInstance::empty, nullptr);
  }
  ~MainDialogTest() override {
    commands()->removeGroup(L"BmStratmapTest");
    static_cast<std::ostream&>(out_).rdbuf(printed_);
    session_.set_ui(nullptr);
    brimlo::profile::close_store();
  }

  static BmEdCommandStack* commands() {
    return BmEdCommandStack::cast(bmrxSysRegistry()->at(L"BRIM_REGISTERED_COMMANDS"));
  }

  /// The main dialog open now; null when none is.
  static CStratmap* dialog() {
    return dynamic_cast<CStratmap*>(CWnd::FromHandlePermanent(brimlo::win::handle_of(brimlo::win::topmost_dialog())));
  }

  /// A C++ step on the open main dialog.
  void step(const std::wstring& name, std::function<void(CStratmap&)> body) {
    driver_.add_step(name, [body, name] {
      CStratmap* d = dialog();
      if (!d) return brimlo::ui::Outcome::fail(L"no main dialog for " + name);
      body(*d);
      return brimlo::ui::Outcome{};
    });
  }
  void script(const std::string& steps) {
    std::wstring error;
    ASSERT_TRUE(driver_.load(brimlo::text::widen(steps), error)) << brimlo::text::narrow(error);
  }

  /// Runs STRATMAP with the steps given so far; the script's failure, empty
  /// when it passed (a failure also fails the input).
  std::string run_stratmap(bool expect_ok = true) {
    run(L"STRATMAP", expect_ok);
    driver_.finish();
    if (!driver_.failed()) return {};
    const brimlo::ui::Failure& f = driver_.failure();
    return "line " + std::to_string(f.line) + ": " + brimlo::text::narrow(f.step) + ": " + brimlo::text::narrow(f.found);
  }

  /// Maps a source to a target record and appends its Mappings row, as the
  /// dialog's Map does.
  static void map_row(CStratmap& d, const wchar_t* source_name, CLyrRcd* target) {
    map(d, source_name, target);
    d.SetMappingRow(d.m_listMap.GetItemCount(), source(d, source_name), false);
  }

  static std::vector<std::string> column(const CListCtrl& list, int sub_item) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i)
      texts.push_back(brimlo::text::narrow(list.GetItemText(i, sub_item).GetString()));
    return texts;
  }

  /// The main dialog's stored settings key of a profile.
  static std::wstring settings_key(const std::wstring& profile = L"Default") {
    return std::wstring(brimlo::profile::product_root_key()) + L"\\Profiles\\" + profile + L"\\Dialogs\\BmStratmap";
  }
  /// A stored DWORD setting; -1 when it is not stored.
  static long long stored(const wchar_t* name, const std::wstring& profile = L"Default") {
    DWORD value = 0, bytes = sizeof value;
    LSTATUS status = bmRegGetValue(HKEY_CURRENT_USER, settings_key(profile).c_str(), name, RRF_RT_REG_DWORD, nullptr,
                                   &value, &bytes);
    return status == ERROR_SUCCESS ? static_cast<long long>(value) : -1;
  }
  static void store(const wchar_t* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(bmRegCreateKeyEx(HKEY_CURRENT_USER, settings_key().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                               nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(bmRegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_SUCCESS);
    bmRegCloseKey(key);
  }

  std::ostringstream ui_err_;
  brimlo::ui::HeadlessDriver driver_;
  std::unique_ptr<brimlo::ui::OutputTap> tap_;
  std::streambuf* printed_ = nullptr;
};

}  // namespace fixture
