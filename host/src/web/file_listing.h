// file_listing.h - what the page's file dialog shows of a folder: its
// sub-folders and the files with the dialog's extensions.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brimlo::web {

struct FolderListing {
  std::string folder;                 ///< absolute, normalised
  std::optional<std::string> parent;  ///< none at the root
  std::vector<std::string> folders;   ///< names, sorted; hidden ones left out
  std::vector<std::string> files;     ///< names with one of the extensions (case ignored), sorted
};

/// Lists an absolute folder; false with the reason when it is no readable folder.
bool list_folder(const std::string& folder, const std::vector<std::string>& extensions, FolderListing& listing,
                 std::string& error);

/// "dwg;dws;dwt" (with or without dots, "*." too) as lower-case extensions,
/// in their order; a filter that names a kind of drawing (dwg, dwt, dws)
/// also gets dxf, last, since the drawings here are DXF files.
std::vector<std::string> split_extensions(const std::string& list);

}  // namespace brimlo::web
