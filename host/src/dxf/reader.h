// reader.h - reads DXF text into an empty store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brimlo/brim_status.h"
#include "support/file_text.h"
#include "db/format.h"

namespace brimlo::dxf {

using db::ReadResult;

/// Recognises files that are no ASCII DXF from their first bytes: binary
/// drawings by their release signature, binary DXF by its sentinel.
/// eOk when the text may be ASCII DXF.
Brim::ErrorStatus sniff(std::string_view head);

/// Which entities of model space and the layouts a partial read loads; the
/// others are kept as text. Block definitions always load in full, and so
/// does a drawing of a release before 2000, which reading upgrades.
struct EntityFilter {
  /// Layer names, or wildcard patterns when they hold * or ?; compared ignoring case.
  std::vector<std::wstring> layers;
  /// Re-reading an image of a partially read drawing: exactly the entities
  /// of these handles (sorted) stay unloaded, whatever their layer now.
  const std::vector<std::uint64_t>* unloaded = nullptr;
};

/// The release a DXF text's header names ("AC1009"); "" when it names none.
std::string release_of(std::string_view text);

/// Parses a whole file into an empty store; on failure the store must be
/// thrown away. With a filter the read is partial.
ReadResult parse(io::FileText text, db::Store& store, const EntityFilter* filter = nullptr);

}  // namespace brimlo::dxf
