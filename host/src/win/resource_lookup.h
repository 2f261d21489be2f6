// resource_lookup.h - dialog templates, menus and icons of the resource
// libraries, looked up in the class library's search order (the current
// resource handle, then the extension libraries).
#pragma once

#include "brimlo/win_types.h"
#include "resources/resource_table.h"

namespace brimlo::win {

const res::DialogTemplate* find_dialog_template(unsigned id);
const res::Menu* find_menu(unsigned id, HINSTANCE instance = nullptr);
const res::Icon* find_icon(unsigned id, HINSTANCE instance = nullptr);

}  // namespace brimlo::win
