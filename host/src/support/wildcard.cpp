// wildcard.cpp - the host's wildcard patterns, matched without exponential
// backtracking.
#include "support/wildcard.h"

#include <locale.h>

#include <cwctype>
#include <string_view>
#include <utility>
#include <vector>

#include "brimlo/bm_ut_text.h"
#include "support/text.h"

namespace brimlo::text {
namespace {

// Compiles each comma-separated alternative of a pattern into tokens and tries it on the whole
// string as soon as its end is reached, so the first alternative that matches ends the work. Apart
// from a star, each token consumes exactly one character, which is what lets match_tokens
// backtrack to the last star alone. Sets are not expanded: their tokens hold offsets into the
// pattern, which must therefore be the same view when they are matched.
constexpr std::size_t kNone = std::wstring_view::npos;

enum class Kind { kLiteral, kDigit, kLetter, kOther, kAny, kStar, kSet };

struct Token {
  Kind kind = Kind::kLiteral;
  wchar_t ch = 0;         // kLiteral
  std::size_t begin = 0;  // kSet: the members lie in pattern[begin, end)
  std::size_t end = 0;
  bool negated = false;  // kSet
};

// Classification and case from a fixed UTF-8 locale, so that results do not
// depend on the user's locale; null when the C library has none.
locale_t unicode_locale() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return loc;
}

wchar_t fold_char(wchar_t c) { return fold(c); }

bool is_digit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool is_letter(wchar_t c) {
  // Basic Latin is decided without a locale. When there is no Unicode locale, the last line
  // accepts the Latin-1 letters, leaving out the multiplication and division signs, and any
  // character that case folding changes.
  if (c < 0x80) return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
  if (locale_t loc = unicode_locale()) return iswalpha_l(static_cast<wint_t>(c), loc) != 0;
  return (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) || fold(c) != c;
}

bool same_char(wchar_t a, wchar_t b, bool ignore_case) {
  return a == b || (ignore_case && fold_char(a) == fold_char(b));
}

// Index of the `]` closing the bracket opened at open, or kNone.
std::size_t find_close(std::wstring_view p, std::size_t open) {
  for (std::size_t i = open + 1; i < p.size(); ++i) {
    if (p[i] == L'`') {
      // A backquote hides the next character, so "[a`]b]" closes at its last bracket. An empty
      // "[]" closes at once.
      ++i;
    } else if (p[i] == L']') {
      return i;
    }
  }
  return kNone;
}

bool in_range(wchar_t c, wchar_t lo, wchar_t hi, bool ignore_case) {
  // Reversed ends are accepted, so "c-a" equals "a-c". The ends are ordered again after folding,
  // because folding can change which one is greater.
  if (lo > hi) std::swap(lo, hi);
  if (c >= lo && c <= hi) return true;
  if (!ignore_case) return false;
  wchar_t f = fold_char(c), flo = fold_char(lo), fhi = fold_char(hi);
  if (flo > fhi) std::swap(flo, fhi);
  return f >= flo && f <= fhi;
}

bool set_contains(std::wstring_view p, const Token& t, wchar_t c, bool ignore_case) {
  // Reads one member and moves i past it. A backquote makes the next character literal, unless it
  // is the last one in the set.
  auto read = [&](std::size_t& i) {
    if (p[i] == L'`' && i + 1 < t.end) ++i;
    return p[i++];
  };
  for (std::size_t i = t.begin; i < t.end;) {
    wchar_t lo = read(i);
    wchar_t hi = lo;
    // A dash makes a range only with a member after it: in "[a-]" it stands for itself, and an
    // escaped dash has a backquote here instead.
    if (i + 1 < t.end && p[i] == L'-') {
      ++i;
      hi = read(i);
    }
    if (in_range(c, lo, hi, ignore_case)) return true;
  }
  return false;
}

bool token_matches(std::wstring_view p, const Token& t, wchar_t c, bool ignore_case) {
  switch (t.kind) {
    case Kind::kLiteral:
      return same_char(t.ch, c, ignore_case);
    case Kind::kDigit:
      return is_digit(c);
    case Kind::kLetter:
      return is_letter(c);
    case Kind::kOther:
      return !is_digit(c) && !is_letter(c);
    case Kind::kAny:
      return true;
    case Kind::kSet:
      // Negation flips the result, so "[~]", a negated set without members, matches any one
      // character.
      return set_contains(p, t, c, ignore_case) != t.negated;
    case Kind::kStar:
      break;
  }
  return false;
}

// Greedy match that, on a mismatch, lets only the last star take one more
// character: every other token consumes exactly one character, so this finds
// a match whenever one exists.
bool match_tokens(std::wstring_view s, std::wstring_view p, const std::vector<Token>& tokens, bool ignore_case) {
  std::size_t si = 0, ti = 0;
  std::size_t star_ti = kNone, star_si = 0;
  while (si < s.size()) {
    if (ti < tokens.size() && tokens[ti].kind == Kind::kStar) {
      star_ti = ++ti;
      star_si = si;
    } else if (ti < tokens.size() && token_matches(p, tokens[ti], s[si], ignore_case)) {
      ++ti;
      ++si;
    } else if (star_ti != kNone) {
      // The star takes one more character and matching resumes after it. For "aab" and "*ab", the
      // second 'a' fails against 'b', the star takes the first 'a', and "ab" then fits.
      ti = star_ti;
      si = ++star_si;
    } else {
      return false;
    }
  }
  while (ti < tokens.size() && tokens[ti].kind == Kind::kStar) ++ti;
  // Trailing stars match nothing; any other token left over means the string was too short.
  return ti == tokens.size();
}

}  // namespace

