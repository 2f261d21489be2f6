// parser.h - reading resource source text (the format is described at the
// top of res/stratmap.res) into a ResourceTable.
#pragma once

#include <string>
#include <string_view>

#include "resources/resource_table.h"

namespace brimlo::res {

/// Replaces the content of table by the resources of text. On failure the
/// table is left as it was and error says "line N: what is wrong".
[[nodiscard]] bool parse(std::string_view text, ResourceTable& table, std::string& error);

}  // namespace brimlo::res
