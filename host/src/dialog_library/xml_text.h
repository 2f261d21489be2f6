// xml_text.h - small helpers for values read from the definition files.
#pragma once

#include <string>

namespace brimlo::uilib {

/// Runs of blanks (line breaks of the file among them) become one space;
/// none at either end.
std::wstring collapsed(const std::wstring& text);

/// A decimal id 1..65535.
bool parse_id(const std::wstring& text, int& id);

}  // namespace brimlo::uilib
