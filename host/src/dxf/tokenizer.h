// tokenizer.h - splits DXF text into (group code, value) pairs, one pair per
// two lines, without copying.
#pragma once

#include <cstdint>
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
  /// Reads the next pair; on failure line() tells where.
  [[nodiscard]] Brim::ErrorStatus next(RawTag& tag);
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
  bool read_line(std::string_view& line);
  std::string_view text_;
  std::uint64_t pos_ = 0;
  std::size_t line_;
  bool too_long_ = false;
};

}  // namespace brimlo::dxf
