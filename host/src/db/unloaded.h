// unloaded.h - what a partial open left out: entities of model space and the
// layouts kept as the file's text, where they stood, and the names they use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "dxf/tag_view.h"

namespace brimlo::db {

class UnloadedEntities {
 public:
  /// The layer names (or wildcard patterns holding * or ?) whose entities load.
  std::vector<std::wstring> layers;

  /// Whether an entity on that layer loads: a name compares ignoring case.
  bool loads_layer(std::wstring_view layer) const;

  /// Keeps an entity's text (with its attributes or vertices) after `after`,
  /// the loaded entity it follows, or at the start of `sequence` (null: the
  /// ENTITIES section, else a block written in BLOCKS) when none does.
  void keep(const BmDbBlockTableRecord* sequence, const BmDbEntity* after, std::string_view text);
  /// Notes the handle and the names one object of the kept text uses.
  void note(const dxf::TagView& view);
  /// Sorts the handles; false when one is there twice.
  bool seal();

  /// Text to write after a loaded entity, or at the start of a sequence; null when none.
  const std::vector<std::string_view>* after(const BmDbEntity* entity) const;
  const std::vector<std::string_view>* leading(const BmDbBlockTableRecord* sequence) const;

  /// Handles of every kept object, sorted once sealed.
  const std::vector<std::uint64_t>& handles() const { return handles_; }
  bool holds(std::uint64_t handle) const;
  std::size_t entity_count() const { return entity_count_; }

  /// Folded names the kept entities use: layers, linetypes, text styles and
  /// blocks (inserted or drawn by dimensions).
  std::unordered_set<std::wstring> layer_names, linetype_names, style_names, block_names;
  /// Layer names as first written, in order, for layers the table may lack.
  std::vector<std::wstring> layer_spellings;

 private:
  static void append(std::vector<std::string_view>& texts, std::string_view text);

  std::unordered_map<const BmDbEntity*, std::vector<std::string_view>> after_;
  std::unordered_map<const BmDbBlockTableRecord*, std::vector<std::string_view>> leading_;
  std::vector<std::uint64_t> handles_;
  std::size_t entity_count_ = 0;
};

}  // namespace brimlo::db
