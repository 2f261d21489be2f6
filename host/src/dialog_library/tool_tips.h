// tool_tips.h - tool tips and context help of dialog controls, read from the
// host's tool-tip definitions.
#pragma once

#include <string>

namespace brimlo::uilib {

struct ToolTip {
  std::wstring title;
  std::wstring description;
};

/// The tool tip of key (a context-help prefix and a control id) in a
/// component file; false when the file cannot be read or lacks the key.
bool find_tool_tip(const std::wstring& file, const std::wstring& key, ToolTip& tip);

}  // namespace brimlo::uilib
