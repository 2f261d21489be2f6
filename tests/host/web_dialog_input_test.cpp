// The page's inputs on a running dialog through the web driver: keys sent
// without a control, one after another, each go where the key before left
// the focus, as keys queued on the desktop do.
#include "ui_fixture.h"
#include "web/web_driver.h"

namespace {

using nlohmann::json;

class WebDialogInputTest : public fixture::UiTest {};

TEST_F(WebDialogInputTest, KeysWithoutAControlFollowTheFocus) {
  brimlo::web::WebDriver driver(session_, "/nonexistent");
  session_.set_ui(&driver);
  // The focus starts in edit 200; three Tabs reach check box 220 (past the
  // two combo boxes), where Space checks it. A key that names its control goes there.
  for (int i = 0; i < 3; ++i) driver.post({{"type", "key"}, {"key", "tab"}, {"seq", i + 1}});
  driver.post({{"type", "key"}, {"key", "space"}});
  driver.post({{"type", "key"}, {"id", 220}, {"key", "space"}});
  driver.post({{"type", "click"}, {"id", IDCANCEL}});
  fixture::CProbeDialog dialog(log_);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  session_.set_ui(&driver_);
  EXPECT_EQ(log_, (std::vector<std::string>{"pretranslate 200 key 9", "pretranslate 210 key 9",
                                            "pretranslate 211 key 9", "pretranslate 220 key 32", "check 1",
                                            "pretranslate 220 key 32", "check 0", "cancel"}));
  EXPECT_EQ(json::parse(driver.published_state())["input"], 3);
}

}  // namespace
