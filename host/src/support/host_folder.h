// host_folder.h - where the host's own files are: the folder of its library,
// beside which the default modules, the definition files and the web client
// lie, in the build tree and installed alike.
#pragma once

#include <string>

namespace brimlo::io {

/// The folder of the host's library (links followed); "" when unknown.
std::string host_folder();

}  // namespace brimlo::io
