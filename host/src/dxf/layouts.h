// layouts.h - the layout objects of model space and paper space: the text of
// a new one, and adding those a drawing lacks, so that every walk of the
// layouts finds model space.
#pragma once

#include <string_view>

#include "dxf/object_text.h"

namespace brimlo::dxf {

/// The pairs of a layout of the default drawing ("Model" or "Layout1"), named
/// `name` and linked to `block`; handle and owner are the default drawing's.
Pairs default_layout_pairs(std::wstring_view kind, std::wstring_view name, std::uint64_t block);

}  // namespace brimlo::dxf
