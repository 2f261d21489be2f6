// color_items.h - the entries of a colour box: BYLAYER, BYBLOCK, the seven
// standard colours, the recently used colours, and how an entry is stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brimlo/bm_cm_color.h"

namespace brimlo::uilib {

/// Item data of a colour entry: the method in bits 24..31, the index or the
/// RGB value below. Book names do not travel.
std::uintptr_t pack_color(const BmCmColor& color);
BmCmColor unpack_color(std::uintptr_t data);
/// Item data of the entry that opens the colour dialog.
inline constexpr std::uintptr_t kChooseColorData = 0xFFFFFFFFu;
inline constexpr const wchar_t* kChooseColorText = L"Select Colour...";

/// The text of a colour entry: "ByLayer", "ByBlock", "Red" .. "White",
/// "Colour 8", "RGB 10,20,30".
std::wstring color_item_text(const BmCmColor& color);

/// Index colours 1 to 7 in order.
std::vector<BmCmColor> standard_colors();
bool is_standard_color(const BmCmColor& color);

/// The host's recently used colours, newest first, shared by every colour
/// box; standard colours and BYLAYER/BYBLOCK are never among them.
inline constexpr std::size_t kMaxRecentColors = 8;
const std::vector<BmCmColor>& recent_colors();
/// Puts a colour first (moving it when already there); no effect for a
/// standard colour, BYLAYER or BYBLOCK.
void note_recent_color(const BmCmColor& color);
void clear_recent_colors();

}  // namespace brimlo::uilib
