// The first stage of reading: the text as object spans, and offsets and span
// sizes past 4 GiB, which the arithmetic must carry whole.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db/access.h"
#include "db/unloaded.h"
#include "dxf/object_spans.h"

namespace {

using namespace brimlo::dxf;

TEST(DxfObjectSpans, EachZeroPairStartsAnObject) {
  const std::string text =
      "999\nwritten by hand\n  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nA\n  0\nENDSEC\n  0\nEOF\n";
  for (bool read_ahead : {false, true}) {
    SCOPED_TRACE(read_ahead);
    SpanCursor cursor(text, {}, read_ahead);
    ASSERT_TRUE(cursor.start());
    EXPECT_EQ(cursor.prefix(), "999\nwritten by hand\n");
    std::vector<std::string> seen;
    while (cursor.next_type() != "EOF") {
      ASSERT_TRUE(cursor.advance());
      const ObjectSpan& o = cursor.current();
      seen.push_back(std::string(o.type) + ":" + std::to_string(o.tags.size()) + ":" + std::string(o.text));
      EXPECT_EQ(text.substr(o.offset, o.text.size()), o.text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"SECTION:1:  0\nSECTION\n  2\nENTITIES\n", "LINE:1:  0\nLINE\n  8\nA\n",
                                              "ENDSEC:0:  0\nENDSEC\n"}));
  }
}

/// Everything a reader sees of each object, and the fault and line at the end.
std::vector<std::string> walk(const std::string& text, bool read_ahead) {
  SpanCursor cursor(text, {}, read_ahead);
  std::vector<std::string> seen;
  if (!cursor.start()) return seen;
  while (cursor.advance()) {
    const ObjectSpan& o = cursor.current();
    std::string line = std::string(o.type) + "@" + std::to_string(o.offset) + ":" + std::to_string(o.text.size()) +
                       " next " + std::string(cursor.next_type()) + " line " + std::to_string(cursor.line());
    for (const RawTag& t : o.tags) line += " " + std::to_string(t.code) + "=" + std::string(t.value);
    if (o.styled) line += " styled";
    // Split here, or by the thread that read ahead: the same parts.
    TagView here;
    here.split(o.type, o.tags);
    const TagView& split = o.pre ? o.pre->view : here;
    line += " handle " + std::to_string(split.handle()) + " owner " + std::to_string(split.owner()) + " parts " +
            std::to_string(split.subclasses().size()) + "/" + std::to_string(split.xdata_begin());
    CommonPlaces places = o.pre ? o.pre->places : common_places(split.tags().first(split.xdata_begin()));
    for (std::size_t at :
         {places.before_end, places.entity_begin, places.entity_end, places.lead_begin, places.lead_end})
      line += " " + std::to_string(at);
    ObjectMaker maker = maker_of(here);
    if (o.pre && (o.pre->maker.table != maker.table || o.pre->maker.make != maker.make)) line += " made otherwise";
    seen.push_back(std::move(line));
    if (seen.size() == 3) {
      // A copy reads on by itself, as the partial read's look-ahead does.
      SpanCursor copy = cursor;
      if (copy.advance())
        seen.push_back("copy " + std::string(copy.current().type) + " " + std::to_string(copy.line()));
    }
  }
  seen.push_back("fault " + std::to_string(cursor.fault().status) + " line " + std::to_string(cursor.fault().line));
  return seen;
}

