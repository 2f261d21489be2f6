// text.cpp - UTF-8 and wide-string conversion and case folding of names.
#include "support/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cwctype>
#include <memory>

#include "brimlo/bm_ut_text.h"
#include "support/case_folding_table.h"

namespace brimlo::text {

// Converts names between UTF-8 and wide strings that hold one code point per element, folds their
// case, and turns code page text into UTF-8 through iconv. Both UTF-8 directions put U+FFFD in
// place of what they cannot represent, so bad input changes the text but never fails the call.
// Folding maps one character to one character through a table, and the bmut functions at the end
// offer it to callers outside the namespace.
std::wstring widen(std::string_view s) {
  // Malformed, overlong and NUL-producing sequences become U+FFFD, so no name
  // read from a file can hold a NUL or a surrogate.
  std::wstring out;
  out.reserve(s.size());
  // Checks the bound too, so a sequence cut off at the end of the input counts as malformed and is
  // not read past.
  auto cont = [&](std::size_t i) { return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; };
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    // A malformed lead byte uses up only itself: C3 41 gives U+FFFD and then "A".
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && cont(i + 1)) {
      // C3 A9 gives (3 << 6) | 0x29 = 0xE9.
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
      len = 2;
      // A value that fits a shorter form is overlong; the whole sequence becomes one U+FFFD.
      if (cp < 0x80) cp = 0xFFFD;
    } else if ((c >> 4) == 0xE && cont(i + 1) && cont(i + 2)) {
      cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      len = 3;
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if ((c >> 3) == 0x1E && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    if (cp == 0) cp = 0xFFFD;
    out.push_back(static_cast<wchar_t>(cp));
    i += len;
  }
  return out;
}

void append_utf8(std::string& out, char32_t cp) {
  // After this, the last branch sees only 0x10000 to 0x10FFFF, which four bytes can hold.
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits, then twice 6 bits.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string narrow(std::wstring_view w) {
  std::string out;
  out.reserve(w.size());
  // A negative wchar_t turns into a value above 0x10FFFF here and so comes out as U+FFFD.
  for (wchar_t wc : w) append_utf8(out, static_cast<char32_t>(wc));
  return out;
}

// ASCII folds to upper case without a search; a character absent from the table folds to itself.
wchar_t fold(wchar_t c) {
  if (c < 0x80) return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
  const auto cp = static_cast<char32_t>(c);
  const FoldPair* end = kFoldPairs + kFoldPairCount;
  // The binary search needs kFoldPairs sorted by from, ascending.
  const FoldPair* at = std::lower_bound(kFoldPairs, end, cp, [](const FoldPair& p, char32_t v) { return p.from < v; });
  return at != end && at->from == cp ? static_cast<wchar_t>(at->to) : c;
}

std::wstring folded(std::wstring_view name) {
  std::wstring out(name);
  for (wchar_t& c : out) c = fold(c);
  return out;
}

bool equal_ignoring_case(std::wstring_view a, std::wstring_view b) {
  // Folding never changes a length, so names of different lengths cannot be equal.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool codepage_to_utf8(std::string_view codepage, std::string_view in, std::string& out) {
  std::string name;
  // "ANSI_1252" becomes "CP1252"; four East Asian numbers have names of their own. Any other form
  // is refused with out untouched.
  if (codepage.size() > 5 && (codepage.substr(0, 5) == "ANSI_" || codepage.substr(0, 5) == "ansi_")) {
    std::string_view number = codepage.substr(5);
    name = number == "932" ? "CP932" : number == "936" ? "GBK" : number == "949" ? "CP949"
         : number == "950" ? "BIG5" : "CP" + std::string(number);
  } else if (codepage == "DOS437" || codepage == "dos437") {
    name = "CP437";
  } else {
    return false;
  }
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::unique_ptr<void, int (*)(iconv_t)> guard(cd, iconv_close);
  // Only a first guess at the size: 10 bytes of input get 36 bytes of room.
  out.assign(in.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  std::size_t done = 0;
  while (src_left > 0) {
    // Worked out anew each round, since growing out may move its buffer.
    char* dst = out.data() + done;
    std::size_t dst_left = out.size() - done;
    std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    done = out.size() - dst_left;
    if (r == static_cast<std::size_t>(-1)) {
      // iconv has moved src past what it converted, so the next round goes on from there behind
      // the done bytes. Invalid or cut-off input fails the call instead.
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      return false;
    }
  }
  // Cuts off the unused zero bytes.
  out.resize(done);
  return true;
}

}  // namespace brimlo::text

std::wstring bmutFoldName(const wchar_t* name) { return name ? brimlo::text::folded(name) : std::wstring(); }

wchar_t bmutFoldChar(wchar_t c) { return brimlo::text::fold(c); }

// Writes exactly length characters and adds no NUL; folded may be the same buffer as text.
void bmutFoldChars(const wchar_t* text, std::size_t length, wchar_t* folded) {
  for (std::size_t i = 0; i < length; ++i) folded[i] = brimlo::text::fold(text[i]);
}
