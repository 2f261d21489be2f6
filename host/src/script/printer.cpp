// printer.cpp - the script printer.
#include "script/printer.h"

#include <charconv>
#include <cmath>

#include "script/escapes.h"

namespace brimlo::script {
namespace {

// Renders values as text in one recursive walk, with a flag that chooses between the form that
// reads back and the plain form of princ. The two differ only in strings, and the flag is passed
// down so that strings inside lists follow it. Reals go through format_real in both forms, which
// keeps a finite real from looking like an integer.
void append_string(std::wstring& out, const std::wstring& text) {
  out += L'"';
  for (wchar_t c : text) {
    // Named escapes are tried first, so a line feed becomes \n and not \012; the NUL returned for
    // other characters counts as false.
    if (wchar_t letter = escape_letter(c)) {
      out += L'\\';
      out += letter;
    } else if ((c > 0 && c < 0x20) || c == 0x7f) {
      // Other control characters as three octal digits, which the reader takes back.
      out += L'\\';
      // Three digits are written even for small codes, so a digit that follows in the text stays
      // separate: 0x01 gives \001 and 0x7f gives \177.
      out += static_cast<wchar_t>(L'0' + ((c >> 6) & 7));
      out += static_cast<wchar_t>(L'0' + ((c >> 3) & 7));
      out += static_cast<wchar_t>(L'0' + (c & 7));
    } else {
      out += c;
    }
  }
  out += L'"';
}

void append(std::wstring& out, const Value& value, bool princ) {
  switch (value.kind()) {
    case Kind::nil:
      out += L"nil";
      break;
    case Kind::t:
      out += L"T";
      break;
    case Kind::integer:
      out += std::to_wstring(value.as_integer());
      break;
    case Kind::real:
      out += format_real(value.as_real());
      break;
    case Kind::string:
      if (princ)
        out += value.text();
      else
        append_string(out, value.text());
      break;
    case Kind::symbol:
      out += value.text();
      break;
    case Kind::list: {
      out += L'(';
      bool first = true;
      for (const Value& item : value.items()) {
        if (!first) out += L' ';
        first = false;
        append(out, item, princ);
      }
      out += L')';
      break;
    }
  }
}

}  // namespace

std::wstring format_real(double number) {
  // Handled first, because the step that adds ".0" would turn inf into inf.0.
  if (std::isnan(number)) return L"nan";
  if (std::isinf(number)) return number < 0 ? L"-inf" : L"inf";
  // to_chars in general form is %.6g without the locale's decimal separator.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 6);
  std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
  // The exponent is split off so that ".0" lands on the mantissa: 1e+20 becomes 1.0e+20, not
  // 1e+20.0.
  std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  std::string exponent = e == std::string::npos ? std::string() : text.substr(e);
  if (mantissa.find('.') == std::string::npos) mantissa += ".0";
  std::string all = mantissa + exponent;
  return std::wstring(all.begin(), all.end());
}

std::wstring print_form(const Value& value) {
  std::wstring out;
  append(out, value, false);
  return out;
}

std::wstring princ_form(const Value& value) {
  std::wstring out;
  append(out, value, true);
  return out;
}

}  // namespace brimlo::script
