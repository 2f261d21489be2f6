// system_variables.h - the editor's system variables: names, types,
// read-only flags and where each value lives.
#pragma once

#include <string>

#include "brimlo/resbuf.h"

namespace brimlo::editor {

class Session;

/// Fills value (a string is malloc'ed into it); false for an unknown name.
bool get_system_variable(Session& session, const std::wstring& name, resbuf& value);
/// false with the reason when the name is unknown or read-only, or the value
/// is of the wrong type or out of range.
bool set_system_variable(Session& session, const std::wstring& name, const resbuf& value, std::wstring& reason);

}  // namespace brimlo::editor
