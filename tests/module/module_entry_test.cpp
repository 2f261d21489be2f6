// The module's entry as the host drives it: loading, the command and the
// script function it registers, per-drawing definitions, unloading, and the
// resource library found from the module's own file name.
#include <dlfcn.h>

#include <filesystem>

#include "brimlo/afx_module.h"
#include "brimlo/win_resources.h"
#include "editor_fixture.h"

namespace {

namespace fs = std::filesystem;
using fixture::EditorTest;

const fs::path kBin = BRIMLO_BIN_DIR;

class ModuleTest : public EditorTest {
 protected:
  brimlo::mod::Module* load(const fs::path& path) {
    std::string error;
    brimlo::mod::Module* m = session_.modules().load(path.string(), error);
    last_error_ = error;
    return m;
  }
  /// A text of the built resource library, to compare messages with.
  std::string resource_text(UINT id) {
    HINSTANCE res = BmUtResource::loadDll((kBin / "StratmapRes.dll").wstring().c_str());
    EXPECT_NE(res, nullptr);
    wchar_t buf[1024];
    int n = LoadStringW(res, id, buf, 1024);
    BmUtResource::freeDll(res);
    return brimlo::text::narrow(std::wstring(buf, n > 0 ? n : 0));
  }
  bool defines_function(brimlo::editor::Document* doc) { return doc->functions().count(L"NOVI-STRATMAP") == 1; }

  std::string last_error_;
};

TEST_F(ModuleTest, RegistersTheCommandOnceAndTheFunctionInEveryDrawing) {
  brimlo::editor::Document* first = open();
  brimlo::mod::Module* module = load(kBin / "Stratmap.bmx");
  ASSERT_NE(module, nullptr) << last_error_;
  brimlo::editor::Command* command = session_.commands().find(L"_STRATMAP");
  ASSERT_NE(command, nullptr);
  EXPECT_STREQ(command->groupName(), L"BmStratmap");
  EXPECT_EQ(command->commandFlags(), 0);
  EXPECT_EQ(brimlo::text::narrow(command->localName()), resource_text(22));
  EXPECT_FALSE(module->locked);  // the module lets the host unload it
  EXPECT_TRUE(module->mdi_aware);
  EXPECT_TRUE(defines_function(first));

  brimlo::editor::Document* second = open();
  EXPECT_TRUE(defines_function(second));
  session_.close_document(first);
  EXPECT_TRUE(defines_function(second));
  EXPECT_EQ(run(L"(NOVI-STRATMAP)", false).find("no function definition"), std::string::npos);
  EXPECT_NE(session_.commands().find(L"STRATMAP"), nullptr);

  session_.modules().unload(module);
  EXPECT_EQ(session_.commands().find(L"_STRATMAP"), nullptr);
  EXPECT_FALSE(defines_function(second));
  EXPECT_NE(run(L"(NOVI-STRATMAP \"x\")", false).find("no function definition: NOVI-STRATMAP"), std::string::npos);
}

TEST_F(ModuleTest, FindsItsResourceLibraryByReplacingTheLastFourCharacters) {
  brimlo::editor::Document* doc = open();
  struct Row {
    const char* module;
    const char* resources;  // copied next to it; null for none
    bool loads;
  } rows[] = {
      {"Strat.ab", "StraRes.dll", true},      // a two-letter extension still loses four characters
      {"Layers.bmx", "LayersRes.dll", true},  //
      {"Lonely.bmx", nullptr, false},         // no resource library: the module fails and registers nothing
      {"Other.bmx", "Other.bmxRes.dll", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.module);
    fixture::TempDir dir;
    fs::path folder = fs::path(dir.file("x")).parent_path();
    fs::copy_file(kBin / "Stratmap.bmx", folder / row.module);
    if (row.resources) fs::copy_file(kBin / "StratmapRes.dll", folder / row.resources);
    brimlo::mod::Module* module = load(folder / row.module);
    EXPECT_EQ(module != nullptr, row.loads) << last_error_;
    EXPECT_EQ(session_.commands().find(L"_STRATMAP") != nullptr, row.loads);
    EXPECT_EQ(defines_function(doc), row.loads);
    if (module) session_.modules().unload(module);
  }
}

TEST_F(ModuleTest, OtherMessagesAnswerZeroAndChangeNothing) {
  brimlo::editor::Document* doc = open();
  brimlo::mod::Module* module = load(kBin / "Stratmap.bmx");
  ASSERT_NE(module, nullptr) << last_error_;
  auto entry = reinterpret_cast<BmRxEntryPointFunc>(dlsym(module->instance->dl, BMRX_ENTRY_POINT_NAME));
  ASSERT_NE(entry, nullptr);
  for (unsigned code : {0u, 5u, 6u, 99u, 0xFFFFFFFFu}) {
    brimlo::mod::ModuleManager::Running running(session_.modules(), module);
    EXPECT_EQ(entry(static_cast<BmRx::AppMsgCode>(code), module), BmRx::kRetOK) << code;
  }
  EXPECT_NE(session_.commands().find(L"_STRATMAP"), nullptr);
  EXPECT_TRUE(defines_function(doc));
}

TEST_F(ModuleTest, ScriptFunctionChecksItsArgumentsAndKeepsTheResourceHandle) {
  open(fixture::drawing({}));
  dir_.write("std.dws", fixture::drawing({}));  // a standard without saved mappings
  ASSERT_NE(load(kBin / "Stratmap.bmx"), nullptr) << last_error_;
  // Any handle other than the module's resource library will do to see it restored.
  static char sentinel;
  HINSTANCE before = reinterpret_cast<HINSTANCE>(&sentinel);
  AfxSetResourceHandle(before);
  std::string no_name = resource_text(38), not_found = resource_text(24), bad_flags = resource_text(39);
  ASSERT_FALSE(no_name.empty());
  struct Row {
    const wchar_t* input;
    const std::string* message;  // null: no message, the answer is nil
  } rows[] = {
      {L"(NOVI-STRATMAP)", &no_name},
      {L"(NOVI-STRATMAP 5)", &no_name},
      {L"(NOVI-STRATMAP \"\")", &no_name},
      {L"(NOVI-STRATMAP \"nofile.dws\" 99)", &not_found},  // not found wins over bad flags
      {L"(NOVI-STRATMAP \"std.dws\" -1)", &bad_flags},
      {L"(NOVI-STRATMAP \"std.dws\" 32)", &bad_flags},
      {L"(NOVI-STRATMAP \"std.dws\" 0)", nullptr},
      {L"(NOVI-STRATMAP \"std.dws\" 16)", nullptr},
      {L"(NOVI-STRATMAP \"std.dws\" 2.5)", nullptr},  // not an integer: the default flags
      {L"(NOVI-STRATMAP \"std.dws\" \"x\")", nullptr},
      {L"(NOVI-STRATMAP \"std.dws\" 100000)", &bad_flags},  // a long integer out of range
      {L"(NOVI-STRATMAP \"std.dws\" -70000)", &bad_flags},
      {L"(NOVI-STRATMAP \"std.dws\" 70007)", &bad_flags},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(brimlo::text::narrow(row.input));
    std::string printed = run(row.input, row.message == nullptr);
    if (row.message) {
      EXPECT_NE(printed.find(*row.message), std::string::npos) << printed;
    } else {
      // Nothing mapped, nothing done, and the summary says so.
      EXPECT_EQ(printed, "\nTranslated 0 layers: 0 objects moved, 0 layers erased.\nnil\n");
    }
    EXPECT_EQ(AfxGetResourceHandle(), before);
  }
  AfxSetResourceHandle(nullptr);
}

}  // namespace
