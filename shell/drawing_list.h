// drawing_list.h - the drawings of a batch: folders walked for .dxf files
// (with -r), each drawing once, and where each is saved with --output-dir.
#pragma once

#include <string>
#include <vector>

#include "shell/options.h"

namespace brimlo::shell {

struct Drawing {
  std::string path;     ///< as given, or as found walking a folder given
  std::string refusal;  ///< why it is not worked on ("" when it is)
};

/// The drawings of the command line in order: a folder is walked for .dxf
/// files (any case of the extension, in name order, the output folder left
/// out) with -r, and refused without; a drawing given twice is worked on
/// once. Each note says what was left out, for the error stream.
std::vector<Drawing> list_drawings(const Options& options, std::vector<std::string>& notes);

/// Where a drawing is saved with --output-dir: below the folder at its path
/// relative to the working folder, or at its absolute path without the
/// leading "/" when it lies outside the working folder.
std::string output_path(const std::string& output_dir, const std::string& drawing);

}  // namespace brimlo::shell
