// unloaded.cpp - the entities a partial open kept as text: where they go on
// writing, and the names the purge filter must keep for them.
#include "db/unloaded.h"

#include <algorithm>

#include "dxf/names.h"
#include "support/text.h"
#include "support/wildcard.h"

namespace brimlo::db {

namespace names = dxf::names;

bool UnloadedEntities::loads_layer(std::wstring_view layer) const {
  for (const std::wstring& wanted : layers) {
    bool pattern = wanted.find_first_of(L"*?") != std::wstring::npos;
    if (pattern ? text::wildcard_match(layer, wanted, true) : text::equal_ignoring_case(layer, wanted)) return true;
  }
  return false;
}

void UnloadedEntities::append(std::vector<std::string_view>& texts, std::string_view text) {
  // Neighbours in the file become one span.
  if (!texts.empty() && texts.back().data() + texts.back().size() == text.data())
    texts.back() = std::string_view(texts.back().data(), texts.back().size() + text.size());
  else
    texts.push_back(text);
}

void UnloadedEntities::keep(const BmDbBlockTableRecord* sequence, const BmDbEntity* after, std::string_view text) {
  append(after ? after_[after] : leading_[sequence], text);
  ++entity_count_;
}

void UnloadedEntities::note(const dxf::TagView& view) {
  if (view.handle() != 0) handles_.push_back(view.handle());
  auto add = [](std::unordered_set<std::wstring>& set, std::string_view value) {
    return set.insert(text::folded(text::widen(value))).second;
  };
  // An entity naming no layer lies on layer 0.
  const dxf::RawTag* layer = view.common(8);
  std::string_view layer_name = layer ? layer->value : "0";
  if (add(layer_names, layer_name)) layer_spellings.push_back(text::widen(layer_name));
  if (const dxf::RawTag* linetype = view.common(6)) add(linetype_names, linetype->value);
  std::string_view type = view.type();
  bool names_style = type == "TEXT" || type == "MTEXT" || type == "ATTRIB" || type == "ATTDEF" || type == "SHAPE";
  bool names_block = type == "INSERT" || type == "DIMENSION";
  if (!names_style && !names_block) return;
  bool saw_block = false;
  view.each([&](std::string_view subclass, const dxf::RawTag& t) {
    if (names_style && t.code == 7) {
      add(style_names, t.value);
    } else if (names_block && t.code == 2 && !saw_block && subclass != names::kSubclassEntity) {
      saw_block = true;
      add(block_names, t.value);
    }
    return true;
  });
}

bool UnloadedEntities::seal() {
  std::sort(handles_.begin(), handles_.end());
  return std::adjacent_find(handles_.begin(), handles_.end()) == handles_.end();
}

bool UnloadedEntities::holds(std::uint64_t handle) const {
  return std::binary_search(handles_.begin(), handles_.end(), handle);
}

const std::vector<std::string_view>* UnloadedEntities::after(const BmDbEntity* entity) const {
  if (after_.empty()) return nullptr;
  auto it = after_.find(entity);
  return it == after_.end() ? nullptr : &it->second;
}

const std::vector<std::string_view>* UnloadedEntities::leading(const BmDbBlockTableRecord* sequence) const {
  auto it = leading_.find(sequence);
  return it == leading_.end() ? nullptr : &it->second;
}

}  // namespace brimlo::db
