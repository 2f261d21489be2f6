// The SDK's calls once the session has ended: each fails with its status (or
// does nothing) instead of following the ended session's drawings, modules
// or user interface.
#include <functional>
#include <sstream>

#include "brimlo/bm_ed.h"
#include "brimlo/bm_ed_report.h"
#include "brimlo/bm_ed_script.h"
#include "brimlo/bm_rx_modules.h"
#include "brimlo/win_module.h"
#include "brimlo/win_user.h"
#include "editor/host_services.h"
#include "editor_fixture.h"

namespace {

// Serves as a function to register and as an address inside this program for the module lookup.
int a_function() { return RTNORM; }

TEST(NoSession, CallsFailOnceTheSessionHasEnded) {
  // What a module could keep from a session: names of its entities and of a
  // selection set, and an id of an object of its drawing.
  bm_name ss{}, entity{};
  // The names, the id and the two streams are declared outside the block below because they are
  // used after the session in it is gone.
  BmDbObjectId id;
  std::ostringstream out, err;
  fixture::TempDir dir;
  fixture::Extra extra;
  extra.entities = fixture::line("200", fixture::kModel, "0");
  dir.write("in.dxf", fixture::drawing(extra));
  {
    // The session is local to this block instead of coming from the fixture, whose session lives
    // until its test ends. Leaving the block ends it. The calls inside first show that the names
    // and the id were good while it lived.
    brimlo::editor::Session session(out, err);
    std::wstring error;
    ASSERT_NE(session.open_document(dir.file("in.dxf"), error), nullptr) << brimlo::text::narrow(error);
    ASSERT_EQ(bmedSSGet(L"_X", nullptr, nullptr, nullptr, ss), RTNORM);
    ASSERT_EQ(bmedSSName(ss, 0, entity), RTNORM);
    ASSERT_EQ(bmdbGetObjectId(id, entity), Brim::eOk);
  }
  // If a session were still registered, the calls below would be answered by it and their results
  // would say nothing about an ended one.
  ASSERT_EQ(brimlo::editor::host_services(), nullptr);

  // The text is there to be found untouched at the end, after the file search has failed.
  wchar_t buffer[64] = L"unchanged";
  wchar_t* folders = nullptr;
  resbuf value{};
  value.restype = RTSHORT;
  resbuf* files = nullptr;
  // Each row gives true when its call behaves as expected. Rows for calls with an output argument
  // also check that it was left null or unchanged.
  const struct {
    const char* call;
    std::function<bool()> fails;
  } cases[] = {
      {"bmedGetVar", [&] { return bmedGetVar(L"CMDECHO", &value) == RTERROR; }},
      {"bmedSetVar", [&] { return bmedSetVar(L"CMDECHO", &value) == RTERROR; }},
      {"bmedCommandS", [] { return bmedCommandS(RTSTR, L"LAYER", RTNONE) == RTERROR; }},
      {"bmedFindFile", [&] { return bmedFindFile(L"a.dxf", buffer, 64) == RTERROR; }},
      {"bmedFindFileFolders", [&] { return bmedFindFileFolders(L"a.dxf", &folders) == RTERROR && !folders; }},
      {"bmedReportColumn", [] { return bmedReportColumn(L"column") == RTERROR; }},
      {"bmedReportValue", [] { return bmedReportValue(L"column", L"value") == RTERROR; }},
      {"bmedReportKeepsValues", [] { return bmedReportKeepsValues() == RTERROR; }},
      {"bmedDefun", [] { return bmedDefun(L"f", 1) == RTERROR; }},
      {"bmedRegFunc", [] { return bmedRegFunc(a_function, 1) == RTERROR; }},
      {"bmedUndef", [] { return bmedUndef(L"f", 1) == RTERROR; }},
      {"applyCurDwgLayerTableChanges", [] { return applyCurDwgLayerTableChanges() == Brim::eNoDatabase; }},
      {"bmedGetFileNavDialog",
       [&] { return bmedGetFileNavDialog(L"Open", L"", L"dxf", L"Open", 0, &files) == RTERROR && !files; }},
      {"bmedHelp", [] { return bmedHelp(L"help.chm", L"topic", 0) == RTERROR; }},
      {"bmedSSGet", [&] { return bmedSSGet(L"_X", nullptr, nullptr, nullptr, ss) == RTERROR; }},
      {"bmedSSLength",
       [&] {
         // Starting at -1 shows that the failed call stored no count; a 0 could be taken for an
         // empty selection.
         std::int32_t n = -1;
         return bmedSSLength(ss, &n) == RTERROR && n == -1;
       }},
      {"bmedSSFree", [&] { return bmedSSFree(ss) == RTERROR; }},
      {"bmdbGetAdsName",
       [&] {
         bm_name name{};
         return bmdbGetAdsName(name, id) == Brim::eNoDatabase;
       }},
      {"bmdbGetObjectId",
       [&] {
         // The entity name was good during the session, but now it must give a null id. The status
         // differs from that of the opposite conversion above: eWrongDatabase here, eNoDatabase
         // there.
         BmDbObjectId found;
         return bmdbGetObjectId(found, entity) == Brim::eWrongDatabase && found.isNull();
       }},
      {"bmdbEntUpd", [&] { return bmdbEntUpd(entity) == RTERROR; }},
      {"bmrxSysRegistry",
       [] { return !bmrxSysRegistry()->at(L"DynamicLinker") && !bmrxSysRegistry()->at(L"BRIM_REGISTERED_COMMANDS"); }},
      {"BmUtResource::loadDll", [] { return BmUtResource::loadDll(L"StratmapRes.dll") == nullptr; }},
      {"bmrxInstanceOfAddress", [] { return bmrxInstanceOfAddress(reinterpret_cast<void*>(&a_function)) == nullptr; }},
      {"MessageBoxW", [] { return MessageBoxW(nullptr, L"Replace?", L"Save", MB_YESNO) == IDYES; }},
  };
  // EXPECT lets the remaining rows run after one fails, and the call's name tells which it was.
  // The message box row expects an answer, not an error: with nobody to ask, the result is IDYES.
  for (const auto& c : cases) EXPECT_TRUE(c.fails()) << c.call;
  EXPECT_EQ(std::wstring(buffer), L"unchanged");

  // Output and fatal errors have no command line to go to: they are dropped.
  EXPECT_EQ(bmutPrintf(L"%s", L"lost"), 4);
  // Both calls must come back to the test instead of ending the process, or the checks below would
  // not be reached.
  bmrx_abort(L"fatal");
  bmdbFail(L"failed");
  // The streams may hold text from the session's lifetime, so the test looks for these words
  // rather than for empty streams.
  EXPECT_EQ(out.str().find("lost"), std::string::npos);
  EXPECT_EQ(err.str().find("fatal"), std::string::npos);
}

}  // namespace
