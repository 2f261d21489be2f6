// text_content.cpp - decoding TEXT and MTEXT values into the characters they show.
#include "render/text_content.h"

#include <cctype>

#include "support/text.h"

namespace brimlo::render {

namespace {

/// "\U+XXXX" at i (the backslash): the code point and its length.
bool unicode_escape(std::string_view s, std::size_t i, char32_t& cp, std::size_t& len) {
  // The length test comes first so that the reads after it stay inside s. Callers have already
  // matched the backslash, and cp and len are set only on success: "\U+00B0" gives 0xB0 and 7.
  if (i + 7 > s.size() || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+') return false;
  char32_t v = 0;
  for (std::size_t k = i + 3; k < i + 7; ++k) {
    if (!std::isxdigit(static_cast<unsigned char>(s[k]))) return false;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[k])));
    v = v * 16 + static_cast<char32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  cp = v;
  len = 7;
  return true;
}

/// "%%" codes at i: appends what they show and returns their length; 0 when none.
std::size_t percent_code(std::string_view s, std::size_t i, std::string& out) {
  // Callers take 0 as "not a code" and go on to try other readings, so nothing may be appended
  // before returning 0.
  if (i + 2 >= s.size() || s[i] != '%' || s[i + 1] != '%') return 0;
  char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + 2])));
  switch (c) {
    case 'd':
      text::append_utf8(out, 0x00B0);
      return 3;
    case 'p':
      text::append_utf8(out, 0x00B1);
      return 3;
    case 'c':
      text::append_utf8(out, 0x2300);
      return 3;
    case '%':
      out.push_back('%');
      return 3;
    // These codes switch a text style and show no character, so they are consumed without output.
    case 'u':
    case 'o':
    case 'k':
      return 3;
    default:
      break;
  }
  // Up to three decimal digits give a character number: "%%065" appends "A" and returns 5, while a
  // fourth digit stays ordinary text.
  std::size_t k = i + 2, end = std::min(s.size(), i + 5);
  char32_t v = 0;
  while (k < end && std::isdigit(static_cast<unsigned char>(s[k]))) v = v * 10 + static_cast<char32_t>(s[k++] - '0');
  if (k == i + 2) return 0;
  // Control characters are dropped, but their code is still consumed: "%%10" shows nothing.
  if (v >= 32) text::append_utf8(out, v);
  return k - i;
}

/// "^X": the control character the format writes as a caret and a letter.
std::size_t caret_code(std::string_view s, std::size_t i, std::string& out, bool& newline) {
  // A caret at the very end has no partner and stays literal. newline is only ever set to true
  // here, so callers must clear it beforehand.
  if (s[i] != '^' || i + 1 >= s.size()) return 0;
  char c = s[i + 1];
  if (c == ' ') {
    out.push_back('^');
    return 2;
  }
  if (c < '@' || c > '_') return 0;
  if (c == 'J')
    newline = true;
  else if (c == 'I')
    out.push_back(' ');
  return 2;
}

}  // namespace

// Yields a single line, so a line break turns into a blank. Backslash sequences other than a valid
// "\U+XXXX" are kept as written, unlike in mtext_lines.
std::string plain_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    std::size_t len = 0;
    bool newline = false;
    if (s[i] == '\\' && unicode_escape(s, i, cp, len)) {
      text::append_utf8(out, cp);
      i += len;
    } else if (std::size_t n = percent_code(s, i, out)) {
      i += n;
    } else if (std::size_t m = caret_code(s, i, out, newline)) {
      if (newline) out.push_back(' ');
      i += m;
    } else {
      out.push_back(s[i++]);
    }
  }
  return out;
}

