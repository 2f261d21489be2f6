// xml_reader.h - a small XML reader for the host's XAML definition files:
// elements, attributes, text, comments, character references, CDATA.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimlo::uilib {

struct XmlElement {
  std::wstring name;  ///< as written, with its prefix ("x:String")
  std::vector<std::pair<std::wstring, std::wstring>> attributes;
  std::wstring text;  ///< the character data directly inside, concatenated
  std::vector<std::unique_ptr<XmlElement>> children;
  int line = 0;

  /// The value of an attribute by its full name, null when absent.
  const std::wstring* attribute(std::wstring_view attribute_name) const;
  /// The first child of that name, null when there is none.
  const XmlElement* child(std::wstring_view child_name) const;
};

/// Parses a whole document (UTF-8). Null with "line N: reason" on error.
std::unique_ptr<XmlElement> parse_xml(std::string_view utf8, std::string& error);

}  // namespace brimlo::uilib
