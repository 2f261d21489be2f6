// tool_tips.cpp - <ToolTip> elements of a definition file.
#include "dialog_library/tool_tips.h"

#include "dialog_library/component_files.h"
#include "dialog_library/xml_text.h"

namespace brimlo::uilib {

bool find_tool_tip(const std::wstring& file, const std::wstring& key, ToolTip& tip) {
  std::string error;
  std::shared_ptr<const XmlElement> root = load_component(file, error);
  if (!root || root->name != L"DialogToolTips") return false;
  for (const auto& e : root->children) {
    const std::wstring* k = e->attribute(L"Key");
    if (e->name != L"ToolTip" || !k || *k != key) continue;
    const std::wstring* title = e->attribute(L"Title");
    tip.title = title ? collapsed(*title) : std::wstring();
    tip.description = collapsed(e->text);
    return true;
  }
  return false;
}

}  // namespace brimlo::uilib
