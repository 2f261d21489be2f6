// string.cpp - CString: construction, access, comparison, search and editing.
#include <algorithm>
#include <cassert>
#include <cwchar>
#include <cwctype>
#include <string_view>
#include <utility>

#include "brimlo/afx_string.h"
#include "support/text.h"

namespace {

// Implements a wide string whose characters sit in one buffer, text_, with int lengths and
// positions counted in wide characters. Pointer arguments mostly pass through view_of, which turns
// null into empty text. Searches give -1 for no match, and the extracting and editing calls that
// take an index or count clamp it to the text, while GetAt and SetAt assert a valid index. Code
// that writes through GetBuffer must call one of the release methods afterwards, so that the
// length matches what was written.
std::wstring_view view_of(LPCWSTR text) { return text ? std::wstring_view(text) : std::wstring_view(); }

int sign_of(int value) { return (value > 0) - (value < 0); }

// Uses the stored length, so characters after an embedded null count too, whereas a plain pointer
// is read up to its first null.
std::wstring_view view_of(const CString& text) {
  return std::wstring_view(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

// Letters fold as host names do, then Basic Latin ones to lower case, which
// orders them against '_' and the like as the class library does (the
// Kelvin sign folds to 'K' and so to 'k' here).
wchar_t fold_for_compare(wchar_t c) {
  const wchar_t f = brimlo::text::fold(c);
  // For example 'A' (65) becomes 97 and so sorts after '_' (95), not before it.
  return (f >= L'A' && f <= L'Z') ? static_cast<wchar_t>(f + 32) : f;
}

int compare_folded(std::wstring_view a, std::wstring_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const wchar_t fa = fold_for_compare(a[i]);
    const wchar_t fb = fold_for_compare(b[i]);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  // With an equal common part the shorter text comes first: "ab" against "abc" gives -1.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::wstring folded_copy(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = fold_for_compare(c);
  return out;
}

bool is_in(wchar_t c, std::wstring_view set) { return set.find(c) != std::wstring_view::npos; }

}  // namespace

CString::CString(LPCWSTR text) : text_(view_of(text)) {}

// Takes exactly length characters without looking for a terminator, so the caller must have that
// many; null or a length of zero or less gives an empty string.
CString::CString(LPCWSTR text, int length) {
  if (text && length > 0) text_.assign(std::wstring_view(text, static_cast<std::size_t>(length)));
}

CString::CString(wchar_t ch, int repeat) {
  if (repeat > 0) {
    text_.resize(static_cast<std::size_t>(repeat));
    std::fill(text_.begin(), text_.end(), ch);
  }
}

CString::CString(CString&& other) noexcept : text_(std::move(other.text_)) {}

CString& CString::operator=(CString&& other) noexcept {
  // Moving a string onto itself leaves it unchanged.
  if (this != &other) {
    text_ = std::move(other.text_);
  }
  return *this;
}

CString& CString::operator=(LPCWSTR text) {
  // assign from a view copes with text pointing into this string
  text_.assign(view_of(text));
  return *this;
}

CString& CString::operator=(wchar_t ch) {
  // A view of length one needs no terminator behind ch.
  text_.assign(std::wstring_view(&ch, 1));
  return *this;
}

wchar_t CString::GetAt(int index) const {
  assert(index >= 0 && index < GetLength());
  return text_[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, wchar_t ch) {
  assert(index >= 0 && index < GetLength());
  text_[static_cast<std::size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text) {
  text_.append(text.text_);
  return *this;
}

CString& CString::operator+=(LPCWSTR text) {
  text_.append(view_of(text));
  return *this;
}

CString& CString::operator+=(wchar_t ch) {
  text_.append(std::wstring_view(&ch, 1));
  return *this;
}

// Case-sensitive, by character value and independent of the locale; null compares like an empty
// string.
int CString::Compare(LPCWSTR text) const { return sign_of(text_.view().compare(view_of(text))); }

int CString::CompareNoCase(LPCWSTR text) const { return compare_folded(text_, view_of(text)); }

// The order follows the C locale in force, and wcscoll stops at the first null character.
int CString::Collate(LPCWSTR text) const { return sign_of(std::wcscoll(text_.c_str(), text ? text : L"")); }

int CString::CollateNoCase(LPCWSTR text) const {
  // wcscoll needs terminated strings, so both sides are folded into temporaries that last until
  // the call is done.
  return sign_of(std::wcscoll(folded_copy(text_).c_str(), folded_copy(view_of(text)).c_str()));
}

CString& CString::MakeLower() {
  // Maps one character to one character by the C locale, so the length never changes.
  for (wchar_t& c : text_) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return *this;
}

CString& CString::MakeUpper() {
  for (wchar_t& c : text_) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(text_.begin(), text_.end());
  return *this;
}

CString CString::Left(int count) const {
  // Left(10) of "abc" gives all three characters, and a negative count gives none.
  count = std::clamp(count, 0, GetLength());
  return CString(text_.c_str(), count);
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(text_.c_str() + (GetLength() - count), count);
}

CString CString::Mid(int first) const {
  // computed in long long so that a very negative first cannot overflow
  const long long count = static_cast<long long>(GetLength()) - first;
  // For a text of length 3, first = -5 gives 8, cut to 3, and so the whole text; first = 5 gives
  // -2, which the other overload turns into an empty string.
  return Mid(first, static_cast<int>(std::min<long long>(count, GetLength())));
}

CString CString::Mid(int first, int count) const {
  const int length = GetLength();
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= length) return CString();
  // length - first is positive here, and comparing against it avoids adding first and count, which
  // could overflow. Mid(3, 10) of "hello" takes min(10, 2) characters, "lo".
  count = std::min(count, length - first);
  return CString(text_.c_str() + first, count);
}

int CString::Find(wchar_t ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const std::size_t at = text_.view().find(ch, static_cast<std::size_t>(start));
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCWSTR sub, int start) const {
  // Unlike the single-character search, start may equal the length, where an empty sub is still
  // found.
  if (!sub || start < 0 || start > GetLength()) return -1;
  const std::size_t at = text_.view().find(sub, static_cast<std::size_t>(start));
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const {
  const std::size_t at = text_.view().rfind(ch);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCWSTR chars) const {
  const std::wstring_view set = view_of(chars);
  if (set.empty()) return -1;
  const std::size_t at = text_.view().find_first_of(set);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(wchar_t old_ch, wchar_t new_ch) {
  if (old_ch == new_ch) return 0;
  int count = 0;
  for (wchar_t& c : text_) {
    if (c == old_ch) {
      c = new_ch;
      ++count;
    }
  }
  return count;
}

int CString::Replace(LPCWSTR old_text, LPCWSTR new_text) {
  const std::wstring_view from = view_of(old_text);
  // An empty search text would match at done again and again, and the loop would never advance.
  if (from.empty()) return 0;
  const std::wstring_view to = view_of(new_text);
  const std::wstring_view text = text_.view();
  // The result is built apart, because text, from and to may all view this string's buffer, which
  // must stay unchanged until the final assign.
  std::wstring out;
  int count = 0;
  std::size_t done = 0;
  // Searching resumes behind each match in the old text, so inserted text is not searched again.
  // Replacing "X" by "--" in "aXbX" matches at 1 and 3, and out grows from "a--" to "a--b--".
  for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, done)) {
    out.append(text.substr(done, at - done)).append(to);
    done = at + from.size();
    ++count;
  }
  if (count == 0) return 0;
  out.append(text.substr(done));
  text_.assign(out);
  return count;
}

int CString::Remove(wchar_t ch) {
  wchar_t* const end = std::remove(text_.begin(), text_.end(), ch);
  // Counted before the resize, which moves text_.end(). Removing 'a' from "banana" keeps 3
  // characters and reports 3.
  const auto removed = text_.end() - end;
  text_.resize(static_cast<std::size_t>(end - text_.begin()));
  return static_cast<int>(removed);
}

int CString::Insert(int index, wchar_t ch) {
  // A negative index inserts at the front, and one past the end appends.
  index = std::clamp(index, 0, GetLength());
  text_.replace(static_cast<std::size_t>(index), 0, std::wstring_view(&ch, 1));
  return GetLength();
}

int CString::Insert(int index, LPCWSTR text) {
  index = std::clamp(index, 0, GetLength());
  // text may point into this string: replace copes with that
  text_.replace(static_cast<std::size_t>(index), 0, view_of(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  const int length = GetLength();
  if (index < 0) index = 0;
  if (count < 0) count = 0;
  if (index < length && count > 0) {
    // Delete(3, 10) on "hello" removes min(10, 2) characters and leaves "hel".
    text_.replace(static_cast<std::size_t>(index), static_cast<std::size_t>(std::min(count, length - index)), {});
  }
  return GetLength();
}

namespace {

// The predicate is true for characters to cut off, whatever the parameter name Keep suggests.
template <class Keep>
void trim_left(brimlo::afx::WideText& text, Keep is_trimmed) {
  const auto first = std::find_if_not(text.begin(), text.end(), is_trimmed);
  text.replace(0, static_cast<std::size_t>(first - text.begin()), {});
}

template <class Keep>
void trim_right(brimlo::afx::WideText& text, Keep is_trimmed) {
  const auto last = std::find_if_not(std::make_reverse_iterator(text.end()), std::make_reverse_iterator(text.begin()),
                                     is_trimmed);
  // base() points just behind the last character that stays: "ab" followed by two spaces gives 2.
  // If everything is trimmed it equals begin(), and the text becomes empty.
  text.resize(static_cast<std::size_t>(last.base() - text.begin()));
}

bool is_space(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

}  // namespace

// Both cuts work from the ends, so matching characters inside the text stay.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(LPCWSTR chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::TrimLeft() {
  trim_left(text_, is_space);
  return *this;
}

CString& CString::TrimLeft(wchar_t ch) {
  trim_left(text_, [ch](wchar_t c) { return c == ch; });
  return *this;
}

CString& CString::TrimLeft(LPCWSTR chars) {
  // An own copy, so the set holds even if chars points into text_; an empty or null set trims
  // nothing.
  const std::wstring set(view_of(chars));
  trim_left(text_, [&set](wchar_t c) { return is_in(c, set); });
  return *this;
}

CString& CString::TrimRight() {
  trim_right(text_, is_space);
  return *this;
}

CString& CString::TrimRight(wchar_t ch) {
  trim_right(text_, [ch](wchar_t c) { return c == ch; });
  return *this;
}

CString& CString::TrimRight(LPCWSTR chars) {
  const std::wstring set(view_of(chars));
  trim_right(text_, [&set](wchar_t c) { return is_in(c, set); });
  return *this;
}

CString CString::SpanIncluding(LPCWSTR chars) const {
  // No position means that the whole text consists of these characters; with an empty set the
  // result is empty.
  const std::size_t end = text_.view().find_first_not_of(view_of(chars));
  return Left(end == std::wstring::npos ? GetLength() : static_cast<int>(end));
}

CString CString::SpanExcluding(LPCWSTR chars) const {
  const std::wstring_view set = view_of(chars);
  // With an empty set nothing can end the span, so the whole text is returned.
  const std::size_t end = set.empty() ? std::wstring::npos : text_.view().find_first_of(set);
  return Left(end == std::wstring::npos ? GetLength() : static_cast<int>(end));
}

// Call with start at 0 and repeat until start is -1. With "a,b" and "," the first call returns "a"
// and sets start to 2, the second returns "b" and sets 4, and the third finds 4 past the end and
// sets -1. Runs of delimiters are skipped, so no empty token appears between them.
CString CString::Tokenize(LPCWSTR delimiters, int& start) const {
  const std::wstring_view set = view_of(delimiters);
  const int length = GetLength();
  if (start >= 0 && start < length) {
    // Without delimiters the rest of the text is one token, and start is not moved.
    if (set.empty()) return Mid(start);
    const std::size_t from = text_.view().find_first_not_of(set, static_cast<std::size_t>(start));
    if (from != std::wstring::npos) {
      std::size_t until = text_.view().find_first_of(set, from);
      if (until == std::wstring::npos) until = text_.size();
      start = static_cast<int>(until) + 1;
      return CString(text_.c_str() + from, static_cast<int>(until - from));
    }
  }
  start = -1;
  return CString();
}

LPWSTR CString::GetBuffer() { return text_.data(); }

LPWSTR CString::GetBuffer(int min_length) {
  // Only grows the text, never cuts it; the added room counts as text until the buffer is
  // released.
  if (min_length > GetLength()) text_.resize(static_cast<std::size_t>(min_length));
  return text_.data();
}

LPWSTR CString::GetBufferSetLength(int length) {
  text_.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text_.data();
}

void CString::ReleaseBuffer(int new_length) {
  if (new_length < 0) {
    // A negative length means that the text ends at the first null, so the writer must have
    // terminated it.
    new_length = static_cast<int>(std::wcslen(text_.c_str()));
  }
  ReleaseBufferSetLength(new_length);
}

void CString::ReleaseBufferSetLength(int new_length) {
  // Can shorten the text but not extend it beyond the size the buffer was given.
  text_.resize(static_cast<std::size_t>(std::clamp(new_length, 0, GetLength())));
}

CString operator+(const CString& a, const CString& b) {
  CString out(a);
  out += b;
  return out;
}

CString operator+(const CString& a, LPCWSTR b) {
  CString out(a);
  out += b;
  return out;
}

CString operator+(LPCWSTR a, const CString& b) {
  // A null a counts as empty, so the result equals b.
  CString out(a);
  out += b;
  return out;
}

CString operator+(const CString& a, wchar_t b) {
  CString out(a);
  out += b;
  return out;
}

CString operator+(wchar_t a, const CString& b) {
  CString out(a);
  out += b;
  return out;
}

bool operator==(const CString& a, const CString& b) { return view_of(a) == view_of(b); }
bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
bool operator!=(LPCWSTR a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return view_of(a) < view_of(b); }
bool operator<(const CString& a, LPCWSTR b) { return a.Compare(b) < 0; }
// The operands are swapped for Compare, so the test is reversed: a < b holds when b compares
// greater than a.
bool operator<(LPCWSTR a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return view_of(a) > view_of(b); }
bool operator>(const CString& a, LPCWSTR b) { return a.Compare(b) > 0; }
bool operator>(LPCWSTR a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return view_of(a) <= view_of(b); }
bool operator<=(const CString& a, LPCWSTR b) { return a.Compare(b) <= 0; }
bool operator<=(LPCWSTR a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CString& a, const CString& b) { return view_of(a) >= view_of(b); }
bool operator>=(const CString& a, LPCWSTR b) { return a.Compare(b) >= 0; }
bool operator>=(LPCWSTR a, const CString& b) { return b.Compare(a) <= 0; }
