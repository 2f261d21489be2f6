// reader.h - reads DXF text into an empty store.
#pragma once

#include <string>

#include "brimlo/brim_status.h"

namespace brimlo::db {
class Store;
}

namespace brimlo::dxf {

struct ReadResult {
  Brim::ErrorStatus status = Brim::eOk;
  std::size_t line = 0;  ///< where the fault was found; 0 when it has no line
  std::string detail;
};

/// Recognises files that are no ASCII DXF from their first bytes: binary
/// drawings by their release signature, binary DXF by its sentinel.
/// eOk when the text may be ASCII DXF.
Brim::ErrorStatus sniff(std::string_view head);

/// Parses a whole file into an empty store; on failure the store must be
/// thrown away.
ReadResult parse(std::string bytes, db::Store& store);

}  // namespace brimlo::dxf
