// A changed object's text, edited and written back: pairs kept as their own
// bytes must give exactly what writing every pair anew in the line style gives.
#include <gtest/gtest.h>

#include <string>

#include "dxf/object_spans.h"
#include "dxf/tag_edit.h"

namespace {

using namespace brimlo::dxf;

struct Case {
  const char* name;
  std::string text;
  LineStyle style;
};

// The same edits on an edit that keeps pairs and on one that keeps none:
// common values and the identity part, as the writer patches them.
std::string edited(TagEdit& edit, const LineStyle& style) {
  edit.set_common(8, "Target", {410, 67});
  edit.set_common(62, "3", {347, 6, 8});
  edit.remove_common(6);
  edit.set_common(370, "25", {440, 430, 420, 62, 6, 8});
  edit.set_identity(5, "FF", "1F");
  StringSink sink;
  TagWriter out(sink, style);
  edit.write(out);
  return sink.text;
}

const LineStyle padded{true, false}, bare{false, false}, crlf{true, true};
const std::string line = "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\nWalls\n  6\nDASHED\n100\nAcDbLine\n 10\n0.0\n";
const Case kCases[] = {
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
    // Where the common values stand decides how much of a styled text is read.
    {"common values, then codes of theirs in a subclass and extended data",
     "  0\nLINE\n  5\n2A\n102\n{APP\n330\n1F\n102\n}\n100\nAcDbEntity\n  8\nWalls\n  6\nDASHED\n100\nAcDbLine\n"
     "  6\nX\n 62\n5\n1001\nAPP\n1000\nv\n",
     padded},
    {"common values and no layer, then extended data", "  0\nLINE\n100\nAcDbEntity\n 62\n1\n1001\nAPP\n  8\nv\n",
     padded},
    {"the layer leading the next subclass",
     "  0\nLINE\n100\nAcDbEntity\n 67\n1\n100\nAcDbLine\n  8\nWalls\n  6\nDASHED\n 10\n0.0\n  6\nX\n", padded},
    {"common values replaced and removed where they stand",
     "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\nWalls\n 62\n1\n  6\nDASHED\n100\nAcDbLine\n 10\n0.0\n", padded},
    {"a common value in the identity part",
     "  0\nLINE\n  5\n2A\n 62\n1\n100\nAcDbEntity\n  6\nDASHED\n  8\nWalls\n100\nAcDbLine\n 10\n0.0\n", padded},
    {"no markers", "  0\nLINE\n  5\n2A\n  8\nWalls\n  6\nDASHED\n 10\n0.0\n", padded},
    {"another subclass first", "  0\nLINE\n100\nAcDbLine\n  8\nWalls\n100\nAcDbEntity\n  6\nDASHED\n", padded},
    {"a CRLF entity with a tail", "  0\r\nLINE\r\n100\r\nAcDbEntity\r\n  8\r\nWalls\r\n100\r\nAcDbLine\r\n 10\r\n1.5\r\n",
     crlf},
};

TEST(DxfTagEdit, KeptPairsWriteAsEveryPairWrittenAnew) {
  for (const Case& c : kCases) {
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

// The reader marks a span styled exactly when writing its pairs anew gives its
// own bytes; the edit of a styled span, read only as far as its common
// values, then writes what editing every pair gives.
TEST(DxfTagEdit, StyledSpansEditAsEveryPairWrittenAnew) {
  int styled = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string text = (c.style.crlf ? "  0\r\nSECTION\r\n" : "  0\nSECTION\n") + c.text;
    SpanCursor cursor(text, c.style);
    ASSERT_TRUE(cursor.start());
    ASSERT_TRUE(cursor.advance());
    if (!cursor.advance()) continue;  // the reader refuses it
    const std::string span(cursor.current().text);  // up to the next "0" pair
    TagEdit anew(span);
    EXPECT_EQ(cursor.current().styled, anew.text(c.style) == span);
    if (!cursor.current().styled) continue;
    ++styled;
    TagEdit common;
    common.read_common(span, c.style);
    EXPECT_EQ(common.text(c.style), span);
    EXPECT_EQ(edited(common, c.style), edited(anew, c.style));
  }
  EXPECT_GE(styled, 8);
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
