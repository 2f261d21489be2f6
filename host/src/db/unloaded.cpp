// unloaded.cpp - the entities a partial open kept as text: where they go on
// writing, and the names the purge filter must keep for them.
#include "db/unloaded.h"

#include <algorithm>

#include "support/text.h"
#include "support/wildcard.h"

namespace brimlo::db {

// Keeps entities left as text, grouped under the loaded entity they follow or the sequence they
// start. loads_layer() decides by layer what loads; keep() files the text of the rest, with names
// and handles noted beside it. seal() has to run after the last handle is noted and before
// holds(), whose binary search needs them sorted.
bool UnloadedEntities::loads_layer(std::wstring_view layer) const {
  for (const std::wstring& wanted : layers) {
    bool pattern = wanted.find_first_of(L"*?") != std::wstring::npos;
    if (pattern ? text::wildcard_match(layer, wanted, true) : text::equal_ignoring_case(layer, wanted)) return true;
  }
  return false;
}

// Views at offsets 100-180 and 180-250 become one, 100-250. They must point into the same buffer,
// which has to outlive them.
void UnloadedEntities::append(std::vector<std::string_view>& texts, std::string_view text) {
  // Neighbours in the file become one span.
  if (!texts.empty() && texts.back().data() + texts.back().size() == text.data())
    texts.back() = std::string_view(texts.back().data(), texts.back().size() + text.size());
  else
    texts.push_back(text);
}

void UnloadedEntities::keep(const BmDbBlockTableRecord* sequence, const BmDbEntity* after, std::string_view text) {
  append(after ? after_[after] : leading_[sequence], text);
  // Counts calls, not spans, so joined neighbours still count separately.
  ++entity_count_;
}

void UnloadedEntities::note_name(std::unordered_set<std::wstring>& names, std::string_view name) {
  names.insert(text::folded(text::widen(name)));
}

void UnloadedEntities::note_layer(std::string_view name) {
  // Only the first spelling is listed: "Walls" then "WALLS" leaves just "Walls".
  if (layer_names.insert(text::folded(text::widen(name))).second) layer_spellings.push_back(text::widen(name));
}

bool UnloadedEntities::seal() {
  std::sort(handles_.begin(), handles_.end());
  // Sorting has put equal handles side by side, so one pass finds a duplicate.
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
