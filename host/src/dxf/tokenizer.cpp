// tokenizer.cpp - splits DXF text into (group code, value) pairs.
#include "dxf/tokenizer.h"

#include <cstring>

namespace brimlo::dxf {

bool Tokenizer::read_line(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  const char* start = text_.data() + pos_;
  std::size_t left = text_.size() - pos_;
  const void* nl = std::memchr(start, '\n', left);
  std::size_t len = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : left;
  pos_ += nl ? len + 1 : len;
  if (len > 0 && start[len - 1] == '\r') --len;
  too_long_ = len > kMaxLineLength;
  line = std::string_view(start, len);
  ++line_;
  return true;
}

Brim::ErrorStatus Tokenizer::next(RawTag& tag) {
  tag.offset = pos_;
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
