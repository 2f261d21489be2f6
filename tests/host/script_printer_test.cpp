// The script printer: print form and princ form of every kind of value, and reals.
#include <gtest/gtest.h>

#include <limits>

#include "script/printer.h"
#include "support/text.h"

namespace {

using brimlo::script::format_real;
using brimlo::script::princ_form;
using brimlo::script::print_form;
using brimlo::script::Value;

// Compares the text of script values and reals with tables of expected results. print_form puts
// strings in quotes and escapes them, princ_form writes them bare, and both apply their rule
// inside nested lists as well. Other kinds of value read the same in either form.
TEST(ScriptPrinter, PrintsEveryKindInBothForms) {
  const Value list = Value::list({Value::integer(1), Value::integer(2), Value::string(L"a")});
  const struct {
    Value value;
    const wchar_t* print;
    const wchar_t* princ;
  } cases[] = {
      {Value(), L"nil", L"nil"},
      {Value::t(), L"T", L"T"},
      {Value::integer(-2147483647 - 1), L"-2147483648", L"-2147483648"},
      {Value::real(5.0), L"5.0", L"5.0"},
      {Value::string(L"plain"), L"\"plain\"", L"plain"},
      {Value::string(L"q\"b\\s\n\r\t\x1b\x01\x7f\u00e4"), L"\"q\\\"b\\\\s\\n\\r\\t\\e\\001\\177\u00e4\"",
       L"q\"b\\s\n\r\t\x1b\x01\x7f\u00e4"},
      {Value::symbol(L"layer"), L"LAYER", L"LAYER"},
      {list, L"(1 2 \"a\")", L"(1 2 a)"},
      {Value::list({list, Value(), Value::list({Value::real(0.5)})}), L"((1 2 \"a\") nil (0.5))",
       L"((1 2 a) nil (0.5))"},
  };
  // Newline, return, tab and escape have letters of their own; other control characters become
  // three octal digits, so \x7f is written \177. The ä stays as it is.
  for (const auto& c : cases) {
    EXPECT_EQ(print_form(c.value), c.print) << brimlo::text::narrow(c.print);
    EXPECT_EQ(princ_form(c.value), c.princ) << brimlo::text::narrow(c.print);
  }
}

// Rounding to six digits comes before the choice of notation: 999999.4 becomes 999999 and gets
// ".0", while 999999.6 rounds up to a million and moves to the exponent form. There the ".0" goes
// before the exponent, as in 1.0e+06. Infinity and NaN get no decimal point.
TEST(ScriptPrinter, WritesRealsWithSixSignificantDigitsAndADecimalPoint) {
  const struct {
    double number;
    const wchar_t* text;
  } cases[] = {
      {0.0, L"0.0"},
      {5.0, L"5.0"},
      {-2.5, L"-2.5"},
      {0.1, L"0.1"},
      {3.14159265, L"3.14159"},
      {2.0 / 3.0, L"0.666667"},
      {123456.7, L"123457.0"},
      {999999.4, L"999999.0"},
      {999999.6, L"1.0e+06"},
      {1234567.0, L"1.23457e+06"},
      {1e20, L"1.0e+20"},
      {-1e-300, L"-1.0e-300"},
      {0.0001, L"0.0001"},
      {0.00001234, L"1.234e-05"},
      {std::numeric_limits<double>::infinity(), L"inf"},
      {-std::numeric_limits<double>::infinity(), L"-inf"},
      {std::numeric_limits<double>::quiet_NaN(), L"nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_real(c.number), c.text) << c.number;
}

}  // namespace
