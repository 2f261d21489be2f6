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
  void raw(std::string_view bytes) { sink_.append(bytes); }
  const LineStyle& style() const { return style_; }

 private:
  ByteSink& sink_;
  LineStyle style_;
  std::string line_;
};

}  // namespace brimlo::dxf
