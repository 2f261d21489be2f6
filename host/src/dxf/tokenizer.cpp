// tokenizer.cpp - splits DXF text into (group code, value) pairs.
#include "dxf/tokenizer.h"

#include <cstring>

namespace brimlo::dxf {

bool Tokenizer::read_line(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  const char* start = text_.data() + pos_;
  const char* end = text_.data() + text_.size();
  const char* nl = tokenizer_detail::line_end(start, end);
  std::size_t len = static_cast<std::size_t>(nl - start);
  pos_ += nl < end ? len + 1 : len;
  if (len > 0 && start[len - 1] == '\r') --len;
  too_long_ = len > kMaxLineLength;
  line = std::string_view(start, len);
  ++line_;
  return true;
}

Brim::ErrorStatus Tokenizer::next_line_by_line(RawTag& tag) {
  std::string_view code_line;
  Brim::ErrorStatus status = Brim::eOk;
  if (!read_line(code_line)) status = Brim::eTruncatedFile;
  else if (too_long_) status = Brim::eLineTooLong;
  else if (!parse_code(code_line, tag.code)) status = Brim::eBadGroupCode;
  else if (!read_line(tag.value)) status = Brim::eOddLineCount;
  else if (too_long_) status = Brim::eLineTooLong;
  // line_ counts the line to read next; a fault names the last line read.
  if (status != Brim::eOk && line_ > 1) --line_;
  return status;
}

}  // namespace brimlo::dxf
