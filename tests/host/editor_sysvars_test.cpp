// System variables: their types and values, what may be set, and the
// search for files.
#include <cstdlib>

#include "brimlo/bm_ed.h"
#include "editor_fixture.h"

namespace {

using fixture::EditorTest;

// Opens a drawing with layer "wall" and a layer with flag 1 before each test, then reads and sets
// variables through bmedGetVar and bmedSetVar as well as through typed setvar expressions. Small
// helpers wrap each value in a resbuf of one type, so a variable that answers with another type
// fails the check. The tests cover defaults, refused values, units that travel through the drawing
// header, and the order of folders in a file search. A test may call open() again, and the
// variables then answer for the new drawing.
std::string layers() {
  return fixture::layer_record("100", "wall") + fixture::layer_record("101", "Frozen", {.flags = 1});
}

class SysvarTest : public EditorTest {
 protected:
  void SetUp() override { open(fixture::drawing({.layers = layers()}), "Site Plan.dxf"); }

  std::wstring text(const wchar_t* name) {
    resbuf rb{};
    EXPECT_EQ(bmedGetVar(name, &rb), RTNORM) << brimlo::text::narrow(name);
    EXPECT_EQ(rb.restype, RTSTR);
    // The type is tested again because EXPECT_EQ lets the function go on after a mismatch, and
    // resval holds no string for another type. The string is copied first and then freed, since
    // bmedGetVar leaves it to the caller.
    std::wstring out = rb.restype == RTSTR ? rb.resval.rstring : L"";
    if (rb.restype == RTSTR) brim_free(rb.resval.rstring);
    return out;
  }
  int number(const wchar_t* name) {
    resbuf rb{};
    EXPECT_EQ(bmedGetVar(name, &rb), RTNORM) << brimlo::text::narrow(name);
    EXPECT_EQ(rb.restype, RTSHORT) << brimlo::text::narrow(name);
    return rb.resval.rint;
  }
  int set_short(const wchar_t* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    return bmedSetVar(name, &rb);
  }
  int set_text(const wchar_t* name, const wchar_t* value) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t*>(value);
    return bmedSetVar(name, &rb);
  }
};

TEST_F(SysvarTest, ReadsEachVariableWithItsType) {
  std::wstring prefix = text(L"DWGPREFIX");
  EXPECT_EQ(prefix.back(), L'/');
  // The two variables split the path without loss: the prefix keeps its closing slash, so joining
  // them gives the full path, the space in the name included.
  EXPECT_EQ(prefix + text(L"DWGNAME"), dir_.file("Site Plan.dxf"));
  EXPECT_EQ(text(L"clayer"), L"0");
  EXPECT_FALSE(text(L"LOGINNAME").empty());
  struct Row {
    const wchar_t* name;
    int value;
  } defaults[] = {{L"CMDECHO", 1}, {L"UNDOCTL", 1}, {L"LWUNITS", 1}, {L"LWDEFAULT", 25}, {L"LUNITS", 2},
                  {L"LUPREC", 4},  {L"AUNITS", 0},  {L"AUPREC", 0},  {L"DWGTITLED", 1}};
  for (const Row& row : defaults) EXPECT_EQ(number(row.name), row.value) << brimlo::text::narrow(row.name);
  resbuf rb{};
  EXPECT_EQ(bmedGetVar(L"NOSUCHVAR", &rb), RTERROR);
}

TEST_F(SysvarTest, SetsWhatMayBeSetAndRefusesTheRest) {
  struct Row {
    const wchar_t* name;
    int value;
    int expected;
  } rows[] = {
      {L"CMDECHO", 0, RTNORM},   {L"CMDECHO", 2, RTERROR},  {L"LWUNITS", 0, RTNORM},  {L"LWUNITS", -1, RTERROR},
      {L"LWDEFAULT", 35, RTNORM}, {L"LWDEFAULT", 36, RTERROR}, {L"LUNITS", 5, RTNORM},  {L"LUNITS", 0, RTERROR},
      {L"LUPREC", 9, RTERROR},   {L"AUNITS", 4, RTNORM},    {L"UNDOCTL", 0, RTERROR}, {L"DWGTITLED", 0, RTERROR},
  };
  for (const Row& row : rows)
    EXPECT_EQ(set_short(row.name, row.value), row.expected) << brimlo::text::narrow(row.name) << " " << row.value;
  // A refused set leaves the value alone. CMDECHO took 0 and then refused 2, LWDEFAULT took 35 and
  // then refused 36, so 0 and 35 must still stand.
  EXPECT_EQ(number(L"CMDECHO"), 0);
  EXPECT_EQ(number(L"LWDEFAULT"), 35);
  EXPECT_EQ(set_text(L"CMDECHO", L"1"), RTERROR);  // wrong type
  EXPECT_EQ(set_short(L"CLAYER", 1), RTERROR);
  EXPECT_EQ(set_text(L"DWGNAME", L"x.dxf"), RTERROR);
}

