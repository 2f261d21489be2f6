// png_data_url.h - an RGBA picture as a PNG "data:" URL, for list icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brimlo::web {

/// Width x height RGBA pixels (row by row) as "data:image/png;base64,...";
/// empty when the sizes do not match the pixels.
std::string png_data_url(int width, int height, const std::vector<std::uint8_t>& rgba);

std::string base64(const std::string& bytes);

}  // namespace brimlo::web
