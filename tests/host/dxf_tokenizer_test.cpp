// Pairs of DXF text: codes with blanks, signs and line ends of every kind, the
// value kept as written but for its line end, and the fault and line where
// the text stops being pairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf/tokenizer.h"

namespace {

using brimlo::dxf::RawTag;
using brimlo::dxf::Tokenizer;

TEST(DxfTokenizer, PairsKeepTheirValuesAndFaultsNameTheirLine) {
  const struct {
    std::string text;
    std::vector<std::string> pairs;  ///< "code=value@offset"
    Brim::ErrorStatus end;           ///< eOk: the text ends after its last pair
    std::size_t line;                ///< the line to read next, or the one at fault
  } cases[] = {
      {"  0\nLINE\n  8\nA\n", {"0=LINE@0", "8=A@9"}, Brim::eOk, 5},
      {"  5\r\n1F\r\n 10\r\n1.5\r\n", {"5=1F@0", "10=1.5@9"}, Brim::eOk, 5},
      {"\t-5 \n x \n100000\n\n", {"-5= x @0", "100000=@9"}, Brim::eOk, 5},
      {" 10\n1.5", {"10=1.5@0"}, Brim::eOk, 3},                    // no line end after the last value
      {"  1\nA\r\r\n  2\nB", {"1=A\r@0", "2=B@8"}, Brim::eOk, 5},  // one CR is the line end
      {"  0\r\nLINE\r\n1234567\r\nX\r\n", {"0=LINE@0"}, Brim::eBadGroupCode, 3},
      {"  0\nLINE\n  8\n", {"0=LINE@0"}, Brim::eOddLineCount, 3},
      {"  0\nLINE\n 8 8\nA\n", {"0=LINE@0"}, Brim::eBadGroupCode, 3},
      {"  0\nLINE\n  8\n" + std::string(70000, 'x') + "\n", {"0=LINE@0"}, Brim::eLineTooLong, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    Tokenizer tok(c.text);
    std::vector<std::string> pairs;
    Brim::ErrorStatus status = Brim::eOk;
    RawTag tag;
    while (!tok.at_end()) {
      status = tok.next(tag);
      if (status != Brim::eOk) break;
      pairs.push_back(std::to_string(tag.code) + "=" + std::string(tag.value) + "@" + std::to_string(tag.offset));
    }
    EXPECT_EQ(pairs, c.pairs);
    EXPECT_EQ(status, c.end);
    EXPECT_EQ(tok.line(), c.line);
  }
}

}  // namespace
