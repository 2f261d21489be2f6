// A changed object's text, edited and written back: pairs kept as their own
// bytes must give exactly what writing every pair anew in the line style gives.
#include <gtest/gtest.h>

#include <string>

#include "dxf/tag_edit.h"

namespace {

using namespace brimlo::dxf;

struct Case {
  const char* name;
  std::string text;
  LineStyle style;
};

// The same edits on an edit that keeps pairs and on one that keeps none.
std::string edited(TagEdit& edit, const LineStyle& style) {
  edit.set("AcDbEntity", 8, "Target", {});
  edit.set("AcDbEntity", 62, "3", {8});
  edit.remove("AcDbEntity", 6);
  StringSink sink;
  TagWriter out(sink, style);
  edit.write(out);
  return sink.text;
}

TEST(DxfTagEdit, KeptPairsWriteAsEveryPairWrittenAnew) {
  const LineStyle padded{true, false}, bare{false, false}, crlf{true, true};
  const std::string line = "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\nWalls\n  6\nDASHED\n100\nAcDbLine\n 10\n0.0\n";
  const Case cases[] = {
      {"in the style", line, padded},
      {"unpadded file, padded lines", line, bare},
      {"unpadded lines", "0\nLINE\n5\n2A\n100\nAcDbEntity\n8\nWalls\n10\n0.0\n", bare},
      {"padded file, unpadded lines", "0\nLINE\n5\n2A\n100\nAcDbEntity\n8\nWalls\n", padded},
      {"CRLF file", "  0\r\nLINE\r\n100\r\nAcDbEntity\r\n  8\r\nWalls\r\n 10\r\n1.5\r\n", crlf},
      {"CRLF file, one LF line", "  0\r\nLINE\r\n100\r\nAcDbEntity\r\n  8\nWalls\r\n 10\r\n1.5\n", crlf},
      {"LF file, CRLF lines", "  0\nLINE\n100\r\nAcDbEntity\r\n  8\nWalls\r\n 10\n1.5\n", padded},
      {"codes with leading zeros or spaces", "  0\nLINE\n100\nAcDbEntity\n008\nWalls\n 10 \n1.5\n  -0\nx\n", padded},
      {"negative and long codes", "  0\nLINE\n100\nAcDbEntity\n -1\nA\n1001\nAPP\n1000\nv\n", padded},
      {"last line without its end", "  0\nLINE\n100\nAcDbEntity\n  8\nWalls\n 10\n1.5", padded},
      {"empty values", "  0\nLINE\n100\nAcDbEntity\n  8\n\n  1\n\n", padded},
      {"a bad code line ends the pairs", "  0\nLINE\n100\nAcDbEntity\n  8\nWalls\nxx\n1.5\n 10\n2.0\n", padded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TagEdit kept;
    kept.read(c.text, c.style);
    TagEdit anew(c.text);  // keeps no pairs: every one is formatted
    ASSERT_EQ(kept.tags().size(), anew.tags().size());
    for (std::size_t i = 0; i < kept.tags().size(); ++i) {
      EXPECT_EQ(kept.tags()[i].code, anew.tags()[i].code);
      EXPECT_EQ(kept.tags()[i].value, anew.tags()[i].value);
    }
    EXPECT_EQ(edited(kept, c.style), edited(anew, c.style));
  }
}

TEST(DxfTagEdit, ReadingAgainReusesNothingOfTheObjectBefore) {
  const LineStyle style;
  TagEdit edit;
  edit.read("  0\nLINE\n100\nAcDbEntity\n008\nOld\n", style);
  edit.set("AcDbEntity", 62, "5", {8});
  const std::string second = "  0\nCIRCLE\n100\nAcDbEntity\n  8\nWalls\n 40\n2.0\n";
  edit.read(second, style);
  StringSink sink;
  TagWriter out(sink, style);
  edit.write(out);
  EXPECT_EQ(sink.text, second);
}

}  // namespace
