// web_driver_test.cpp - the web driver's answers to the host's own dialogs
// and its reading of the page's inputs, whatever types their fields have.
#include "web/web_driver.h"

#include <filesystem>
#include <fstream>

#include "brimlo/resbuf.h"
#include "brimlo/win_messages.h"
#include "dialog_library/task_definitions.h"
#include "editor_fixture.h"

namespace {

using nlohmann::json;
using WebDriverTest = fixture::EditorTest;

// The answers are queued before each call because the box and the test run on the same thread. The
// first box passes over kind 5 and kind "task", then ends on the button "six" with IDCANCEL.
TEST_F(WebDriverTest, MessageBoxTakesOnlyAnOfferedButton) {
  open();
  brimlo::web::WebDriver driver(session_, "/nonexistent");
  // Answers of another kind or with a mistyped button are passed over or give the cautious button.
  driver.post({{"type", "answer"}, {"kind", 5}});
  driver.post({{"type", "answer"}, {"kind", "task"}, {"button", 6}});
  driver.post({{"type", "answer"}, {"kind", "message"}, {"button", "six"}});
  EXPECT_EQ(driver.message_box(L"Save?", L"Brimlo", MB_YESNOCANCEL), IDCANCEL);
  driver.post({{"type", "answer"}, {"kind", "message"}, {"button", IDOK}});
  // IDOK is not among the Yes and No buttons, so it is not returned. This box has no Cancel
  // either, so the fallback is IDNO here, where the box with a Cancel button gave IDCANCEL.
  EXPECT_EQ(driver.message_box(L"Save?", L"Brimlo", MB_YESNO), IDNO);
  driver.post({{"type", "answer"}, {"kind", "message"}, {"button", IDYES}});
  EXPECT_EQ(driver.message_box(L"Save?", L"Brimlo", MB_YESNO), IDYES);
  // A quit answers for the user and cancels what waits for the page.
  driver.post({{"type", "quit"}});
  EXPECT_EQ(driver.message_box(L"Save?", L"Brimlo", MB_YESNOCANCEL), IDCANCEL);
  // The box reacts to the quit without using it up: it stays pending, and the driver does not
  // count as idle while it does.
  EXPECT_TRUE(driver.quit_pending());
  EXPECT_FALSE(driver.idle());
}

TEST_F(WebDriverTest, ColourAndTaskAnswers) {
  open();
  brimlo::web::WebDriver driver(session_, "/nonexistent");
  struct Case {
    json answer;
    bool chosen;
    bool rgb;
    int index;
  } cases[] = {
      {{{"color", "3"}}, true, false, 3},    {{{"color", "10,20,30"}}, true, true, 0},
      {{{"color", "256"}}, false, false, 0}, {{{"color", "1,2"}}, false, false, 0},
      {{{"color", 3}}, false, false, 0},     {{{"cancel", true}, {"color", "3"}}, false, false, 0},
  };
  // Each round posts one answer and opens one dialog.
  for (const Case& c : cases) {
    json answer = c.answer;
    answer["type"] = "answer";
    answer["kind"] = "color";
    driver.post(answer);
    BmCmColor color(BmCm::kByACI);
    // Index 7 differs from the 3 a chosen case expects, so that check passes only if the dialog
    // wrote the colour.
    color.setColorIndex(7);
    EXPECT_EQ(driver.color_dialog(color), c.chosen) << c.answer.dump();
    if (c.chosen && c.rgb) {
      // "10,20,30" gives 0x0A, 0x14 and 0x1E, with red in the highest of the three bytes.
      EXPECT_EQ(color.rgb(), 0x0A141Eu);
    } else if (c.chosen) {
      EXPECT_EQ(color.colorIndex(), c.index);
    }
  }
  brimlo::uilib::TaskDefinition task;
  task.key = L"Test.Question";
  task.buttons = {{1001, L"Go", L"", false}, {IDCANCEL, L"Stop", L"", false}};
  driver.post({{"type", "answer"}, {"kind", "task"}, {"button", 1001}});
  EXPECT_EQ(driver.show_task_dialog(task, {1001, IDCANCEL}), 1001);
  // 1002 is not in the list of offered buttons, so the result is IDCANCEL although the answer is
  // well formed.
  driver.post({{"type", "answer"}, {"kind", "task"}, {"button", 1002}});
  EXPECT_EQ(driver.show_task_dialog(task, {1001, IDCANCEL}), IDCANCEL);
}

TEST_F(WebDriverTest, FileDialogReturnsOnlyWholePathsThatFit) {
  open();
  brimlo::web::WebDriver driver(session_, "/nonexistent");
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("brimlo_files_" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "a.dws") << "x";
  std::ofstream(folder / "b.dws") << "x";
  std::string a = (folder / "a.dws").string(), b = (folder / "b.dws").string();
  // With flags 4096 both paths come back, with 0 only the first. With 1 a file that does not exist
  // yet is accepted, but its folder must exist and the path must not itself be a folder.
  struct Case {
    json paths;
    int flags;
    int rc;
    std::vector<std::string> chosen;
  } cases[] = {
      {json::array({a, b}), 4096, RTNORM, {a, b}},
      {json::array({a, b}), 0, RTNORM, {a}},
      {json::array({"a.dws"}), 0, RTCAN, {}},
      {json::array({(folder / "missing.dws").string()}), 0, RTCAN, {}},
      {json::array({(folder / "new.dws").string()}), 1, RTNORM, {(folder / "new.dws").string()}},
      {json::array({(folder / "nofolder" / "new.dws").string()}), 1, RTCAN, {}},
      {json::array({folder.string()}), 1, RTCAN, {}},
      {json::array({7}), 0, RTCAN, {}},
      {json::array(), 0, RTCAN, {}},
  };
  for (const Case& c : cases) {
    driver.post({{"type", "answer"}, {"kind", "file"}, {"paths", c.paths}});
    std::vector<std::wstring> chosen;
    EXPECT_EQ(driver.file_nav_dialog(L"Load", L"", L"dws", L"", c.flags, chosen), c.rc) << c.paths.dump();
    std::vector<std::string> got;
    for (const auto& p : chosen) got.push_back(brimlo::text::narrow(p));
    EXPECT_EQ(got, c.chosen) << c.paths.dump();
  }
  fs::remove_all(folder);
}

TEST_F(WebDriverTest, ThePromptTakesCommandLinesAndPassesOverTheRest) {
  open();
  brimlo::web::WebDriver driver(session_, "/nonexistent");
  // The click and the command whose text is a number are queued ahead of STRATMAP, so next_input
  // has to pass over both to return it.
  driver.post({{"type", "click"}, {"id", 1}});
  driver.post({{"type", "command"}, {"text", 5}});
  driver.post({{"type", "command"}, {"text", "STRATMAP"}});
  auto input = driver.next_input();
  ASSERT_TRUE(input);
  EXPECT_EQ((*input)["text"], "STRATMAP");
  // A dialog input with mistyped fields fails as an action and throws nothing.
  driver.post({{"type", "item"}, {"id", "x"}, {"index", 1}, {"keys", 3}});
  EXPECT_TRUE(driver.idle());
  driver.post({{"type", "quit"}});
  input = driver.next_input();
  ASSERT_TRUE(input);
  EXPECT_EQ((*input)["type"], "quit");
}

TEST_F(WebDriverTest, TheStateCarriesTheLayerTableAndTheLastNumberedInput) {
  open(fixture::drawing(
      {.layers = fixture::layer_record("100", "wall", {.color = 1}),
       .entities = fixture::line("200", fixture::kModel, "wall") + fixture::line("201", fixture::kModel, "wall")}));
  brimlo::web::WebDriver driver(session_, "/nonexistent");
  // Parses the state afresh on each call and returns copies, since the parsed state ends with the
  // call. An unknown layer gives a null value, which fails the comparisons below instead of
  // throwing.
  auto layer = [&](const std::string& name) {
    json state = json::parse(driver.published_state());
    for (const json& l : state["layers"])
      if (l["name"] == name) return std::pair(l, state["input"]);
    return std::pair(json(), state["input"]);
  };
  // Each prompt publishes what the input before it did.
  for (auto [seq, line, on] : {std::tuple(7, L"-LAYER OFF wall", false), std::tuple(8, L"U", true)}) {
    // The rounds build on each other: the first switches the layer off, and U in the second undoes
    // that, so it is on again.
    driver.post({{"type", "command"}, {"text", brimlo::text::narrow(line)}, {"seq", seq}});
    auto input = driver.next_input();
    ASSERT_TRUE(input);
    EXPECT_TRUE(session_.run_input(line).ok);
    // This command is taken but never run; asking for it brings about the next prompt, which
    // publishes the result of the line above. It carries no number, so the state still reports 7,
    // then 8.
    driver.post({{"type", "command"}, {"text", "QSAVE"}});
    ASSERT_TRUE(driver.next_input());
    auto [wall, taken] = layer("wall");
    EXPECT_EQ(wall["on"], on) << wall.dump();
    EXPECT_EQ(wall["objects"], 2);
    EXPECT_EQ(wall["color"], "1");
    EXPECT_EQ(taken, seq);
  }
}

}  // namespace
