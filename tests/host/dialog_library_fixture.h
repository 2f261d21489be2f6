// dialog_library_fixture.h - what the dialog-library tests share: a session
// with a drawing, a profile store of their own, a resource library with a
// small test dialog, and runs of a dialog under a UI script.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "brimlo/afx_module.h"
#include "brimlo/bm_ui.h"
#include "editor_fixture.h"
#include "modules/instance.h"
#include "profile/profile_store.h"
#include "resources/parser.h"
#include "support/text.h"
#include "ui/headless_driver.h"
#include "win/dialog_manager.h"

namespace fixture {

/// Template 201: a resizable dialog with one of each control of the library.
inline std::string dialog_library_resources() {
  std::string icon_rows;
  for (int i = 0; i < 16; ++i) icon_rows += "    \"rrrrrrrrrrrrrrrr\"\n";
  return R"(
DIALOG 201 "Library Test" 0 0 300 200 modal resizable center contexthelp
  edit 1025 "" 10 10 100 14
  combobox 1023 "" 10 30 100 150 dropdownlist
  combobox 1016 "" 10 50 100 150 dropdownlist
  combobox 1018 "" 10 70 100 150 dropdownlist
  combobox 1036 "" 10 90 100 150 dropdown
  listview 1009 "" 120 10 170 120 report multiple
  button 1101 "&Ask" 10 130 40 14
  static 1102 "" 60 130 40 8
  button 1103 "&Widen" 10 150 40 14
  defbutton 1 "OK" 130 180 50 14
  button 2 "Cancel" 185 180 50 14
  button 57670 "Help" 240 180 50 14
END

ICON 301
  COLOR "r" #FF0000
  IMAGE 16 16
)" + icon_rows +
         R"(  END
END
)";
}

class DialogLibraryTest : public EditorTest {
 protected:
  void SetUp() override {
    std::string error;
    library_.resources = std::make_unique<brimlo::res::ResourceTable>();
    ASSERT_TRUE(brimlo::res::parse(dialog_library_resources(), *library_.resources, error)) << error;
    previous_resources_ = AfxGetResourceHandle();
    AfxSetResourceHandle(brimlo::mod::to_handle(&library_));
    brimlo::profile::open_store(brimlo::text::narrow(dir_.file("profile.store")));
    open();
  }
  void TearDown() override {
    session_.set_ui(nullptr);
    AfxSetResourceHandle(previous_resources_);
    brimlo::profile::close_store();
    BmWinSetDisplayScale(1.0);
  }
  /// A restart of the program: the store file is read again.
  void restart_store() {
    brimlo::profile::close_store();
    brimlo::profile::open_store(brimlo::text::narrow(dir_.file("profile.store")));
  }

  /// Runs the dialog modally under a UI script (more steps may be added with
  /// driver_ first); the failure as "line N: step: found", empty when it passed.
  std::string run_dialog(CDialog& dialog, const std::string& script, INT_PTR* result = nullptr) {
    std::wstring error;
    if (!driver_.load(brimlo::text::widen(script), error)) return "bad script: " + brimlo::text::narrow(error);
    session_.set_ui(&driver_);
    INT_PTR r = dialog.DoModal();
    bool ok = driver_.finish();
    session_.set_ui(nullptr);
    if (result) *result = r;
    if (ok) return "";
    const brimlo::ui::Failure& f = driver_.failure();
    return "line " + std::to_string(f.line) + ": " + brimlo::text::narrow(f.step) + ": " +
           brimlo::text::narrow(f.found);
  }
  /// The test dialog's size in pixels at the current display scale.
  static int dialog_width() { return brimlo::win::dlu_x(300); }
  static int dialog_height() { return brimlo::win::dlu_y(200); }

  brimlo::ui::HeadlessDriver driver_{err_};
  brimlo::mod::Instance library_;
  HINSTANCE previous_resources_ = nullptr;
};

}  // namespace fixture
