// tag_writer.cpp - writes DXF pairs in the drawing's own line style.
#include "dxf/tag_writer.h"

#include <charconv>

namespace brimlo::dxf {

void TagWriter::tag(int code, std::string_view value) {
  char digits[12];
  auto res = std::to_chars(digits, digits + sizeof digits, code);
  std::size_t n = static_cast<std::size_t>(res.ptr - digits);
  line_.clear();
  if (style_.padded)
    for (std::size_t i = n; i < 3; ++i) line_.push_back(' ');
  line_.append(digits, n);
  line_.append(style_.crlf ? "\r\n" : "\n");
  line_.append(value);
  line_.append(style_.crlf ? "\r\n" : "\n");
  sink_.append(line_);
}

}  // namespace brimlo::dxf
