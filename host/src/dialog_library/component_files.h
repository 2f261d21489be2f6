// component_files.h - the host's shipped definition files, named as
// components ("/BmTaskDialogs;component/TaskDialogs.xaml") and kept in the
// folder of the host library.
#pragma once

#include <memory>
#include <string>

#include "dialog_library/xml_reader.h"

namespace brimlo::uilib {

/// The file a component name stands for: "/<library>;component/<path>" (the
/// word "component" in any case) is <path> in the host library's folder.
/// Empty for a name of another form or a path that leaves that folder.
std::string component_file(const std::wstring& name);

/// Reads and parses a component's XML. Null with the reason when the name is
/// not a component, the file cannot be read or is not well-formed.
std::shared_ptr<const XmlElement> load_component(const std::wstring& name, std::string& error);

}  // namespace brimlo::uilib