TEST(DxfObjectSpans, ReadingAheadSeesWhatReadingInTurnSees) {
  // Enough objects, one with many tags, for several regions of the threads that read ahead.
  std::string body = "  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i < 3000; ++i)
    body += "  0\nLINE\n  5\n" + std::to_string(100 + i) + "\n100\nAcDbEntity\n  8\nL" + std::to_string(i % 7) + "\n";
  body += "0\nPOINT\n  8\nA\n  0\nLWPOLYLINE\n";
  for (int i = 0; i < 20000; ++i) body += " 10\n" + std::to_string(i) + "\n";
  // A value 0 before a line that is no code looks like an object's start to
  // a thread that begins a region there; reading in turn faults on that line.
  std::string trapped = body;
  trapped.insert(trapped.size() - 2000, "  1\n0\nABC\n");
  const std::string cases[] = {
      body + "  0\nENDSEC\n  0\nEOF\n",
      trapped + "  0\nENDSEC\n  0\nEOF\n",
      body + "  0\nLINE\n  8\n",  // ends after a code
      body + " 8x\nA\n",          // a bad group code
      body + "  0\nLINE\n",       // ends inside the section
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(text.size() - 20));
    std::vector<std::string> in_turn = walk(text, false);
    EXPECT_GT(in_turn.size(), 3000u);
    // The lines as the style writes them mark the LINEs; the POINT's "0" line is not so.
    EXPECT_NE(in_turn[1].find(" styled"), std::string::npos) << in_turn[1];
    for (const std::string& line : in_turn) {
      if (line.starts_with("POINT")) {
        EXPECT_EQ(line.find(" styled"), std::string::npos) << line;
      }
    }
    EXPECT_EQ(walk(text, true), in_turn);
  }
  // A reader that stops early ends the thread that reads ahead.
  SpanCursor early(cases[0], {}, true);
  ASSERT_TRUE(early.start());
  EXPECT_TRUE(early.advance() && early.advance());
}

TEST(DxfObjectSpans, FaultsNameTheirLine) {
  const struct {
    const char* text;
    Brim::ErrorStatus status;
    std::size_t line;
  } cases[] = {
      {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n", Brim::eTruncatedFile, 6},
      {"  0\nSECTION\n  2\nENTITIES\n 8x\nA\n", Brim::eBadGroupCode, 5},
      {"  0\nSECTION\n  2\nENTITIES\n  8\n", Brim::eOddLineCount, 5},
  };
  for (const auto& c : cases) {
    for (bool read_ahead : {false, true}) {
      SCOPED_TRACE(std::string(c.text) + (read_ahead ? " (read ahead)" : ""));
      SpanCursor cursor(c.text, {}, read_ahead);
      ASSERT_TRUE(cursor.start());
      while (cursor.advance()) {
      }
      EXPECT_EQ(cursor.fault().status, c.status);
      EXPECT_EQ(cursor.fault().line, c.line);
    }
  }
  SpanCursor not_dxf("  0\nLINE\n");
  EXPECT_FALSE(not_dxf.start());
  EXPECT_EQ(not_dxf.fault().status, Brim::eNotADrawing);
}

/// Address space past 4 GiB, reserved but never touched: views into it cost no memory.
class Reserved {
 public:
  static constexpr std::uint64_t kSize = 6ull << 30;
  Reserved() : base_(::mmap(nullptr, kSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
  ~Reserved() {
    if (ok()) ::munmap(base_, kSize);
  }
  bool ok() const { return base_ != MAP_FAILED; }
  const char* at(std::uint64_t offset) const { return static_cast<const char*>(base_) + offset; }

 private:
  void* base_;
};

TEST(DxfObjectSpans, OffsetsAndSizesPast4GiBStayWhole) {
  Reserved memory;
  if (!memory.ok()) GTEST_SKIP() << "no address space to reserve";
  constexpr std::uint64_t k4GiB = 4ull << 30;
  // An object's span as large as a huge file's.
  BmDbObject object;
  std::string_view huge(memory.at(16), k4GiB + 100);
  brimlo::db::Access::set_span(object, huge);
  EXPECT_EQ(brimlo::db::Access::span(object).size(), k4GiB + 100);
  EXPECT_EQ(brimlo::db::Access::span(object).data(), memory.at(16));
  // Entities left out past 4 GiB join their neighbours into one span.
  brimlo::db::UnloadedEntities unloaded;
  unloaded.keep(nullptr, nullptr, std::string_view(memory.at(k4GiB - 10), 20));
  unloaded.keep(nullptr, nullptr, std::string_view(memory.at(k4GiB + 10), k4GiB));
  const std::vector<std::string_view>* kept = unloaded.leading(nullptr);
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->size(), 1u);
  EXPECT_EQ(kept->front().size(), k4GiB + 20);
  RawTag tag{0, {}, k4GiB + 7};
  EXPECT_EQ(tag.offset - k4GiB, 7u);
}

}  // namespace
