// tag_writer.cpp - writes DXF pairs in the drawing's own line style.
#include "dxf/tag_writer.h"

#include <charconv>

namespace brimlo::dxf {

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

void TagWriter::tag(int code, std::string_view value) {
  char head[16];
  line_.assign(code_line(code, style_, head));
  line_.append(value);
  line_.append(line_end(style_));
  sink_.append(line_);
}

}  // namespace brimlo::dxf
