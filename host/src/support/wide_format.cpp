// wide_format.cpp - printf-style formatting into wide strings, with the desktop
// convention for wide formats.
#include "support/wide_format.h"

#include <locale.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "support/text.h"

namespace brimlo::text {
namespace {

// Walks the format once, copying plain text and parsing each % directive into flags, width,
// precision and length before convert takes the matching argument. Numbers are handed to snprintf
// with a rebuilt narrow format and the result is widened; strings and characters are padded here
// instead, because their width counts wide characters. The argument list is shared by all steps,
// so each directive must take exactly what the caller passed, in order. kMaxField bounds the width
// and precision, and with them the padding one directive can ask for.
constexpr int kMaxField = 1 << 20;

enum class Length { kNone, kChar, kShort, kLong, kLongLong, kLongDouble, kSize, kMax, kPtrdiff, kWide, kInt32 };

// A width or precision of -1 means none was given, which differs from 0: "%.0s" prints nothing,
// while "%s" prints the whole string.
struct Directive {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;
  int precision = -1;
  Length length = Length::kNone;
};

// A copy of the caller's list, so that helpers can take it by reference.
struct Args {
  va_list ap;
  explicit Args(va_list src) { va_copy(ap, src); }
  ~Args() { va_end(ap); }
  Args(const Args&) = delete;
  Args& operator=(const Args&) = delete;
};

// Numbers are formatted in the C locale whatever the process locale is.
class CNumbers {
 public:
  CNumbers() {
    // The locale object is made once and kept for the life of the process. uselocale changes the
    // calling thread only, and the destructor restores what was there before. If newlocale fails,
    // old_ stays null and neither step changes anything.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c) old_ = uselocale(c);
  }
  ~CNumbers() {
    if (old_) uselocale(old_);
  }
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  locale_t old_ = nullptr;
};

// Rebuilds the directive for snprintf from the parsed fields: left, width 8 and precision 3 with
// "lld" give "%-8.3lld". A width taken from * is already a number by now.
std::string c_format(const Directive& s, const char* conversion) {
  std::string out = "%";
  if (s.left) out += '-';
  if (s.plus) out += '+';
  if (s.space) out += ' ';
  if (s.alt) out += '#';
  if (s.zero) out += '0';
  if (s.width >= 0) out += std::to_string(s.width);
  if (s.precision >= 0) out += "." + std::to_string(s.precision);
  return out + conversion;
}

template <class T>
void append_c(std::wstring& out, const std::string& format, T value) {
  CNumbers scope;
  // The first call only measures and the second writes. Both run inside one CNumbers scope so that
  // the length fits the text. An empty result is valid too, as for 0 with "%.0d".
  int n = std::snprintf(nullptr, 0, format.c_str(), value);
  if (n <= 0) return;
  std::string s(static_cast<std::size_t>(n), '\0');
  std::snprintf(s.data(), s.size() + 1, format.c_str(), value);
  out.append(s.begin(), s.end());
}

void append_padded(std::wstring& out, std::wstring_view text, const Directive& s) {
  // The comparison comes first because the subtraction is unsigned and would wrap for text longer
  // than the width.
  std::size_t pad = s.width > 0 && static_cast<std::size_t>(s.width) > text.size() ? s.width - text.size() : 0;
  if (!s.left) out.append(pad, L' ');
  out.append(text);
  if (s.left) out.append(pad, L' ');
}

// Reads digits as a field size, capped.
int read_number(const wchar_t*& p) {
  long long v = 0;
  // Capping at every digit keeps v small enough never to overflow, while the loop still consumes
  // the whole number.
  for (; *p >= L'0' && *p <= L'9'; ++p) v = std::min<long long>(v * 10 + (*p - L'0'), kMaxField);
  return static_cast<int>(v);
}

Length read_length(const wchar_t*& p) {
  switch (*p) {
    case L'h':
      return *++p == L'h' ? (++p, Length::kChar) : Length::kShort;
    case L'l':
      return *++p == L'l' ? (++p, Length::kLongLong) : Length::kLong;
    case L'L':
      return ++p, Length::kLongDouble;
    case L'z':
      return ++p, Length::kSize;
    case L'j':
      return ++p, Length::kMax;
    case L't':
      return ++p, Length::kPtrdiff;
    case L'w':
      return ++p, Length::kWide;
    case L'I':
      // I64 and I32 are tested before the bare I, which would otherwise leave their digits to be
      // read as the conversion.
      if (p[1] == L'6' && p[2] == L'4') return p += 3, Length::kLongLong;
      if (p[1] == L'3' && p[2] == L'2') return p += 3, Length::kInt32;
      return ++p, Length::kPtrdiff;
    default:
      return Length::kNone;
  }
}

// Arguments shorter than int arrive promoted to int, so they are read as int and then cut down:
// "%hhd" with 300 prints 44. Reading them as char or short would be undefined.
long long signed_arg(Args& a, Length length) {
  switch (length) {
    case Length::kChar:
      return static_cast<signed char>(va_arg(a.ap, int));
    case Length::kShort:
      return static_cast<short>(va_arg(a.ap, int));
    case Length::kLong:
      return va_arg(a.ap, long);
    case Length::kLongLong:
    case Length::kLongDouble:
      return va_arg(a.ap, long long);
    case Length::kSize:
    case Length::kPtrdiff:
      return va_arg(a.ap, std::ptrdiff_t);
    case Length::kMax:
      return va_arg(a.ap, std::intmax_t);
    default:
      return va_arg(a.ap, int);
  }
}

unsigned long long unsigned_arg(Args& a, Length length) {
  switch (length) {
    case Length::kChar:
      return static_cast<unsigned char>(va_arg(a.ap, unsigned));
    case Length::kShort:
      return static_cast<unsigned short>(va_arg(a.ap, unsigned));
    case Length::kLong:
      return va_arg(a.ap, unsigned long);
    case Length::kLongLong:
    case Length::kLongDouble:
      return va_arg(a.ap, unsigned long long);
    case Length::kSize:
    case Length::kPtrdiff:
      return va_arg(a.ap, std::size_t);
    case Length::kMax:
      return va_arg(a.ap, std::uintmax_t);
    default:
      return va_arg(a.ap, unsigned);
  }
}

// At most max characters of a wide string that need not end within them.
std::wstring_view wide_arg(const wchar_t* s, int max) {
  // The limit is tested before s[n] is read, so an array without a terminator can be printed when
  // the precision covers its length.
  std::size_t n = 0;
  while ((max < 0 || n < static_cast<std::size_t>(max)) && s[n]) ++n;
  return {s, n};
}

// At most max characters of UTF-8 text, read no further than those characters.
std::wstring narrow_arg(const char* s, int max) {
  std::size_t n = 0;
  for (int chars = 0; (max < 0 || chars < max) && s[n]; ++chars) {
    auto lead = static_cast<unsigned char>(s[n++]);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // A continuation byte is checked before it is stepped over, so a sequence cut short by the
    // terminator does not carry n past the end of the string.
    for (; more > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80; --more) ++n;
  }
  std::wstring w = widen(std::string_view(s, n));
  if (max >= 0 && w.size() > static_cast<std::size_t>(max)) w.resize(max);
  return w;
}

// The desktop convention: s and c are wide unless marked h, while S and C are narrow unless marked
// l or w.
bool wide_string_form(wchar_t conversion, Length length) {
  if (conversion == L's' || conversion == L'c') return length != Length::kShort;
  return length == Length::kLong || length == Length::kWide;
}

// One conversion; false when it is not one this formatter knows.
bool convert(std::wstring& out, wchar_t conversion, const Directive& s, Args& a) {
  switch (conversion) {
    case L'%':
      out += L'%';
      return true;
    case L'd':
    case L'i':
      // signed_arg has already widened the value to long long, so the conversion is "lld" whatever
      // length the caller wrote.
      append_c(out, c_format(s, "lld"), signed_arg(a, s.length));
      return true;
    case L'u':
    case L'x':
    case L'X':
    case L'o': {
      const char conv[] = {'l', 'l', static_cast<char>(conversion), '\0'};
      append_c(out, c_format(s, conv), unsigned_arg(a, s.length));
      return true;
    }
    case L'f':
    case L'F':
    case L'e':
    case L'E':
    case L'g':
    case L'G':
    case L'a':
    case L'A': {
      const char conv[] = {'L', static_cast<char>(conversion), '\0'};
      if (s.length == Length::kLongDouble) {
        append_c(out, c_format(s, conv), va_arg(a.ap, long double));
      } else {
        // conv + 1 skips the leading 'L', leaving the plain double conversion.
        append_c(out, c_format(s, conv + 1), va_arg(a.ap, double));
      }
      return true;
    }
    case L'c':
    case L'C': {
      // A narrow character goes through unsigned char so that the byte 0xE9 becomes U+00E9 rather
      // than a negative value.
      wchar_t ch = wide_string_form(conversion, s.length)
                       ? static_cast<wchar_t>(va_arg(a.ap, wint_t))
                       : static_cast<wchar_t>(static_cast<unsigned char>(va_arg(a.ap, int)));
      append_padded(out, std::wstring_view(&ch, 1), s);
      return true;
    }
    case L's':
    case L'S': {
      // The precision is applied only to a real argument, so this placeholder is never cut.
      std::wstring text(L"(null)");
      if (wide_string_form(conversion, s.length)) {
        if (const wchar_t* w = va_arg(a.ap, const wchar_t*)) text = wide_arg(w, s.precision);
      } else {
        if (const char* n = va_arg(a.ap, const char*)) text = narrow_arg(n, s.precision);
      }
      append_padded(out, text, s);
      return true;
    }
    case L'p': {
      // A fresh directive keeps just the width and left alignment, since C leaves the other flags
      // and a precision undefined for %p.
      Directive p;
      p.left = s.left;
      p.width = s.width;
      append_c(out, c_format(p, "p"), va_arg(a.ap, void*));
      return true;
    }
    // The pointer is consumed so that later directives still get their own arguments.
    case L'n':
      (void)va_arg(a.ap, void*);
      return true;
    default:
      return false;
  }
}

}  // namespace

std::wstring format_wide(const wchar_t* format, va_list args) {
  std::wstring out;
  if (!format) return out;
  Args a(args);
  const wchar_t* p = format;
  while (*p) {
    if (*p != L'%') {
      const wchar_t* end = p;
      while (*end && *end != L'%') ++end;
      out.append(p, end);
      p = end;
      continue;
    }
    const wchar_t* start = p++;
    Directive s;
    // Flags may come in any order and repeat. A leading 0 is taken here, so "%08d" means the zero
    // flag and width 8.
    for (;; ++p) {
      if (*p == L'-') {
        s.left = true;
      } else if (*p == L'+') {
        s.plus = true;
      } else if (*p == L' ') {
        s.space = true;
      } else if (*p == L'#') {
        s.alt = true;
      } else if (*p == L'0') {
        s.zero = true;
      } else {
        break;
      }
    }
    if (*p == L'*') {
      ++p;
      int w = va_arg(a.ap, int);
      if (w < 0) s.left = true;
      // A negative * width means left alignment with its absolute value. INT_MIN has no positive
      // counterpart in int, so it goes straight to the cap.
      s.width = w == INT_MIN ? kMaxField : std::min(w < 0 ? -w : w, kMaxField);
    } else {
      s.width = *p >= L'0' && *p <= L'9' ? read_number(p) : -1;
    }
    if (*p == L'.') {
      ++p;
      if (*p == L'*') {
        ++p;
        int v = va_arg(a.ap, int);
        s.precision = v < 0 ? -1 : std::min(v, kMaxField);
      } else {
        s.precision = read_number(p);
      }
    }
    s.length = read_length(p);
    // The format ended inside a directive, so its text is written as it stands: "abc%5" comes out
    // unchanged.
    if (!*p) {
      out.append(start, p);
      break;
    }
    wchar_t conversion = *p++;
    // start still points at the %, so an unknown directive is copied whole, with its flags and
    // width.
    if (!convert(out, conversion, s, a)) out.append(start, p);
  }
  return out;
}

std::wstring format_wide_v(const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::wstring out;
  // va_end has to run on both ways out, since building the string can throw.
  try {
    out = format_wide(format, ap);
  } catch (...) {
    va_end(ap);
    throw;
  }
  va_end(ap);
  return out;
}

}  // namespace brimlo::text
