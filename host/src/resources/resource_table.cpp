// resource_table.cpp - storing and looking up the resources of one library.
#include "resources/resource_table.h"

#include <utility>

namespace brimlo::res {

namespace {

// Keeps each kind of resource in its own map and looks entries up by number, giving a pointer into
// the map or null. Adding other entries leaves such a pointer valid, since std::map does not move
// its nodes. Adding the same number assigns over the entry in place.
template <typename Map>
const typename Map::mapped_type* find_in(const Map& map, unsigned id) {
  auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

const ControlTemplate* DialogTemplate::find_control(int control_id) const {
  // The first match in order wins.
  for (const auto& control : controls) {
    if (control.id == control_id) return &control;
  }
  return nullptr;
}

void ResourceTable::add_string(unsigned id, std::wstring text) { strings_[id] = std::move(text); }
// std::move is only a cast, so the id is read as the key before the assignment moves the contents.
void ResourceTable::add_dialog(DialogTemplate dialog) { dialogs_[dialog.id] = std::move(dialog); }
void ResourceTable::add_menu(Menu menu) { menus_[menu.id] = std::move(menu); }
void ResourceTable::add_icon(Icon icon) { icons_[icon.id] = std::move(icon); }

const std::wstring* ResourceTable::find_string(unsigned id) const { return find_in(strings_, id); }
const DialogTemplate* ResourceTable::find_dialog(unsigned id) const { return find_in(dialogs_, id); }
const Menu* ResourceTable::find_menu(unsigned id) const { return find_in(menus_, id); }
const Icon* ResourceTable::find_icon(unsigned id) const { return find_in(icons_, id); }

}  // namespace brimlo::res
