// store_format.h - the text of a profile store file.
//
//   brimlo-profile-store 1
//   key "Software\\Brimlo"
//     value "" sz "text with \"quotes\"\n"
//     value "Size" dword 1024
//     value "Paths" multi_sz ["a", "b"]
//     value "Raw" binary hex:00ff
//
// UTF-8, one key or value a line; a key's values follow its line. Keys that
// hold no values but have subkeys need no line of their own. Strings are
// quoted, with \\ \" \n \r \t and \u{hex} escapes. Bytes that are not what
// their type's short form stands for (a string without its terminator, a
// five-byte dword, ...) are written as hex:, so every value reads back exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "brimlo/bm_registry.h"
#include "profile/key_tree.h"

namespace brimlo::profile {

inline constexpr std::string_view kHeader = "brimlo-profile-store 1";

/// The words of the known value types; others are written type:<number>.
struct TypeName {
  DWORD type;
  std::string_view name;
};
inline constexpr TypeName kTypeNames[] = {
    {REG_NONE, "none"},     {REG_SZ, "sz"},       {REG_EXPAND_SZ, "expand_sz"},
    {REG_BINARY, "binary"}, {REG_DWORD, "dword"}, {REG_MULTI_SZ, "multi_sz"},
    {REG_QWORD, "qword"},
};
inline constexpr std::string_view kOtherType = "type:";
inline constexpr std::string_view kHex = "hex:";

std::string format_store(const Key& root);

/// Reads a whole file into root (which must be empty), giving new keys serials
/// from next_serial; on a fault, the line and what is wrong with it.
std::optional<std::string> parse_store(std::string_view text, Key& root, std::uint64_t& next_serial);

}  // namespace brimlo::profile