// The result holds at least one line, even for empty input. Formatting codes are consumed without
// effect; only breaks and characters survive.
std::vector<std::string> mtext_lines(std::string_view s) {
  std::vector<std::string> lines(1);
  auto skip_to_semicolon = [&](std::size_t i) {
    std::size_t e = s.find(';', i);
    // Without a closing semicolon the rest of the text counts as the code's argument and is
    // swallowed.
    return e == std::string_view::npos ? s.size() : e + 1;
  };
  for (std::size_t i = 0; i < s.size();) {
    // Fetched anew in each round because emplace_back may move the strings; out must not be used
    // after a line is added.
    std::string& out = lines.back();
    char c = s[i];
    // Bare braces only group formatting. Escaped ones never get here, as the switch below consumes
    // them along with their backslash.
    if (c == '{' || c == '}') {
      ++i;
      continue;
    }
    bool newline = false;
    if (std::size_t m = caret_code(s, i, out, newline)) {
      if (newline) lines.emplace_back();
      i += m;
      continue;
    }
    if (std::size_t n = percent_code(s, i, out)) {
      i += n;
      continue;
    }
    // A lone backslash at the end is shown as it is; past this point s[i + 1] exists.
    if (c != '\\' || i + 1 >= s.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t len = 0;
    if (unicode_escape(s, i, cp, len)) {
      text::append_utf8(out, cp);
      i += len;
      continue;
    }
    char code = s[i + 1];
    switch (code) {
      case 'P':
      case 'X':
      case 'N':
        lines.emplace_back();
        i += 2;
        break;
      case '~':
        text::append_utf8(out, 0x00A0);
        i += 2;
        break;
      case '\\':
      case '{':
      case '}':
        out.push_back(code);
        i += 2;
        break;
      case 'L':
      case 'l':
      case 'O':
      case 'o':
      case 'K':
      case 'k':
        i += 2;
        break;
      case 'S': {
        // Stacked text "a^b;", "a/b;" or "a#b;".
        std::size_t end = skip_to_semicolon(i + 2);
        std::string_view stack = s.substr(i + 2, end - (i + 2));
        if (!stack.empty() && stack.back() == ';') stack.remove_suffix(1);
        // "\S1#2;" shows "1/2" and "\S1^2;" shows "1 2". The stack is copied directly, so codes
        // inside it are not decoded.
        for (char sc : stack) out.push_back(sc == '^' ? ' ' : sc == '#' ? '/' : sc);
        i = end;
        break;
      }
      case 'M':
        // A double-byte character of a code page: shown as unknown.
        text::append_utf8(out, 0xFFFD);
        i = std::min(s.size(), i + 8);
        break;
      case 'A':
      case 'C':
      case 'c':
      case 'F':
      case 'f':
      case 'H':
      case 'Q':
      case 'T':
      case 'W':
      case 'p':
        // The argument ends with its semicolon: in "\H2.5;Text" reading resumes at "Text".
        i = skip_to_semicolon(i + 2);
        break;
      default:
        // An unknown code loses only its backslash. A malformed "\U+12" also ends up here and
        // shows "U+12".
        out.push_back(code);
        i += 2;
        break;
    }
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

namespace {
std::size_t code_points(std::string_view s) {
  std::size_t n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes, so "°" counts as one column although
  // it takes two bytes.
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}
}  // namespace

// With 10 columns "one two three" becomes "one two" and "three", as adding the third word would
// need 13. A word longer than columns is not split and gets a line to itself.
std::vector<std::string> wrap_lines(const std::vector<std::string>& lines, std::size_t columns) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    std::string current;
    std::size_t length = 0;
    std::size_t at = 0;
    bool any = false;
    // at may equal the size: an empty line then still passes once and comes out as an empty line,
    // and a trailing blank is kept as an empty word.
    while (at <= line.size()) {
      std::size_t blank = line.find(' ', at);
      if (blank == std::string::npos) blank = line.size();
      std::string_view word(line.data() + at, blank - at);
      std::size_t n = code_points(word);
      // any, not length, tells whether the line has a word yet, since a word can be empty where
      // blanks follow each other.
      if (any && length + 1 + n > columns) {
        out.push_back(std::move(current));
        current.clear();
        length = 0;
        any = false;
      }
      if (any) {
        current.push_back(' ');
        ++length;
      }
      current.append(word);
      length += n;
      any = true;
      at = blank + 1;
    }
    out.push_back(std::move(current));
  }
  return out;
}

}  // namespace brimlo::render
