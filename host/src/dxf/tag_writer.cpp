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

std::size_t TagWriter::code_line_size(int code, const LineStyle& style) {
  std::size_t n = code < 0 ? 2 : 1;
  for (unsigned v = code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code); v >= 10; v /= 10) ++n;
  return (style.padded && n < 3 ? 3 : n) + line_end(style).size();
}

bool TagWriter::is_code_line(std::string_view line, int code, const LineStyle& style) {
  // Called for every pair of a changed object: no formatting, only a compare.
  char digits[12];
  std::size_t n = 0;
  unsigned v = code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  if (code < 0) digits[n++] = '-';
  std::size_t width = style.padded && n < 3 ? 3 : n;
  std::string_view end = line_end(style);
  if (line.size() != width + end.size() || line.substr(width) != end) return false;
  for (std::size_t i = 0; i + n < width; ++i)
    if (line[i] != ' ') return false;
  for (std::size_t k = 0; k < n; ++k)
    if (line[width - 1 - k] != digits[k]) return false;
  return true;
}

void TagWriter::tag(int code, std::string_view value) {
  char head[16];
  line_.assign(code_line(code, style_, head));
  line_.append(value);
  line_.append(line_end(style_));
  sink_.append(line_);
}

}  // namespace brimlo::dxf
