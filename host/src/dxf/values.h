// values.h - the rules for the values of DXF text, in one place: group codes,
// integers, reals and handles. Every reader of tags (the DXF reader, the
// drawing view, the legacy upgrade) parses values with these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brimlo::dxf {

/// A value without the blanks (spaces, tabs) around it and a trailing CR.
std::string_view trimmed(std::string_view value);

/// A group-code line: an optional sign and up to six digits between blanks.
bool parse_code(std::string_view line, int& code);
/// A whole number between blanks, with an optional sign.
bool parse_int(std::string_view value, long& out);
/// A real number between blanks ("12.5", "-1e+20", "+3").
bool parse_real(std::string_view value, double& out);
/// A handle: one to sixteen hex digits between blanks.
bool parse_handle(std::string_view value, std::uint64_t& handle);
/// The integer of a value, or the fallback when it is none.
long int_or(std::string_view value, long fallback);

/// A handle as files write it: upper-case hex without leading zeros.
std::string format_handle(std::uint64_t handle);

}  // namespace brimlo::dxf
