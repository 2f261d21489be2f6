// tokenizer.h - splits DXF text into (group code, value) pairs, one pair per
// two lines, without copying.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "brimlo/brim_status.h"
#include "dxf/values.h"

namespace brimlo::dxf {

inline constexpr std::size_t kMaxLineLength = 65536;

struct RawTag {
  int code = 0;
  std::string_view value;    ///< the value line without its line end
  std::uint64_t offset = 0;  ///< where the code line starts in the text (files may pass 4 GiB)
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text, std::size_t first_line = 1) : text_(text), line_(first_line) {}

  bool at_end() const { return pos_ >= text_.size(); }
  /// Reads the next pair; on failure line() tells where. Inline, since
  /// reading a drawing is mostly this, which keeps the pair in registers.
  [[nodiscard, gnu::always_inline]] Brim::ErrorStatus next(RawTag& tag) {
    tag.offset = pos_;
    return quick_pair(tag) ? Brim::eOk : next_line_by_line(tag);
  }
  std::uint64_t position() const { return pos_; }
  std::size_t line() const { return line_; }
  /// Stands at that position of the text, with that line to be read next
  /// (where another tokenizer over the same text stood).
  void seek(std::uint64_t position, std::size_t line) {
    pos_ = position;
    line_ = line;
  }

 private:
  /// A well-formed pair, read at once; false (nothing read) for anything
  /// else, which next() reads line by line to name the fault.
  bool quick_pair(RawTag& tag);
  Brim::ErrorStatus next_line_by_line(RawTag& tag);
  bool read_line(std::string_view& line);
  std::string_view text_;
  std::uint64_t pos_ = 0;
  std::size_t line_;
  bool too_long_ = false;
};

namespace tokenizer_detail {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ull;

/// The first '\n' at or after p, or end: eight bytes at a time while they
/// are there, since most lines of a drawing are a few bytes long.
inline const char* line_end(const char* p, const char* end) {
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

inline bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace tokenizer_detail

// Inlined into each caller, where the pair stays in registers.
[[gnu::always_inline]] inline bool Tokenizer::quick_pair(RawTag& tag) {
  // The code line as files write it: blanks, an optional sign, up to six digits, blanks.
  const char* p = text_.data() + pos_;
  const char* end = text_.data() + text_.size();
  while (p < end && tokenizer_detail::blank(*p)) ++p;
  bool negative = p < end && *p == '-';
  if (negative) ++p;
  const char* digits = p;
  int code = 0;
  while (p < end && *p >= '0' && *p <= '9' && p - digits < 6) code = code * 10 + (*p++ - '0');
  if (p == digits) return false;
  while (p < end && tokenizer_detail::blank(*p)) ++p;
  if (p >= end || *p != '\n') return false;
  const char* value = p + 1;
  if (value >= end) return false;
  const char* nl = tokenizer_detail::line_end(value, end);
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

}  // namespace brimlo::dxf
