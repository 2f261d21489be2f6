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
  /// Notes the handle of one object of the kept text (0: it has none).
  void note_handle(std::uint64_t handle) {
    if (handle != 0) handles_.push_back(handle);
  }
  /// Notes a layer the kept text names, as the file spells it.
  void note_layer(std::string_view name);
  /// Notes a name of the kept text into one of the sets below.
  static void note_name(std::unordered_set<std::wstring>& names, std::string_view name);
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
