// parse_context.cpp - walking the lines of a resource source and reading
// the fields of one line.
#include "resources/parse_context.h"

#include <charconv>

#include "resources/diagnostic.h"
#include "support/text.h"

namespace brimlo::res {

namespace {

// Walks the tokenized lines of a resource source with one shared cursor and reads the tokens of
// each line from left to right. next_in_block hands a block parser its lines until END, and a
// FieldReader turns the tokens of a line into checked numbers, strings and words. Problems are
// reported through ParseContext::fail, whose result the readers return as their own.
constexpr std::string_view kBlockKeywords[] = {"STRINGTABLE", "DIALOG", "MENU", "ICON"};

// The sign and the 0x prefix are taken off by hand because from_chars does not read a prefix
// itself: "-0x10" gives -16, while "12a", "0x" and a lone "-" fail.
bool parse_long(std::string_view s, long& value) {
  int base = 10;
  std::string_view digits = s;
  bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty()) return false;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // A number too large for long sets ec, and trailing characters leave end short of the last
  // digit; either rejects the word.
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  if (negative) value = -value;
  return true;
}

}  // namespace

bool is_block_keyword(const Token& token) {
  if (token.quoted) return false;
  for (auto keyword : kBlockKeywords) {
    if (token.word == keyword) return true;
  }
  return false;
}

std::string describe(const Token& token) {
  if (token.quoted) return "the string \"" + text::narrow(token.text) + "\"";
  return "'" + token.word + "'";
}

bool ParseContext::fail(int line, std::string_view message) { return fail_at(error_, line, message); }

bool ParseContext::next_in_block(const SourceLine& opener, std::string_view block, const SourceLine*& line) {
  line = next_line();
  if (!line) return fail(opener.number, std::string(block) + " has no END");
  // Relies on each SourceLine holding at least one token.
  const Token& first = line->tokens.front();
  // Checked before the block parser sees the line, so the error names the block left open. Quoted
  // text such as "MENU" still passes as content.
  if (is_block_keyword(first)) {
    return fail(line->number,
                std::string(block) + " of line " + std::to_string(opener.number) + " has no END before " + first.word);
  }
  if (!first.quoted && first.word == "END") {
    if (line->tokens.size() > 1) return fail(line->number, "unexpected " + describe(line->tokens[1]) + " after END");
    line = nullptr;
  }
  return true;
}

bool ParseContext::define(std::string_view what, long id, int line) {
  // The key pairs the kind with the number, so string 101 and dialog 101 do not clash. try_emplace
  // keeps an existing entry, which is why it->second is the line of the first definition.
  auto [it, added] = defined_.try_emplace({std::string(what), id}, line);
  if (added) return true;
  return fail(
      line, std::string(what) + " " + std::to_string(id) + " is already defined on line " + std::to_string(it->second));
}

const Token* FieldReader::take(std::string_view what) {
  if (at_end()) {
    fail(std::string(what) + " is missing");
    return nullptr;
  }
  return &line_.tokens[next_++];
}

bool FieldReader::number(std::string_view what, long min, long max, long& value) {
  const Token* token = take(what);
  if (!token) return false;
  if (token->quoted || !parse_long(token->word, value))
    return fail("expected " + std::string(what) + " (a number), found " + describe(*token));
  // value is already written here, so it counts only after a true result. The template overload
  // reads into its own long and leaves its target alone on failure.
  if (value < min || value > max) {
    return fail(std::string(what) + " must be " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                token->word);
  }
  return true;
}

bool FieldReader::text(std::string_view what, std::wstring& value) {
  const Token* token = take(what);
  if (!token) return false;
  if (!token->quoted) return fail("expected " + std::string(what) + " (a quoted string), found " + describe(*token));
  value = token->text;
  return true;
}

bool FieldReader::word(std::string_view what, std::string& value) {
  const Token* token = take(what);
  if (!token) return false;
  if (token->quoted) return fail("expected " + std::string(what) + ", found " + describe(*token));
  value = token->word;
  return true;
}

bool FieldReader::end() {
  if (at_end()) return true;
  return fail("unexpected " + describe(line_.tokens[next_]) + " at the end of the line");
}

}  // namespace brimlo::res
