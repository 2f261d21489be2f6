// translation_summary.cpp - what a translation did, in one command-line line.
#include <string>

#include "brimlo/bm_ed.h"
#include "dialogs/stratmap.h"
#include "entry/resource_access.h"

namespace {

constexpr UINT kSummary = 45;

/// A count with its thousands grouped by commas: 1234567 as "1,234,567".
CString GroupedCount(long long count) {
  std::wstring digits = std::to_wstring(count < 0 ? -count : count);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), L",");
  if (count < 0) digits.insert(0, L"-");
  return digits.c_str();
}

}  // namespace

CString CStratmap::ReportTranslation() {
  CString text;
  text.Format(LoadResourceString(kSummary).GetString(), m_counts.m_layersMapped,
              GroupedCount(m_counts.m_objectsMoved).GetString(), m_counts.m_layersErased);
  bmutPrintf(L"%s", text.GetString());
  return text;
}
