// file_io.h - reading a whole file and replacing a file atomically.
#pragma once

#include <functional>
#include <string>

#include "brimlo/brim_status.h"
#include "dxf/tag_writer.h"

namespace brimlo::io {

/// eFileNotFound, eFileAccessErr (unreadable, or a folder) or eOk.
Brim::ErrorStatus read_whole_file(const std::string& path, std::string& bytes);

/// Writes through a temporary file in the same folder, flushed to disk and
/// renamed over the path; on any failure the temporary file is removed and an
/// existing file at the path is left as it was.
Brim::ErrorStatus write_atomically(const std::string& path, const std::function<void(dxf::ByteSink&)>& produce);

}  // namespace brimlo::io
