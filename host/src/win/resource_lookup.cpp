// resource_lookup.cpp - resources by number in the resource search order.
#include "win/resource_lookup.h"

#include "afx/extension_chain.h"
#include "modules/instance.h"

namespace brimlo::win {

namespace {

// Runs one lookup over a list of resource libraries and returns the first match, or null when none
// has it. The three finders differ only in the table lookup they pass in; handles without a loaded
// library or resources are passed over.
template <class Find>
auto search(HINSTANCE instance, Find find) -> decltype(find(std::declval<const res::ResourceTable&>())) {
  // A given instance is searched alone, with no fallback to the others; null means the full search
  // order.
  std::vector<HINSTANCE> order = instance ? std::vector<HINSTANCE>{instance} : afx::resource_search_order();
  for (HINSTANCE handle : order) {
    const mod::Instance* library = mod::from_handle(handle);
    if (library && library->resources)
      if (auto* found = find(*library->resources)) return found;
  }
  return nullptr;
}

}  // namespace

const res::DialogTemplate* find_dialog_template(unsigned id) {
  return search(nullptr, [id](const res::ResourceTable& t) { return t.find_dialog(id); });
}

const res::Menu* find_menu(unsigned id, HINSTANCE instance) {
  return search(instance, [id](const res::ResourceTable& t) { return t.find_menu(id); });
}

const res::Icon* find_icon(unsigned id, HINSTANCE instance) {
  return search(instance, [id](const res::ResourceTable& t) { return t.find_icon(id); });
}

}  // namespace brimlo::win
