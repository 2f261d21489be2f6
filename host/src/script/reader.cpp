// reader.cpp - the script reader: lists, strings, numbers, symbols, quote and comments.
#include "script/reader.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "script/escapes.h"

namespace brimlo::script {
namespace {

// Turns script text into values in one pass, without recursion. run() skips blanks and comments,
// picks a branch by the next character and pushes a frame for an open list or a pending quote. A
// finished value goes through emit() to the innermost list or, when no frame is open, to the
// outcome. The looks_like tests decide whether a token is a number before the parse functions
// convert it. The helpers share one position that moves only forward, and the first error ends the
// reading with an outcome that holds no values.
bool is_space(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f'; }

bool is_delimiter(wchar_t c) { return is_space(c) || c == L'(' || c == L')' || c == L'"' || c == L';' || c == L'\''; }

bool is_digit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool is_octal(wchar_t c) { return c >= L'0' && c <= L'7'; }

// A token of digits with an optional sign.
bool looks_like_integer(std::wstring_view token) {
  std::size_t i = (!token.empty() && (token[0] == L'+' || token[0] == L'-')) ? 1 : 0;
  // A lone + or - has no digits after the sign, so it ends up as a symbol.
  if (i == token.size()) return false;
  for (; i < token.size(); ++i)
    if (!is_digit(token[i])) return false;
  return true;
}

// Digits with a decimal point and/or an exponent: 1.5 .5 2. 1e3 -1.5e-2.
bool looks_like_real(std::wstring_view token) {
  std::size_t i = (!token.empty() && (token[0] == L'+' || token[0] == L'-')) ? 1 : 0;
  std::size_t digits = 0;
  for (; i < token.size() && is_digit(token[i]); ++i) ++digits;
  bool point = i < token.size() && token[i] == L'.';
  if (point)
    for (++i; i < token.size() && is_digit(token[i]); ++i) ++digits;
  // Tokens such as "." or "e5" have no mantissa digit and stay symbols.
  if (digits == 0) return false;
  bool exponent = i < token.size() && (token[i] == L'e' || token[i] == L'E');
  if (exponent) {
    ++i;
    if (i < token.size() && (token[i] == L'+' || token[i] == L'-')) ++i;
    std::size_t exponent_digits = 0;
    for (; i < token.size() && is_digit(token[i]); ++i) ++exponent_digits;
    // "1e" and "1e+" are symbols, not malformed numbers.
    if (exponent_digits == 0) return false;
  }
  // The whole token must be used up, so "1.5x" is a symbol; plain "12" fails here because it has
  // neither point nor exponent.
  return i == token.size() && (point || exponent);
}

// Expects a token that passed looks_like_integer: it indexes the first character unchecked and
// takes each one after the sign for a digit.
std::optional<std::int32_t> parse_integer(std::wstring_view token) {
  bool negative = token[0] == L'-';
  std::size_t i = (token[0] == L'+' || token[0] == L'-') ? 1 : 0;
  std::int64_t magnitude = 0;
  // The negative range reaches one further: -2147483648 is accepted, 2147483648 is not.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  for (; i < token.size(); ++i) {
    magnitude = magnitude * 10 + (token[i] - L'0');
    // Testing after each digit keeps the magnitude within the limit before the next multiplication
    // by ten, so the 64-bit value cannot overflow however long the token is.
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Parsed in the C locale, whatever the global locale's decimal separator is.
std::optional<double> parse_real(std::wstring_view token) {
  // Made once, on the first call, and kept for the life of the process.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  if (!c_locale) return std::nullopt;
  std::string ascii(token.begin(), token.end());  // only digits, signs, '.' and 'e'
  double value = strtod_l(ascii.c_str(), nullptr, c_locale);
  // Overflow such as 1e999 yields infinity and is refused; a value too small to represent passes
  // as zero or nearly zero.
  if (std::isinf(value)) return std::nullopt;
  return value;
}

class Reader {
 public:
  explicit Reader(std::wstring_view text) : text_(text) {}

  ReadOutcome run() {
    ReadOutcome out;
    while (true) {
      skip_blanks_and_comments();
      if (pos_ == text_.size()) break;
      wchar_t c = text_[pos_];
      if (c == L'(' || c == L'\'') {
        // Pending quotes count as well as open lists, since each becomes a list of its own; 1000
        // frames may be open, and the next one fails.
        if (stack_.size() >= static_cast<std::size_t>(kMaxDepth)) return fail(L"nesting too deep on input");
        stack_.push_back(Frame{{}, c == L'\''});
        ++pos_;
      } else if (c == L')') {
        ++pos_;
        if (stack_.empty()) return fail(L"extra right paren on input");
        // Reached for input like "(')", where the quote's frame is still waiting for its item.
        if (stack_.back().quote) return fail(L"missing expression after quote on input");
        Value list = Value::list(std::move(stack_.back().items));
        stack_.pop_back();
        emit(std::move(list), out);
      } else if (c == L'"') {
        Value string;
        if (!read_string(string)) return fail(error_);
        emit(std::move(string), out);
      } else if (c == L'\0') {
        // read_atom stops before a NUL without consuming it, so without this branch the loop would
        // emit empty symbols and never advance.
        return fail(L"invalid character on input: NUL");
      } else {
        Value atom;
        if (!read_atom(atom)) return fail(error_);
        emit(std::move(atom), out);
      }
    }
    // An open list is reported before a dangling quote: "('" gives the malformed list error, "'"
    // alone the missing expression.
    for (const Frame& frame : stack_)
      if (!frame.quote) return fail(L"malformed list on input");
    if (!stack_.empty()) return fail(L"missing expression after quote on input");
    out.ok = true;
    return out;
  }

 private:
  struct Frame {
    std::vector<Value> items;
    bool quote;  // a quote frame completes with its first item
  };

  static ReadOutcome fail(std::wstring reason) {
    ReadOutcome out;
    out.error = std::move(reason);
    return out;
  }

  void emit(Value value, ReadOutcome& out) {
    // One value can complete several quotes: for ''x, x becomes (QUOTE x) and then (QUOTE (QUOTE
    // x)), popping a frame each time.
    while (!stack_.empty() && stack_.back().quote) {
      value = Value::list({Value::symbol(L"QUOTE"), std::move(value)});
      stack_.pop_back();
    }
    if (stack_.empty())
      out.values.push_back(std::move(value));
    else
      stack_.back().items.push_back(std::move(value));
  }

  void skip_blanks_and_comments() {
    while (pos_ < text_.size()) {
      if (is_space(text_[pos_])) {
        ++pos_;
      } else if (text_[pos_] == L';') {
        while (pos_ < text_.size() && text_[pos_] != L'\n') ++pos_;
      } else {
        return;
      }
    }
  }

  // Starts on the opening quote mark and, on success, leaves the position just past the closing
  // one. Line breaks inside the string are kept as they are.
  bool read_string(Value& value) {
    std::wstring text;
    ++pos_;
    while (true) {
      if (pos_ == text_.size()) return failed(L"malformed string on input");
      wchar_t c = text_[pos_++];
      if (c == L'"') break;
      if (c == L'\0') return failed(L"invalid character on input: NUL");
      if (c != L'\\') {
        text += c;
        continue;
      }
      if (pos_ == text_.size()) return failed(L"malformed string on input");
      wchar_t e = text_[pos_++];
      // A zero result means no single-character escape matched; the character is then tried as an
      // octal digit.
      if (wchar_t character = escaped_character(e)) {
        text += character;
        continue;
      }
      if (!is_octal(e)) {
        if (e == L'\0') return failed(L"invalid character on input: NUL");
        return failed(std::wstring(L"bad escape in string: \\") + e);
      }
      unsigned code = e - L'0';
      // Takes at most three octal digits: \101 runs 1, 8, 65 and gives "A", while in \1012 the
      // final 2 is ordinary text.
      for (int n = 1; n < 3 && pos_ < text_.size() && is_octal(text_[pos_]); ++n)
        code = code * 8 + (text_[pos_++] - L'0');
      // Strings travel as NUL-terminated text, where a NUL would cut them short.
      if (code == 0) return failed(L"bad escape in string: \\0 (NUL is not allowed)");
      text += static_cast<wchar_t>(code);
    }
    value = Value::string(std::move(text));
    return true;
  }

  // The token ends before a delimiter, so abc"d" reads as an atom followed by a string with no
  // blank needed between them.
  bool read_atom(Value& value) {
    std::size_t start = pos_;
    while (pos_ < text_.size() && !is_delimiter(text_[pos_]) && text_[pos_] != L'\0') ++pos_;
    std::wstring_view token = text_.substr(start, pos_ - start);
    if (looks_like_integer(token)) {
      std::optional<std::int32_t> number = parse_integer(token);
      // An integer beyond 32 bits is an error; it does not turn into a real.
      if (!number) return failed(L"number out of range: " + std::wstring(token));
      value = Value::integer(*number);
    } else if (looks_like_real(token)) {
      std::optional<double> number = parse_real(token);
      if (!number) return failed(L"number out of range: " + std::wstring(token));
      value = Value::real(*number);
    } else {
      // The name is folded first, so nil, Nil and NIL all match the comparison below.
      value = Value::symbol(token);
      if (value.text() == L"NIL")
        value = Value();
      else if (value.text() == L"T")
        value = Value::t();
    }
    return true;
  }

  bool failed(std::wstring reason) {
    error_ = std::move(reason);
    return false;
  }

  // Only a view: the caller's text must outlive the Reader.
  std::wstring_view text_;
  std::size_t pos_ = 0;
  std::vector<Frame> stack_;
  std::wstring error_;
};

}  // namespace

// An exception discards whatever was read so far; the outcome built in the handler has no values.
ReadOutcome read_expressions(std::wstring_view text) {
  try {
    return Reader(text).run();
  } catch (...) {
    ReadOutcome out;
    out.error = L"out of memory on input";
    return out;
  }
}

}  // namespace brimlo::script