TEST_F(SysvarTest, CurrentLayerMustExistAndBeThawed) {
  EXPECT_EQ(set_text(L"CLAYER", L"WALL"), RTNORM);
  // Set as "WALL" but read back as "wall": the variable gives the name as the layer's record
  // spells it.
  EXPECT_EQ(text(L"CLAYER"), L"wall");
  EXPECT_EQ(set_text(L"CLAYER", L"nosuch"), RTERROR);
  // This layer exists, but flag 1 in its record marks it as frozen, so it is refused for another
  // reason than "nosuch".
  EXPECT_EQ(set_text(L"CLAYER", L"Frozen"), RTERROR);
  EXPECT_EQ(text(L"CLAYER"), L"wall");
  run(L"(setvar \"CLAYER\" \"0\")");
  EXPECT_EQ(text(L"CLAYER"), L"0");
  EXPECT_NE(run(L"(setvar \"CLAYER\" \"nosuch\")", false).find("; error:"), std::string::npos);
}

TEST_F(SysvarTest, UnitsComeFromTheDrawingHeader) {
  std::string dxf = fixture::drawing({});
  std::size_t at = dxf.find("  2\nHEADER\n");
  ASSERT_NE(at, std::string::npos);
  dxf.insert(at + 12, "  9\n$LUNITS\n 70\n     1\n  9\n$LUPREC\n 70\n    99\n");
  open(dxf, "units.dxf");
  EXPECT_EQ(number(L"LUNITS"), 1);
  EXPECT_EQ(number(L"LUPREC"), 4);  // out of range in the file: the default stands
  wchar_t buf[64];
  // A unit of -1 takes the drawing's LUNITS, here 1 for scientific, and the precision of 2 then
  // writes 15.0 as 1.50E+01.
  ASSERT_EQ(bmdbRToS(15.0, -1, 2, buf, 64), RTNORM);
  EXPECT_EQ(std::wstring(buf), L"1.50E+01");
  // Here -1 stands for LUPREC, which is 4, so the full text would be 15.0000. Room for five
  // characters holds four and the closing null, which leaves 15.0.
  ASSERT_EQ(bmdbRToS(15.0, 2, -1, buf, 5), RTNORM);
  EXPECT_EQ(std::wstring(buf), L"15.0");  // cut to the buffer
  // Set units are saved; a unit the file left out is added only when set.
  EXPECT_EQ(set_short(L"LUPREC", 6), RTNORM);
  EXPECT_EQ(set_short(L"AUPREC", 3), RTNORM);
  ASSERT_EQ(session_.current()->db().saveAs(dir_.file("units-saved.dxf").c_str()), Brim::eOk);
  std::string saved = dir_.text("units-saved.dxf");
  EXPECT_EQ(saved.find("$AUNITS"), std::string::npos);
  // Reading the saved text back shows that the values came through the file and not from the
  // session that set them.
  open(saved, "units-saved.dxf");
  EXPECT_EQ(number(L"LUNITS"), 1);
  EXPECT_EQ(number(L"LUPREC"), 6);
  EXPECT_EQ(number(L"AUPREC"), 3);
}

TEST_F(SysvarTest, FindsFilesByPathThenDrawingFolderThenSupportPath) {
  fixture::TempDir support;
  support.write("std.dws", "x");
  support.write("both.dws", "x");
  dir_.write("both.dws", "x");
  // The first folder does not exist, and the search must pass over it and go on to the next one.
  session_.support_path() = {L"/nonexistent", support.file("")};
  wchar_t found[260];
  ASSERT_EQ(bmedFindFile(L"std.dws", found, 260), RTNORM);
  EXPECT_EQ(std::wstring(found), support.file("std.dws"));
  ASSERT_EQ(bmedFindFile(L"both.dws", found, 260), RTNORM);
  EXPECT_EQ(std::wstring(found), dir_.file("both.dws"));  // the drawing's folder comes first
  ASSERT_EQ(bmedFindFile(support.file("std.dws").c_str(), found, 260), RTNORM);
  EXPECT_EQ(bmedFindFile(L"missing.dws", found, 260), RTERROR);
  EXPECT_EQ(bmedFindFile(L"std.dws", found, 5), RTERROR);  // a cut path would name another file
  EXPECT_EQ(run(L"(findfile \"std.dws\")"), "\"" + brimlo::text::narrow(support.file("std.dws")) + "\"\n");
  EXPECT_EQ(run(L"(findfile \"missing.dws\")"), "nil\n");
}

}  // namespace
