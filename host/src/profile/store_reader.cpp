// store_reader.cpp - reads the text of a profile store file.
#include <charconv>
#include <set>
#include <vector>

#include "profile/store_format.h"
#include "profile/value_data.h"
#include "support/text.h"

namespace brimlo::profile {

namespace {

/// One line being read; the first fault wins.
class LineReader {
 public:
  // Keeps a view, not a copy, so the line's text must outlive the reader.
  explicit LineReader(std::string_view line) : rest_(line) {}

  void skip_spaces() {
    while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) rest_.remove_prefix(1);
  }
  bool at_end() {
    skip_spaces();
    return rest_.empty();
  }
  // The next character after blanks, left in place; '\0' at the end of the line.
  char peek() {
    skip_spaces();
    return rest_.empty() ? '\0' : rest_.front();
  }
  // On a mismatch just the blanks are consumed, so a caller can go on to try another character.
  bool take(char c) {
    if (peek() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }
  /// Up to the next space.
  std::string_view word() {
    skip_spaces();
    std::size_t n = 0;
    while (n < rest_.size() && rest_[n] != ' ' && rest_[n] != '\t') ++n;
    std::string_view w = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return w;
  }
  bool quoted(std::wstring& out, std::string& fault);

 private:
  std::string_view rest_;
};

// Gathers UTF-8 bytes and widens them together at the closing quote, so characters of several
// bytes can pass through one byte at a time. out is set just on success.
bool LineReader::quoted(std::wstring& out, std::string& fault) {
  if (!take('"')) {
    fault = "a quoted string is expected";
    return false;
  }
  std::string utf8;
  while (!rest_.empty()) {
    char c = rest_.front();
    rest_.remove_prefix(1);
    if (c == '"') {
      out = text::widen(utf8);
      return true;
    }
    if (c != '\\') {
      utf8 += c;
      continue;
    }
    // A backslash at the very end of the line gives '\0' here, which lands in the default case as
    // an unknown escape.
    char e = rest_.empty() ? '\0' : rest_.front();
    if (!rest_.empty()) rest_.remove_prefix(1);
    switch (e) {
      case '\\':
        utf8 += '\\';
        break;
      case '"':
        utf8 += '"';
        break;
      case 'n':
        utf8 += '\n';
        break;
      case 'r':
        utf8 += '\r';
        break;
      case 't':
        utf8 += '\t';
        break;
      case 'u': {
        // rest_ starts at the opening brace, so close is the brace's distance from it: in {1f} it
        // is 3. The range 2 to 7 allows one to six digits, which fit in cp without overflow.
        std::size_t close = rest_.find('}');
        std::uint32_t cp = 0;
        bool ok = !rest_.empty() && rest_.front() == '{' && close != std::string_view::npos && close > 1 && close <= 7;
        if (ok) {
          auto r = std::from_chars(rest_.data() + 1, rest_.data() + close, cp, 16);
          // from_chars stops at the first character that is not a hex digit, so it must have come
          // as far as the closing brace. Zero, surrogates and numbers above 10FFFF are refused as
          // well.
          ok = r.ptr == rest_.data() + close && valid_character(static_cast<wchar_t>(cp));
        }
        if (!ok) {
          fault = "bad \\u{} escape";
          return false;
        }
        wchar_t w = static_cast<wchar_t>(cp);
        utf8 += text::narrow(std::wstring_view(&w, 1));
        rest_.remove_prefix(close + 1);
        break;
      }
      default:
        fault = "unknown escape in a string";
        return false;
    }
  }
  fault = "a string is not closed";
  return false;
}

// Two digits make a byte: 00ff gives 0x00 and 0xFF. No digits at all are valid and give empty
// data.
bool parse_hex(std::string_view digits, std::vector<BYTE>& out) {
  if (digits.size() % 2 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    unsigned b = 0;
    auto r = std::from_chars(digits.data() + i, digits.data() + i + 2, b, 16);
    // A pair such as 1g parses in part and leaves ptr short of the pair's end.
    if (r.ptr != digits.data() + i + 2) return false;
    out.push_back(static_cast<BYTE>(b));
  }
  return true;
}

// Takes a word from kTypeNames or a decimal number after type:, so type:12 gives 12.
std::optional<DWORD> parse_type(std::string_view word) {
  for (const auto& t : kTypeNames)
    if (t.name == word) return t.type;
  if (!word.starts_with(kOtherType)) return std::nullopt;
  word.remove_prefix(kOtherType.size());
  DWORD type = 0;
  auto r = std::from_chars(word.data(), word.data() + word.size(), type);
  // Refuses a missing number, one too large for a DWORD and one with other characters behind it.
  if (word.empty() || r.ec != std::errc() || r.ptr != word.data() + word.size()) return std::nullopt;
  return type;
}

// The first character and the type together choose the form. Whatever is neither a fitting string
// nor a list is read as a word, where hex: is accepted for any type.
bool parse_data(LineReader& line, DWORD type, std::vector<BYTE>& data, std::string& fault) {
  char first = line.peek();
  if (first == '"' && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    std::wstring s;
    if (!line.quoted(s, fault)) return false;
    data = string_data(s);
  } else if (first == '[' && type == REG_MULTI_SZ) {
    line.take('[');
    std::vector<std::wstring> list;
    // [] is the empty list. Otherwise a string must follow each comma, so ["a",] is a fault.
    if (!line.take(']')) {
      do {
        if (!line.quoted(list.emplace_back(), fault)) return false;
      } while (line.take(','));
      if (!line.take(']')) {
        fault = "a list is not closed";
        return false;
      }
    }
    data = string_list_data(list);
  } else {
    std::string_view w = line.word();
    if (w.starts_with(kHex)) {
      if (!parse_hex(w.substr(kHex.size()), data)) {
        fault = "bad hex: bytes";
        return false;
      }
    } else if (type == REG_DWORD || type == REG_QWORD) {
      std::uint64_t n = 0;
      auto r = std::from_chars(w.data(), w.data() + w.size(), n);
      bool ok = !w.empty() && r.ec == std::errc() && r.ptr == w.data() + w.size();
      // Without the limit 4294967296 would be cut to its low four bytes and read as 0.
      if (!ok || (type == REG_DWORD && n > 0xFFFFFFFFu)) {
        fault = "bad number";
        return false;
      }
      data = number_data(n, type == REG_DWORD ? 4 : 8);
    } else {
      fault = "the data do not fit the type";
      return false;
    }
  }
  if (!line.at_end()) {
    fault = "unexpected text after the data";
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> parse_store(std::string_view text, Key& root, std::uint64_t& next_serial) {
  // Malformed UTF-8 would read back changed; such a file is not one the
  // store wrote.
  if (text::narrow(text::widen(text)) != text) return "the file is not UTF-8 text";
  // Stays null until the first key line, which is how a value without a key is noticed.
  Key* key = nullptr;
  // The serials of keys that had a line of their own. Keys made on the way to a subkey are not
  // entered, so their own line may still follow.
  std::set<std::uint64_t> listed;
  std::size_t number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line_text = text.substr(0, end);
    // The last line may lack its newline; then all the remaining text is consumed and the loop
    // ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Accepts files whose lines end in \r\n.
    if (line_text.ends_with('\r')) line_text.remove_suffix(1);
    ++number;
    auto faulty = [&](std::string_view what) { return "line " + std::to_string(number) + ": " + std::string(what); };
    if (number == 1) {
      if (line_text != kHeader) return faulty("not a profile store");
      continue;
    }
    LineReader line(line_text);
    if (line.at_end() || line.peek() == '#') continue;
    std::string_view what = line.word();
    std::string fault;
    if (what == "key") {
      std::wstring path;
      std::vector<std::wstring> names;
      if (!line.quoted(path, fault)) return faulty(fault);
      if (!line.at_end()) return faulty("unexpected text after the key");
      if (!split_path(path.c_str(), names)) return faulty("bad key name");
      key = &root;
      // Walks down from the root and makes the keys that are missing, so a line for A\B also
      // brings A into being. Without names the key is the root itself.
      for (const auto& name : names) {
        Key* sub = find_subkey(*key, text::folded(name));
        key = sub ? sub : &add_subkey(*key, name, next_serial++);
      }
      // Comparing serials instead of paths catches two spellings that fold to the same key. This
      // needs next_serial to start past the root's own serial.
      if (!listed.insert(key->serial).second) return faulty("the key is listed twice");
    } else if (what == "value") {
      if (!key) return faulty("a value before the first key");
      std::wstring name;
      if (!line.quoted(name, fault)) return faulty(fault);
      auto type = parse_type(line.word());
      if (!type) return faulty("unknown value type");
      std::vector<BYTE> data;
      if (!parse_data(line, *type, data, fault)) return faulty(fault);
      // Checked before set_value, which would otherwise be handed a second value of the same name.
      if (find_value(*key, name)) return faulty("the value is listed twice");
      set_value(*key, name, *type, std::move(data));
    } else {
      return faulty("neither a key nor a value");
    }
  }
  // Text with just the header is a valid, empty store; no text at all is a fault.
  if (number == 0) return "the file is empty";
  return std::nullopt;
}

}  // namespace brimlo::profile
