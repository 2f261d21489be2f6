// number_text.h - whole numbers typed into a box, checked against a range.
#pragma once

#include <string>

namespace brimlo::uilib {

/// TRUE with the value when text is an optional sign and decimal digits.
bool parse_integer(const std::wstring& text, int& value);

/// Empty when text is a whole number from minimum to maximum; else why not.
std::wstring integer_problem(const std::wstring& text, int minimum, int maximum);

}  // namespace brimlo::uilib
