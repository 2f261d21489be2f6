// The value rules of DXF text, shared by the reader and the drawing view:
// blanks around a value (spaces, tabs, a CR) never change what it says.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "dxf/values.h"

namespace {

using namespace brimlo::dxf;

TEST(DxfValues, IntegersAndCodes) {
  const struct {
    const char* text;
    std::optional<long> value;
  } ints[] = {
      {"5", 5},   {"  5", 5}, {"\t5", 5}, {"5 \r", 5}, {"+5", 5},    {"-12", -12},
      {"5x", {}}, {"", {}},   {" ", {}},  {"5 5", {}}, {"0x10", {}}, {"99999999999999999999", {}},
  };
  for (const auto& c : ints) {
    SCOPED_TRACE(c.text);
    long v = -1;
    // A value counts only when all of it is a number: "5x" and "5 5" are refused rather than read
    // as 5, and twenty nines are refused because they overflow a long. What a refused text leaves
    // in v is not checked.
    EXPECT_EQ(parse_int(c.text, v), c.value.has_value());
    if (c.value) {
      EXPECT_EQ(v, *c.value);
    }
    // The fallback 7 is the value of no row, so a fallback cannot be mistaken for a number that
    // was read.
    EXPECT_EQ(int_or(c.text, 7), c.value.value_or(7));
  }
  const struct {
    const char* text;
    std::optional<int> code;
  } codes[] = {{"  0", 0},      {"999", 999}, {"\t10\r", 10}, {"-5", -5}, {"1071", 1071},
               {"1234567", {}}, {"7x", {}},   {"", {}},       {"-", {}}};
  for (const auto& c : codes) {
    SCOPED_TRACE(c.text);
    int code = -1;
    // Codes are stricter than integers: 1234567 would fit an int but has too many digits for a
    // code. A sign with no digit after it is refused as well.
    EXPECT_EQ(parse_code(c.text, code), c.code.has_value());
    if (c.code) {
      EXPECT_EQ(code, *c.code);
    }
  }
}

TEST(DxfValues, RealsAndHandles) {
  const struct {
    const char* text;
    std::optional<double> value;
  } reals[] = {{"1.5", 1.5}, {"\t-2.25", -2.25}, {"1e+20", 1e20}, {"+3", 3.0},
               {".5", 0.5},  {"7.", 7.0},        {" 0.1 ", 0.1},  {"12345678901234567890.5", 12345678901234567890.5},
               {"abc", {}},  {"", {}},           {"1.2.3", {}},   {"--1", {}}};
  for (const auto& c : reals) {
    SCOPED_TRACE(c.text);
    double v = 0;
    // The same whole-value rule holds for reals: "1.2.3" must fail, not give 1.2. A point may lack
    // digits on one side, so ".5" and "7." both pass.
    EXPECT_EQ(parse_real(c.text, v), c.value.has_value());
    if (c.value) {
      EXPECT_DOUBLE_EQ(v, *c.value);
    }
  }
  const struct {
    const char* text;
    std::optional<std::uint64_t> handle;
  } handles[] = {{"1F", 0x1F},    {"1f", 0x1F},
                 {" 1F\t", 0x1F}, {"FFFFFFFFFFFFFFFF", UINT64_MAX},
                 {"0", 0},        {"10000000000000000", {}},
                 {"-1", {}},      {"+1", {}},
                 {"1G", {}},      {"", {}},
                 {"1 F", {}}};
  for (const auto& c : handles) {
    SCOPED_TRACE(c.text);
    // No row expects 99, so a call that reports success without storing a handle is caught, also
    // in the row whose handle is 0.
    std::uint64_t h = 99;
    // Handles are unsigned hexadecimal of up to 64 bits. Sixteen F digits are the largest value; a
    // 1 followed by sixteen zeros needs one bit more and fails. Signs are refused, even a plus.
    EXPECT_EQ(parse_handle(c.text, h), c.handle.has_value());
    if (c.handle) {
      EXPECT_EQ(h, *c.handle);
    }
  }
  // Written handles have upper case digits and no padding, so one read from "1f" would be written
  // as "1F".
  EXPECT_EQ(format_handle(0x2c), "2C");
  EXPECT_EQ(format_handle(UINT64_MAX), "FFFFFFFFFFFFFFFF");
}

}  // namespace
