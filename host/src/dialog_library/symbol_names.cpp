// symbol_names.cpp - the record-name rules of the drawing database, with a
// reason for each refusal.
#include "dialog_library/symbol_names.h"

namespace brimlo::uilib {

namespace {

constexpr std::wstring_view kForbidden = L"<>/\\\":;?*|,=`";

}  // namespace

std::wstring symbol_name_problem(const std::wstring& name) {
  if (name.empty()) return L"A name is required.";
  if (name.size() > kMaxSymbolName)
    return L"A name can have at most " + std::to_wstring(kMaxSymbolName) + L" characters; this one has " +
           std::to_wstring(name.size()) + L".";
  if (std::size_t bad = name.find_first_of(kForbidden); bad != std::wstring::npos)
    return L"A name cannot contain the character " + std::wstring(1, name[bad]) + L"; none of " +
           std::wstring(kForbidden) + L" can be used.";
  if (name.front() == L' ' || name.back() == L' ') return L"A name cannot begin or end with a blank.";
  return {};
}

}  // namespace brimlo::uilib
