// display_scale_test.cpp - the main dialog of the module as the host loads
// it at 150 % display scale: icons and Mappings columns follow the scale
// the module was loaded with, and the user's stored widths replace them.
#include "brimlo/win_display.h"
#include "main_dialog_fixture.h"

namespace {

using fixture::StratmapTest;

class DisplayScaleTest : public StratmapTest {
 protected:
  DisplayScaleTest() : driver_(ui_err_) {
    brimlo::profile::open_store(brimlo::text::narrow(dir_.file("profile.store")));
    session_.set_ui(&driver_);
    BmWinSetDisplayScale(1.5);
  }
  ~DisplayScaleTest() override {
    session_.set_ui(nullptr);
    brimlo::profile::close_store();
    BmWinSetDisplayScale(1.0);
  }

  static CListCtrl* list(int id) {
    CWnd* dialog = CWnd::FromHandle(brimlo::win::handle_of(brimlo::win::topmost_dialog()));
    return dialog ? static_cast<CListCtrl*>(dialog->GetDlgItem(id)) : nullptr;
  }

  void script(const std::string& steps) {
    std::wstring error;
    ASSERT_TRUE(driver_.load(brimlo::text::widen(steps), error)) << brimlo::text::narrow(error);
  }
  std::string run_stratmap() {
    run(L"STRATMAP");
    driver_.finish();
    return driver_.failed() ? brimlo::text::narrow(driver_.failure().step + L": " + driver_.failure().found) : "";
  }

  std::ostringstream ui_err_;
  brimlo::ui::HeadlessDriver driver_;
};

TEST_F(DisplayScaleTest, IconsAndColumnsFollowTheScaleUnlessWidthsWereStored) {
  open_fixture("lists.dxf");
  std::string error;
  ASSERT_NE(session_.modules().load((fixture::kModuleBin / "Stratmap.bmx").string(), error), nullptr) << error;

  int from_icon = 0, to_icon = 0, height = 0;
  script("expect columns 1009 180 180 90 90 90 120 90\n");
  driver_.add_step(L"icon sizes; widen column 0", [&] {
    list(1017)->GetImageList(LVSIL_SMALL)->GetIconSize(&from_icon, &height);
    list(1019)->GetImageList(LVSIL_SMALL)->GetIconSize(&to_icon, &height);
    list(1009)->SetColumnWidth(0, 300);
    return brimlo::ui::Outcome{};
  });
  script("click 2\n");
  EXPECT_EQ(run_stratmap(), "");
  EXPECT_EQ(from_icon, 24);
  EXPECT_EQ(to_icon, 24);

  // Cancel stored the widths; the next run starts with them.
  script("expect columns 1009 300 180 90 90 90 120 90\nclick 2\n");
  EXPECT_EQ(run_stratmap(), "");
}

}  // namespace
