// block_parsers.h - the parsers of the four kinds of resource block. Each
// gets the block's opening line and reads the lines after it up to its END.
#pragma once

#include "resources/parse_context.h"
#include "resources/resource_table.h"

namespace brimlo::res {

[[nodiscard]] bool parse_string_table(ParseContext& context, const SourceLine& opener, ResourceTable& table);
[[nodiscard]] bool parse_dialog(ParseContext& context, const SourceLine& opener, ResourceTable& table);
[[nodiscard]] bool parse_menu(ParseContext& context, const SourceLine& opener, ResourceTable& table);
[[nodiscard]] bool parse_icon(ParseContext& context, const SourceLine& opener, ResourceTable& table);

/// The range of the number of a string, dialog, menu, icon or menu command.
inline constexpr long kMinId = 1;
inline constexpr long kMaxId = 65535;

}  // namespace brimlo::res
