// values.cpp - parsing the values of DXF text.
#include "dxf/values.h"

#include <charconv>

namespace brimlo::dxf {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view unsigned_part(std::string_view text) {
  text = trimmed(text);
  // std::from_chars takes a minus but no leading plus, so the plus is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

/// Plain decimals ("-12.5") of up to 19 digits: the digits as an integer, then
/// one division by an exact power of ten. Past 15 digits the integer rounds
/// once before the division: within a unit of the last place, which a drawing
/// never shows. Most reals of a drawing take this path, much faster than the
/// general one.
bool plain_decimal(std::string_view text, double& out) {
  // Each of these powers is exact in a double, and at most 19 decimals can be counted, so the
  // index stays inside the table.
  static constexpr double kPowers[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                       1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
  std::size_t i = 0;
  bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  std::uint64_t digits = 0;
  // A negative count of decimals means that no point has been met; a second point falls through to
  // the digit test and fails.
  int count = 0, decimals = -1;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    // Nineteen digits fit in 64 unsigned bits whatever they are. Leading zeros count too, so a
    // longer text goes to the general path.
    if (c < '0' || c > '9' || ++count > 19) return false;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (decimals >= 0) ++decimals;
  }
  if (count == 0) return false;
  // For "-12.5", digits is 125 and decimals 1: 125 / 10 is 12.5, negated next. Negating the double
  // keeps the sign of "-0".
  double v = static_cast<double>(digits) / kPowers[decimals < 0 ? 0 : decimals];
  out = negative ? -v : v;
  return true;
}

}  // namespace

std::string_view trimmed(std::string_view value) {
  std::size_t b = 0, e = value.size();
  while (b < e && blank(value[b])) ++b;
  while (e > b && blank(value[e - 1])) --e;
  // The result is a view into the caller's text, and is empty when the value is all blanks.
  return value.substr(b, e - b);
}

bool parse_code(std::string_view line, int& code) {
  line = trimmed(line);
  bool negative = !line.empty() && line.front() == '-';
  if (negative) line.remove_prefix(1);
  // Six digits at most keep the sum below within an int; the sign isn't counted.
  if (line.empty() || line.size() > 6) return false;
  int value = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  code = negative ? -value : value;
  return true;
}

bool parse_int(std::string_view value, long& out) {
  std::string_view text = unsigned_part(value);
  long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Parsing must reach the end of the text, so "12a" fails, as does a number too large for a long;
  // out is then left as it was.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

bool parse_real(std::string_view value, double& out) {
  std::string_view text = unsigned_part(value);
  // A text with an exponent, such as "-1e+20", fails here at the "e" and goes to std::from_chars.
  if (plain_decimal(text, out)) return true;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

bool parse_handle(std::string_view value, std::uint64_t& handle) {
  std::string_view text = trimmed(value);
  // Sixteen hex digits fill 64 bits exactly, so the shifts lose nothing; leading zeros count
  // towards the limit.
  if (text.empty() || text.size() > 16) return false;
  std::uint64_t h = 0;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else
      return false;
    // "1F" gives 1, then 1 * 16 + 15 = 31.
    h = h << 4 | digit;
  }
  handle = h;
  return true;
}

long int_or(std::string_view value, long fallback) {
  long v = 0;
  // A number out of range for a long also gives the fallback.
  return parse_int(value, v) ? v : fallback;
}

std::string format_handle(std::uint64_t handle) {
  char buf[20];
  auto res = std::to_chars(buf, buf + sizeof buf, handle, 16);
  std::string out(buf, res.ptr);
  // std::to_chars writes hex letters in lower case, so 31 comes as "1f" and leaves as "1F"; 0
  // gives "0".
  for (char& c : out)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace brimlo::dxf
