// tokenizer.h - splits DXF text into (group code, value) pairs, one pair per
// two lines, without copying.
#pragma once

#include <cstdint>
#include <string_view>

#include "brimlo/brim_status.h"

namespace brimlo::dxf {

inline constexpr std::size_t kMaxLineLength = 65536;

struct RawTag {
  int code = 0;
  std::string_view value;   ///< the value line without its line end
  std::uint32_t offset = 0; ///< where the code line starts in the text
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text, std::size_t first_line = 1) : text_(text), line_(first_line) {}

  bool at_end() const { return pos_ >= text_.size(); }
  /// Reads the next pair; on failure line() tells where.
  [[nodiscard]] Brim::ErrorStatus next(RawTag& tag);
  std::size_t position() const { return pos_; }
  std::size_t line() const { return line_; }

 private:
  bool read_line(std::string_view& line);
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_;
  bool too_long_ = false;
};

/// Parses a group-code line; false when it is not a number.
bool parse_code(std::string_view line, int& code);

}  // namespace brimlo::dxf
