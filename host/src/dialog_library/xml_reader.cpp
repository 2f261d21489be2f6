// xml_reader.cpp - a recursive-descent reader of one XML document. Only what
// the host's definition files need: no DTDs, no namespaces beyond the names.
#include "dialog_library/xml_reader.h"

#include <cwctype>

#include "support/text.h"

namespace brimlo::uilib {

const std::wstring* XmlElement::attribute(std::wstring_view attribute_name) const {
  for (const auto& [name, value] : attributes)
    if (name == attribute_name) return &value;
  return nullptr;
}

const XmlElement* XmlElement::child(std::wstring_view child_name) const {
  for (const auto& c : children)
    if (c->name == child_name) return c.get();
  return nullptr;
}

namespace {

constexpr int kMaxDepth = 64;

bool is_name_start(wchar_t c) { return std::iswalpha(c) || c == L'_' || c == L':' || c > 0x7F; }
bool is_name_char(wchar_t c) { return is_name_start(c) || std::iswdigit(c) || c == L'-' || c == L'.'; }
bool is_blank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

class Parser {
 public:
  explicit Parser(std::wstring text) : s_(std::move(text)) {}

  std::unique_ptr<XmlElement> document(std::string& error) {
    if (s_.starts_with(L"\uFEFF")) pos_ = 1;
    if (!misc()) return fail_result(error);
    if (!at(L"<")) {
      fail("the document has no root element");
      return fail_result(error);
    }
    auto root = std::make_unique<XmlElement>();
    if (!element(*root, 0) || !misc()) return fail_result(error);
    if (pos_ < s_.size()) {
      fail("text after the root element");
      return fail_result(error);
    }
    return root;
  }

 private:
  std::unique_ptr<XmlElement> fail_result(std::string& error) {
    error = "line " + std::to_string(line_) + ": " + error_;
    return nullptr;
  }
  bool fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
    return false;
  }
  bool at(std::wstring_view w) const { return std::wstring_view(s_).substr(pos_).starts_with(w); }
  void advance(std::size_t n) {
    for (std::size_t i = 0; i < n && pos_ < s_.size(); ++i)
      if (s_[pos_++] == L'\n') ++line_;
  }
  void skip_blanks() {
    while (pos_ < s_.size() && is_blank(s_[pos_])) advance(1);
  }
  bool skip_past(std::wstring_view end, const char* what) {
    std::size_t found = s_.find(end, pos_);
    if (found == std::wstring::npos) return fail(std::string("unterminated ") + what);
    advance(found + end.size() - pos_);
    return true;
  }

  // Blanks, comments and processing instructions (the declaration among them).
  bool misc() {
    for (;;) {
      skip_blanks();
      if (at(L"<!--")) {
        if (!skip_past(L"-->", "comment")) return false;
      } else if (at(L"<?")) {
        if (!skip_past(L"?>", "processing instruction")) return false;
      } else if (at(L"<!")) {
        return fail("document type declarations are not supported");
      } else {
        return true;
      }
    }
  }

  bool name(std::wstring& out) {
    if (pos_ >= s_.size() || !is_name_start(s_[pos_])) return fail("a name was expected");
    std::size_t start = pos_;
    while (pos_ < s_.size() && is_name_char(s_[pos_])) ++pos_;
    out = s_.substr(start, pos_ - start);
    return true;
  }

