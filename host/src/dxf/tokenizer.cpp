// tokenizer.cpp - splits DXF text into (group code, value) pairs.
#include "dxf/tokenizer.h"

#include <cstring>

namespace brimlo::dxf {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

/// The first '\n' at or after p, or end: eight bytes at a time while they
/// are there, since most lines of a drawing are a few bytes long.
const char* line_end(const char* p, const char* end) {
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    std::uint64_t x = word ^ (kOnes * '\n');
    std::uint64_t found = (x - kOnes) & ~x & kHighs;
    if (found) return p + __builtin_ctzll(found) / 8;
    p += 8;
  }
  const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
  return nl ? static_cast<const char*>(nl) : end;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

bool Tokenizer::read_line(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  const char* start = text_.data() + pos_;
  const char* end = text_.data() + text_.size();
  const char* nl = line_end(start, end);
  std::size_t len = static_cast<std::size_t>(nl - start);
  pos_ += nl < end ? len + 1 : len;
  if (len > 0 && start[len - 1] == '\r') --len;
  too_long_ = len > kMaxLineLength;
  line = std::string_view(start, len);
  ++line_;
  return true;
}

bool Tokenizer::quick_pair(RawTag& tag) {
  // The code line as files write it: blanks, an optional sign, up to six digits, blanks.
  const char* p = text_.data() + pos_;
  const char* end = text_.data() + text_.size();
  while (p < end && blank(*p)) ++p;
  bool negative = p < end && *p == '-';
  if (negative) ++p;
  const char* digits = p;
  int code = 0;
  while (p < end && *p >= '0' && *p <= '9' && p - digits < 6) code = code * 10 + (*p++ - '0');
  if (p == digits) return false;
  while (p < end && blank(*p)) ++p;
  if (p >= end || *p != '\n') return false;
  const char* value = p + 1;
  if (value >= end) return false;
  const char* nl = line_end(value, end);
  std::size_t len = static_cast<std::size_t>(nl - value);
  std::uint64_t code_length = static_cast<std::uint64_t>(p - (text_.data() + pos_));
  if (len > kMaxLineLength || code_length > kMaxLineLength) return false;
  pos_ = static_cast<std::uint64_t>(nl - text_.data()) + (nl < end ? 1 : 0);
  if (len > 0 && value[len - 1] == '\r') --len;
  tag.code = negative ? -code : code;
  tag.value = std::string_view(value, len);
  line_ += 2;
  return true;
}

Brim::ErrorStatus Tokenizer::next(RawTag& tag) {
  tag.offset = pos_;
  if (quick_pair(tag)) return Brim::eOk;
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
