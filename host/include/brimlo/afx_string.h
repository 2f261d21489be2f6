// afx_string.h - CString: the class library's wide string with value semantics.
#pragma once

#include <cstdarg>
#include <string>
#include <type_traits>

#include "brimlo/afx_wide_text.h"
#include "brimlo/win_types.h"

class CString;

namespace brimlo::afx {

/// What Format hands on through the C argument list: a CString as its
/// characters (as the desktop layout allows), anything else as it is.
inline LPCWSTR format_arg(const CString& text);
template <class T>
const T& format_arg(const T& value) {
  static_assert(std::is_trivially_copyable_v<T>, "Format takes numbers, characters and pointers");
  return value;
}

}  // namespace brimlo::afx

/// Indexes and counts are int. Arguments out of range are clamped as the
/// class library clamps them; nothing throws except on allocation failure.
/// GetAt/SetAt with an index outside the string assert.
class CString {
 public:
  CString() = default;
  CString(LPCWSTR text);  ///< null is the empty string
  CString(LPCWSTR text, int length);
  explicit CString(wchar_t ch, int repeat = 1);
  CString(const CString&) = default;
  CString(CString&& other) noexcept;
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&& other) noexcept;
  CString& operator=(LPCWSTR text);
  CString& operator=(wchar_t ch);

  operator LPCWSTR() const { return text_.c_str(); }
  LPCWSTR GetString() const { return text_.c_str(); }
  int GetLength() const { return static_cast<int>(text_.size()); }
  BOOL IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  wchar_t GetAt(int index) const;
  void SetAt(int index, wchar_t ch);
  wchar_t operator[](int index) const { return GetAt(index); }

  CString& operator+=(const CString& text);
  CString& operator+=(LPCWSTR text);
  CString& operator+=(wchar_t ch);

  /// Sign of an ordinal comparison: < 0, 0 or > 0.
  int Compare(LPCWSTR text) const;
  /// Ordinal comparison of case-folded characters (ASCII letters folded to
  /// lower case, as the class library does; other letters by the host's fold).
  int CompareNoCase(LPCWSTR text) const;
  /// Comparison by the collation of the current C locale (wcscoll).
  int Collate(LPCWSTR text) const;
  int CollateNoCase(LPCWSTR text) const;

  /// Case mapping of the current C locale (towlower/towupper).
  CString& MakeLower();
  CString& MakeUpper();
  CString& MakeReverse();

  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  /// Index of the first match at or after start; -1 when there is none.
  int Find(wchar_t ch, int start = 0) const;
  int Find(LPCWSTR sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  int FindOneOf(LPCWSTR chars) const;

  /// Each returns how many characters or substrings it replaced or removed.
  int Replace(wchar_t old_ch, wchar_t new_ch);
  int Replace(LPCWSTR old_text, LPCWSTR new_text);
  int Remove(wchar_t ch);
  /// Insert and Delete return the new length.
  int Insert(int index, wchar_t ch);
  int Insert(int index, LPCWSTR text);
  int Delete(int index, int count = 1);

  /// Without an argument these trim white space (iswspace).
  CString& Trim();
  CString& Trim(wchar_t ch);
  CString& Trim(LPCWSTR chars);
  CString& TrimLeft();
  CString& TrimLeft(wchar_t ch);
  CString& TrimLeft(LPCWSTR chars);
  CString& TrimRight();
  CString& TrimRight(wchar_t ch);
  CString& TrimRight(LPCWSTR chars);

  /// The leading characters that are (are not) in chars.
  CString SpanIncluding(LPCWSTR chars) const;
  CString SpanExcluding(LPCWSTR chars) const;
  /// The next token at or after start, skipping leading delimiters; start
  /// moves past it and becomes -1 (with an empty result) when none is left.
  /// With no delimiters the rest of the string is returned and start is kept,
  /// as in the class library.
  CString Tokenize(LPCWSTR delimiters, int& start) const;

  /// printf with the desktop convention: %s takes a wide string (a CString
  /// argument is passed as its characters), %hs a narrow one.
  template <class... Args>
  void Format(LPCWSTR format, const Args&... args) {
    FormatArgs(false, format, brimlo::afx::format_arg(args)...);
  }
  /// Format with a format string from the string table (see LoadString).
  template <class... Args>
  void Format(UINT format_id, const Args&... args) {
    CString format;
    format.LoadString(format_id);
    Format(format.GetString(), args...);
  }
  template <class... Args>
  void AppendFormat(LPCWSTR format, const Args&... args) {
    FormatArgs(true, format, brimlo::afx::format_arg(args)...);
  }
  void FormatV(LPCWSTR format, va_list args);
  void AppendFormatV(LPCWSTR format, va_list args);

  /// Loads string-table entry id from the current resource handle, then from
  /// each extension library in the order they were created. FALSE when no
  /// library has it; the string is then unchanged.
  BOOL LoadString(UINT id);

  /// A writable buffer of at least min_length characters and a terminator,
  /// holding the current text. Until ReleaseBuffer the length is the buffer's.
  LPWSTR GetBuffer();
  LPWSTR GetBuffer(int min_length);
  LPWSTR GetBufferSetLength(int length);
  /// Ends writing: the text is the buffer up to its first NUL (-1) or its
  /// first new_length characters (clamped to the buffer).
  void ReleaseBuffer(int new_length = -1);
  void ReleaseBufferSetLength(int new_length);

 private:
  void FormatArgs(bool append, LPCWSTR format, ...);

  brimlo::afx::WideText text_;
};

inline LPCWSTR brimlo::afx::format_arg(const CString& text) { return text.GetString(); }

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCWSTR b);
CString operator+(LPCWSTR a, const CString& b);
CString operator+(const CString& a, wchar_t b);
CString operator+(wchar_t a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCWSTR b);
bool operator==(LPCWSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCWSTR b);
bool operator!=(LPCWSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCWSTR b);
bool operator<(LPCWSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, LPCWSTR b);
bool operator>(LPCWSTR a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, LPCWSTR b);
bool operator<=(LPCWSTR a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, LPCWSTR b);
bool operator>=(LPCWSTR a, const CString& b);
