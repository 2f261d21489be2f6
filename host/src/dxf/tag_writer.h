// tag_writer.h - writes DXF pairs in the drawing's own line style.
#pragma once

#include <string>
#include <string_view>

#include "db/line_style.h"
#include "support/byte_sink.h"

namespace brimlo::dxf {

using io::ByteSink;
using io::StringSink;

using db::LineStyle;

class TagWriter {
 public:
  TagWriter(ByteSink& sink, LineStyle style) : sink_(sink), style_(style) {}
  void tag(int code, std::string_view value);
  /// The code line of a pair in that style, its line end included (into buf).
  static std::string_view code_line(int code, const LineStyle& style, char (&buf)[16]);
  static std::string_view line_end(const LineStyle& style) { return style.crlf ? "\r\n" : "\n"; }
  /// The size of that code line, its line end included.
  static std::size_t code_line_size(int code, const LineStyle& style) {
    if (style.padded && code >= 0 && code < 1000) return style.crlf ? 5 : 4;
    std::size_t n = code < 0 ? 2 : 1;
    for (unsigned v = code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code); v >= 10; v /= 10) ++n;
    return (style.padded && n < 3 ? 3 : n) + (style.crlf ? 2 : 1);
  }
  void raw(std::string_view bytes) { sink_.append(bytes); }
  const LineStyle& style() const { return style_; }

 private:
  ByteSink& sink_;
  LineStyle style_;
  std::string line_;
};

}  // namespace brimlo::dxf