  bool reference(std::wstring& out) {
    std::size_t end = s_.find(L';', pos_);
    if (end == std::wstring::npos || end - pos_ > 12) return fail("a '&' that starts no reference");
    std::wstring ref = s_.substr(pos_ + 1, end - pos_ - 1);
    static const std::pair<const wchar_t*, wchar_t> named[] = {
        {L"lt", L'<'}, {L"gt", L'>'}, {L"amp", L'&'}, {L"quot", L'"'}, {L"apos", L'\''}};
    for (const auto& [n, c] : named)
      if (ref == n) {
        out += c;
        advance(end + 1 - pos_);
        return true;
      }
    if (ref.size() > 1 && ref[0] == L'#') {
      bool hex = ref[1] == L'x';
      std::wstring digits = ref.substr(hex ? 2 : 1);
      unsigned long code = 0;
      if (digits.empty()) return fail("an empty character reference");
      for (wchar_t d : digits) {
        int v = std::iswdigit(d) ? d - L'0' : (hex && std::iswxdigit(d)) ? (std::towlower(d) - L'a' + 10) : -1;
        if (v < 0) return fail("a bad character reference");
        code = code * (hex ? 16 : 10) + v;
        if (code > 0x10FFFF) return fail("a character reference out of range");
      }
      if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return fail("a character reference out of range");
      out += static_cast<wchar_t>(code);
      advance(end + 1 - pos_);
      return true;
    }
    return fail("an unknown entity '&" + text::narrow(ref) + ";'");
  }

  bool attribute_value(std::wstring& out) {
    if (pos_ >= s_.size() || (s_[pos_] != L'"' && s_[pos_] != L'\''))
      return fail("a quoted attribute value was expected");
    wchar_t quote = s_[pos_];
    advance(1);
    for (;;) {
      if (pos_ >= s_.size()) return fail("unterminated attribute value");
      wchar_t c = s_[pos_];
      if (c == quote) {
        advance(1);
        return true;
      }
      if (c == L'<') return fail("'<' inside an attribute value");
      if (c == L'&') {
        if (!reference(out)) return false;
        continue;
      }
      out += is_blank(c) ? L' ' : c;
      advance(1);
    }
  }

  bool element(XmlElement& e, int depth) {
    if (depth > kMaxDepth) return fail("elements nested too deeply");
    e.line = line_;
    advance(1);  // '<'
    if (!name(e.name)) return false;
    for (;;) {
      std::size_t before = pos_;
      skip_blanks();
      if (at(L"/>")) {
        advance(2);
        return true;
      }
      if (at(L">")) {
        advance(1);
        break;
      }
      if (pos_ == before) return fail("a blank was expected between attributes");
      std::wstring attr, value;
      if (!name(attr)) return false;
      skip_blanks();
      if (!at(L"=")) return fail("'=' was expected after attribute " + text::narrow(attr));
      advance(1);
      skip_blanks();
      if (!attribute_value(value)) return false;
      if (e.attribute(attr)) return fail("attribute " + text::narrow(attr) + " is given twice");
      e.attributes.emplace_back(std::move(attr), std::move(value));
    }
    return content(e, depth);
  }

  bool content(XmlElement& e, int depth) {
    for (;;) {
      if (pos_ >= s_.size()) return fail("element " + text::narrow(e.name) + " is not closed");
      if (at(L"</")) {
        advance(2);
        std::wstring closing;
        if (!name(closing)) return false;
        if (closing != e.name) return fail("</" + text::narrow(closing) + "> closes <" + text::narrow(e.name) + ">");
        skip_blanks();
        if (!at(L">")) return fail("'>' was expected");
        advance(1);
        return true;
      }
      if (at(L"<!--")) {
        if (!skip_past(L"-->", "comment")) return false;
      } else if (at(L"<![CDATA[")) {
        advance(9);
        std::size_t end = s_.find(L"]]>", pos_);
        if (end == std::wstring::npos) return fail("unterminated CDATA section");
        e.text += s_.substr(pos_, end - pos_);
        advance(end + 3 - pos_);
      } else if (at(L"<?")) {
        if (!skip_past(L"?>", "processing instruction")) return false;
      } else if (at(L"<")) {
        auto child = std::make_unique<XmlElement>();
        if (!element(*child, depth + 1)) return false;
        e.children.push_back(std::move(child));
      } else if (s_[pos_] == L'&') {
        if (!reference(e.text)) return false;
      } else {
        e.text += s_[pos_];
        advance(1);
      }
    }
  }

  std::wstring s_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::string error_;
};

}  // namespace

std::unique_ptr<XmlElement> parse_xml(std::string_view utf8, std::string& error) {
  return Parser(text::widen(utf8)).document(error);
}

}  // namespace brimlo::uilib
