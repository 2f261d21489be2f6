// parse_context.h - what the block parsers of a resource source share: the
// walk over its lines, the numbers already defined and the reading of the
// fields of one line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "resources/lexer.h"

namespace brimlo::res {

/// The resource statements that open a block at the top level.
bool is_block_keyword(const Token& token);
/// A token as an error message shows it.
std::string describe(const Token& token);

class ParseContext {
 public:
  ParseContext(const std::vector<SourceLine>& lines, std::string& error) : lines_(lines), error_(error) {}

  /// The next line of the source; null at its end.
  const SourceLine* next_line() { return next_ < lines_.size() ? &lines_[next_++] : nullptr; }

  /// The next line inside the block that opener began; null (and true) at
  /// its END. A missing END, found at the end of the source or at the next
  /// top-level statement, is an error naming the block.
  [[nodiscard]] bool next_in_block(const SourceLine& opener, std::string_view block, const SourceLine*& line);

  /// Records that `what` number id (e.g. "dialog" 101) is defined on line;
  /// false with an error when it already was.
  [[nodiscard]] bool define(std::string_view what, long id, int line);

  bool fail(int line, std::string_view message);

 private:
  const std::vector<SourceLine>& lines_;
  std::size_t next_ = 0;
  std::map<std::pair<std::string, long>, int> defined_;
  std::string& error_;
};

/// Reads the tokens of one line in order. Each read names what it expects,
/// so that an error says what is missing or wrong.
class FieldReader {
 public:
  FieldReader(const SourceLine& line, ParseContext& context, std::size_t first = 1)
      : line_(line), context_(context), next_(first) {}

  [[nodiscard]] bool number(std::string_view what, long min, long max, long& value);
  template <typename T>
  [[nodiscard]] bool number(std::string_view what, long min, long max, T& value) {
    long v = 0;
    if (!number(what, min, max, v)) return false;
    value = static_cast<T>(v);
    return true;
  }
  [[nodiscard]] bool text(std::string_view what, std::wstring& value);
  [[nodiscard]] bool word(std::string_view what, std::string& value);
  bool at_end() const { return next_ >= line_.tokens.size(); }
  /// An error when tokens are left over.
  [[nodiscard]] bool end();
  bool fail(std::string_view message) { return context_.fail(line_.number, message); }

 private:
  const Token* take(std::string_view what);

  const SourceLine& line_;
  ParseContext& context_;
  std::size_t next_;
};

}  // namespace brimlo::res
