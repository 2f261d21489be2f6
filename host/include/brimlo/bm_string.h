// bm_string.h - the host's wide string, used where the host hands out text.
#pragma once

#include <string>

// Owns a copy of wide text and turns a null pointer into empty text on construction and
// assignment, so both pointer accessors return a terminated string that stays valid until the
// object is changed or destroyed.
class BmString {
 public:
  BmString() = default;
  BmString(const wchar_t* text) : text_(text ? text : L"") {}
  BmString(std::wstring text) : text_(std::move(text)) {}

  const wchar_t* kwszPtr() const { return text_.c_str(); }
  const wchar_t* constPtr() const { return text_.c_str(); }
  bool isEmpty() const { return text_.empty(); }
  std::size_t length() const { return text_.size(); }
  const std::wstring& str() const { return text_; }
  BmString& operator=(const wchar_t* text) { text_ = text ? text : L""; return *this; }
  friend bool operator==(const BmString& a, const BmString& b) { return a.text_ == b.text_; }

 private:
  std::wstring text_;
};
