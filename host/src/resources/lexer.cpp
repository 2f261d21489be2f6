// lexer.cpp - splitting resource source text into lines of words and strings.
#include "resources/lexer.h"

#include <charconv>

#include "resources/diagnostic.h"
#include "support/text.h"

namespace brimlo::res {

namespace {

// U+FFFD in UTF-8, the character that stands in for undecodable input.
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// '\r' counts as blank, so lines ending in CRLF need no special care.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads count hex digits at pos into a code point.
bool read_hex(std::string_view line, std::size_t pos, std::size_t count, char32_t& cp) {
  // Too few characters left on the line is a failure, which also keeps from_chars within the line.
  if (pos + count > line.size()) return false;
  unsigned value = 0;
  auto [end, ec] = std::from_chars(line.data() + pos, line.data() + pos + count, value, 16);
  // All count characters must be digits; from_chars alone would accept "4G" as 4.
  if (ec != std::errc() || end != line.data() + pos + count) return false;
  cp = value;
  return true;
}

// Decodes the string literal whose opening quote is at pos; pos ends after
// the closing quote.
bool read_string(std::string_view line, int number, std::size_t& pos, Token& token, std::string& error) {
  std::string utf8;
  for (std::size_t i = pos + 1; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      token.quoted = true;
      token.text = text::widen(utf8);
      // A replacement character that appears only after widening means that the bytes were
      // malformed. One that the source spelled out itself is found in utf8 and is no error.
      if (token.text.find(L'\uFFFD') != std::wstring::npos && utf8.find(kReplacementUtf8) == std::string::npos)
        return fail_at(error, number, "malformed UTF-8 in a string");
      pos = i + 1;
      return true;
    }
    if (c != '\\') {
      utf8.push_back(c);
      continue;
    }
    // A backslash at the end of the line leaves the loop and is reported as an unterminated
    // string.
    if (i + 1 >= line.size()) break;
    char e = line[++i];
    char32_t cp = 0;
    switch (e) {
      case 'n':
        utf8.push_back('\n');
        continue;
      case 't':
        utf8.push_back('\t');
        continue;
      case 'r':
        utf8.push_back('\r');
        continue;
      case '\\':
        utf8.push_back('\\');
        continue;
      case '"':
        utf8.push_back('"');
        continue;
      case '\'':
        utf8.push_back('\'');
        continue;
      case 'x':
      case 'u':
      case 'U': {
        // The count is fixed, unlike in C: "\x414" is the character U+0041 followed by the digit
        // 4.
        std::size_t digits = e == 'x' ? 2 : e == 'u' ? 4 : 8;
        if (!read_hex(line, i + 1, digits, cp))
          return fail_at(error, number,
                         "bad escape '\\" + std::string(1, e) + "': needs " + std::to_string(digits) + " hex digits");
        // Zero, surrogates and values above the Unicode maximum are refused, as none of them is a
        // character a string can hold here.
        if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
          return fail_at(error, number,
                         "bad escape '\\" + std::string(line.substr(i, digits + 1)) + "': not a character");
        // Stops on the last digit; the loop's ++i then steps past it.
        i += digits;
        // The value is a code point even for \x, so \xE9 means é and not a single raw byte.
        utf8 += text::narrow(std::wstring(1, static_cast<wchar_t>(cp)));
        continue;
      }
      default:
        return fail_at(error, number, "bad escape '\\" + std::string(1, e) + "'");
    }
  }
  return fail_at(error, number, "unterminated string");
}

// Splits one line, without its newline. "//" counts only where a token could start: "a//b" is one
// word, and inside quotes it is text. A quote ends a word without a blank between them, so ab"c"
// gives a word and a string.
bool tokenize_line(std::string_view line, int number, std::vector<Token>& tokens, std::string& error) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (is_blank(line[pos])) {
      ++pos;
    } else if (line.substr(pos, 2) == "//") {
      break;
    } else if (line[pos] == '"') {
      Token token;
      if (!read_string(line, number, pos, token, error)) return false;
      tokens.push_back(std::move(token));
    } else {
      std::size_t end = pos;
      while (end < line.size() && !is_blank(line[end]) && line[end] != '"') ++end;
      Token token;
      token.word = std::string(line.substr(pos, end - pos));
      tokens.push_back(std::move(token));
      pos = end;
    }
  }
  return true;
}

}  // namespace

bool tokenize(std::string_view text, std::vector<SourceLine>& lines, std::string& error) {
  int number = 0;
  // <= lets the empty rest after a final newline count as a line, which yields no tokens and is
  // dropped. For "a\nb" start goes 0, 2, 4 and the loop ends.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // Counted before empty lines are dropped, so numbers match the source text.
    ++number;
    SourceLine line;
    line.number = number;
    if (!tokenize_line(text.substr(start, end - start), number, line.tokens, error)) return false;
    if (!line.tokens.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

}  // namespace brimlo::res
