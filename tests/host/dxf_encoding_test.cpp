// Text of older releases as UTF-8: their code page and their \U+XXXX escapes.
#include <gtest/gtest.h>

#include <string>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"
#include "dxf/encoding.h"

namespace {

TEST(DxfEncoding, OlderReleasesReadInTheirCodePageAndEscapes) {
  fixture::TempDir dir;
  // An R12 layer named in escapes and in the ANSI_1252 code page.
  const std::string r12 = fixture::pairs(
      "0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1009\n9 $DWGCODEPAGE\n3 ANSI_1252\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n"
      "0 LINE\n8 \\U+0391\xE9\n10 0.0\n20 0.0\n30 0.0\n11 1.0\n21 0.0\n31 0.0\n0 ENDSEC\n0 EOF\n");
  auto db = fixture::read(dir, r12);
  EXPECT_FALSE(fixture::record(db->layerTableId(), L"\u0391\u00e9").isNull());
  auto again = fixture::reread(*db, dir);
  EXPECT_NE(dir.text("out.dxf").find("\n\xCE\x91\xC3\xA9\n"), std::string::npos);
  // From 2007 on the text is UTF-8 as it stands.
  std::string current = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1021\n  0\nENDSEC\n\\U+0041";
  EXPECT_FALSE(brimlo::dxf::text_to_utf8(current));
}

// The reader copies a file's text to convert it only where converting may
// change it: never where it would, and not for text that stays as it is.
TEST(DxfEncoding, TextIsCopiedToConvertOnlyWhereItMayChange) {
  auto header = [](const std::string& release) {
    std::string vars = release.empty() ? "" : "  9\n$ACADVER\n  1\n" + release + "\n";
    return "  0\nSECTION\n  2\nHEADER\n" + vars + "  0\nENDSEC\n";
  };
  const struct {
    const char* what;
    std::string text;
    bool may_change;
  } cases[] = {
      {"current release, escape and non-ASCII", header("AC1021") + "\\U+0041\xE9", false},
      {"older release, plain ASCII", header("AC1015") + "  8\nLayer\n", false},
      {"older release, an escape", header("AC1015") + "  8\n\\U+0041\n", true},
      {"older release, non-ASCII", header("AC1009") + "  8\n\xE9\n", true},
      {"no release, plain ASCII", header("") + "  8\nLayer\n", false},
      {"no release, an escape", header("") + "  8\n\\U+0041\n", true},
      {"malformed release, an escape", header("AC10X5") + "  8\n\\U+0041\n", true},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    bool changed = brimlo::dxf::text_to_utf8(text);
    EXPECT_EQ(brimlo::dxf::may_change_to_utf8(c.text), c.may_change) << c.what;
    if (changed) {
      EXPECT_TRUE(c.may_change) << c.what;
    }
  }
}

}  // namespace
