// printer.h - the script printer: values as the command line shows them.
#pragma once

#include <string>

#include "script/value.h"

namespace brimlo::script {

/// The form that reads back: strings quoted with their escapes, lists in parentheses.
std::wstring print_form(const Value& value);
/// The form princ writes: strings as they are, also inside lists.
std::wstring princ_form(const Value& value);
/// A real as %.6g would write it (up to 6 significant digits, trailing zeros
/// dropped; fixed notation when the rounded decimal exponent is from -4 to 5,
/// else d.ddddde+XX), with ".0" added to a mantissa without a decimal point:
/// 5.0, 3.14159, 0.0001, 123457.0, 1.0e+06, 1.0e+20, 1.23457e-05. inf, -inf, nan as such.
std::wstring format_real(double number);

}  // namespace brimlo::script
