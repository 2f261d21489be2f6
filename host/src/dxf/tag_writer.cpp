// tag_writer.cpp - writes DXF pairs in the drawing's own line style.
#include "dxf/tag_writer.h"

#include <charconv>
#include <cstring>

namespace brimlo::dxf {

namespace {

constexpr CodeLines code_lines(bool padded, bool crlf) {
  CodeLines table{};
  for (int code = 0; code < CodeLines::kCount; ++code) {
    char digits[4] = {};
    int n = 0;
    // Digits come out lowest first and are reversed below; the n == 0 test gives code 0 its one
    // digit.
    for (int v = code; n == 0 || v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
    CodeLines::Line& line = table.lines[code];
    std::uint8_t k = 0;
    for (int i = n; padded && i < 3; ++i) line.bytes[k++] = ' ';
    while (n > 0) line.bytes[k++] = digits[--n];
    if (crlf) line.bytes[k++] = '\r';
    line.bytes[k++] = '\n';
    line.size = k;
    // Code 8, padded with CRLF, takes 5 bytes, so the shift is 24 and the low 40 bits are set.
    // Sizes run from 2 to 6, which keeps the shift below 64.
    line.mask = ~0ull >> (64 - 8 * k);
  }
  return table;
}

}  // namespace

// The order of the arguments must match the index that CodeLines::of computes.
constinit const CodeLines kCodeLines[4] = {code_lines(false, false), code_lines(false, true), code_lines(true, false),
                                          code_lines(true, true)};

// An int takes at most 11 characters and the line end 2, so buf has room.
std::string_view TagWriter::code_line(int code, const LineStyle& style, char (&buf)[16]) {
  char digits[12];
  auto res = std::to_chars(digits, digits + sizeof digits, code);
  std::size_t n = static_cast<std::size_t>(res.ptr - digits), k = 0;
  if (style.padded)
    for (std::size_t i = n; i < 3; ++i) buf[k++] = ' ';
  for (std::size_t i = 0; i < n; ++i) buf[k++] = digits[i];
  for (char c : line_end(style)) buf[k++] = c;
  return {buf, k};
}

void TagWriter::spill_tag(int code, std::string_view value) {
  // The room put_pair asks for; the second resize cuts the line to the size written.
  line_.resize(value.size() + 16);
  line_.resize(put_pair(line_.data(), code, value, style_));
  sink_->append(line_);
}

}  // namespace brimlo::dxf