bool wildcard_match(std::wstring_view s, std::wstring_view p, bool ignore_case) {
  std::vector<Token> tokens;
  bool negated = false;
  bool at_start = true;
  // Once a `[` has no closing `]`, no later one has either.
  bool brackets_closed = true;
  // Negation applies to one whole alternative. The lambda refers to tokens and negated, so it sees
  // their values at the time of the call.
  auto alternative_matches = [&] { return match_tokens(s, p, tokens, ignore_case) != negated; };
  for (std::size_t i = 0; i < p.size(); ++i) {
    wchar_t c = p[i];
    if (at_start) {
      at_start = false;
      // A tilde negates only as the first character of an alternative; later it is a literal.
      if (c == L'~') {
        negated = true;
        continue;
      }
    }
    Token t;
    switch (c) {
      case L',':
        // Commas that are escaped or inside a closed set never get here, because i has already
        // moved past them.
        if (alternative_matches()) return true;
        tokens.clear();
        negated = false;
        at_start = true;
        continue;
      case L'`':
        // A backquote at the very end of the pattern stands for itself.
        t.ch = i + 1 < p.size() ? p[++i] : c;
        break;
      case L'#':
        t.kind = Kind::kDigit;
        break;
      case L'@':
        t.kind = Kind::kLetter;
        break;
      case L'.':
        t.kind = Kind::kOther;
        break;
      case L'?':
        t.kind = Kind::kAny;
        break;
      case L'*':
        if (!tokens.empty() && tokens.back().kind == Kind::kStar) continue;
        t.kind = Kind::kStar;
        break;
      case L'[': {
        std::size_t close = brackets_closed ? find_close(p, i) : kNone;
        if (close == kNone) {
          brackets_closed = false;
          // Without a closing bracket the '[' is a literal, and the characters after it are read
          // as ordinary tokens.
          t.ch = c;
          break;
        }
        t.kind = Kind::kSet;
        t.negated = i + 1 < close && p[i + 1] == L'~';
        t.begin = i + 1 + (t.negated ? 1 : 0);
        t.end = close;
        i = close;
        break;
      }
      default:
        t.ch = c;
        break;
    }
    tokens.push_back(t);
  }
  return alternative_matches();
}

}  // namespace brimlo::text

// RTERROR covers a null argument, no match and an exception alike, so a caller cannot tell them
// apart. Exceptions stop here and do not reach the caller.
int bmutWcMatchEx(const wchar_t* string, const wchar_t* pattern, bool ignoreCase) {
  if (!string || !pattern) return RTERROR;
  try {
    return brimlo::text::wildcard_match(string, pattern, ignoreCase) ? RTNORM : RTERROR;
  } catch (...) {
    return RTERROR;
  }
}
