// value_data.h - the bytes of string, string-list and number values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brimlo/win_types.h"

namespace brimlo::profile {

/// The characters and a terminator, sizeof(wchar_t) bytes each.
std::vector<BYTE> string_data(std::wstring_view s);
/// The string whose string_data are exactly these bytes; none when the bytes
/// are not one terminated string of valid characters.
std::optional<std::wstring> exact_string(const std::vector<BYTE>& data);
/// The characters before the first terminator (or the end), for reading
/// strings that were set without care.
std::wstring leading_string(const std::vector<BYTE>& data);

/// Each string with its terminator, then one more terminator.
std::vector<BYTE> string_list_data(const std::vector<std::wstring>& list);
std::optional<std::vector<std::wstring>> exact_string_list(const std::vector<BYTE>& data);

/// Little-endian, width bytes.
std::vector<BYTE> number_data(std::uint64_t n, std::size_t width);
std::uint64_t number_of(const std::vector<BYTE>& data);

/// True for the characters a stored string may hold: not a terminator, not a
/// surrogate, within Unicode.
bool valid_character(wchar_t c);

/// %NAME% replaced by the environment variable; unknown names stay as written.
std::wstring expand_environment(std::wstring_view s);

}  // namespace brimlo::profile
