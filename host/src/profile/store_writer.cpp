// store_writer.cpp - writes the text of a profile store file.
#include <charconv>

#include "profile/store_format.h"
#include "profile/value_data.h"
#include "support/text.h"

namespace brimlo::profile {

namespace {

// The counterpart of LineReader::quoted: each escape written here is one it reads back. Line
// breaks must be escaped, because the reader splits the file into lines before it looks at quotes.
void quote(std::string& out, std::wstring_view s) {
  out += '"';
  for (wchar_t c : s) {
    auto cp = static_cast<std::uint32_t>(c);
    switch (c) {
      case L'\\':
        out += "\\\\";
        break;
      case L'"':
        out += "\\\"";
        break;
      case L'\n':
        out += "\\n";
        break;
      case L'\r':
        out += "\\r";
        break;
      case L'\t':
        out += "\\t";
        break;
      default:
        // Other controls would be invisible or break the line.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
          char buf[16];
          auto end = std::to_chars(buf, buf + sizeof buf, cp, 16).ptr;
          out += "\\u{" + std::string(buf, end) + "}";
        } else {
          out += text::narrow(std::wstring_view(&c, 1));
        }
    }
  }
  out += '"';
}

// High digit first, as parse_hex reads it: the byte 0x0A becomes 0a.
void hex(std::string& out, const std::vector<BYTE>& data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += kHex;
  for (BYTE b : data) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
}

// Uses the short form when it stands for exactly these bytes, and otherwise falls through to hex.
// A dword of 00 04 00 00 is written as 1024, while one of three bytes goes out as hex:.
void format_data(std::string& out, const Value& v) {
  if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
    if (auto s = exact_string(v.data)) return quote(out, *s);
  } else if (v.type == REG_MULTI_SZ) {
    if (auto list = exact_string_list(v.data)) {
      out += '[';
      for (std::size_t i = 0; i < list->size(); ++i) {
        if (i) out += ", ";
        quote(out, (*list)[i]);
      }
      out += ']';
      return;
    }
  } else if ((v.type == REG_DWORD && v.data.size() == 4) || (v.type == REG_QWORD && v.data.size() == 8)) {
    out += std::to_string(number_of(v.data));
    return;
  }
  hex(out, v.data);
}

// Writes a key's line, then its values, then its subkeys. The reader gives values to the last key
// line, so a subkey's line must not come before the values of its parent.
void format_key(std::string& out, const Key& key, const std::wstring& path) {
  // Keys that only lead to others are implied by those.
  bool implied = key.values.empty() && (!key.subkeys.empty() || path.empty());
  // An empty key without subkeys still gets a line, as nothing else in the file would show that it
  // exists.
  if (!implied) {
    out += "\nkey ";
    quote(out, path);
    out += '\n';
  }
  for (const Value& v : key.values) {
    out += "  value ";
    quote(out, v.name);
    out += ' ';
    std::string_view name;
    for (const auto& t : kTypeNames)
      if (t.type == v.type) name = t.name;
    if (name.empty())
      out += std::string(kOtherType) + std::to_string(v.type);
    else
      out += name;
    out += ' ';
    format_data(out, v);
    out += '\n';
  }
  // The root has an empty path, so its subkeys take their bare names; joining would put a
  // backslash in front.
  for (const Key& sub : key.subkeys) format_key(out, sub, path.empty() ? sub.name : path + L"\\" + sub.name);
}

}  // namespace

std::string format_store(const Key& root) {
  std::string out(kHeader);
  // The header has to be the first line, as parse_store checks it there. The note after it starts
  // with #, so it is skipped when read.
  out += "\n# Keys with their values. Strings take \\\\ \\\" \\n \\r \\t \\u{hex} escapes; hex: holds raw bytes.\n";
  format_key(out, root, L"");
  return out;
}

}  // namespace brimlo::profile
