// mapping_rows.cpp - the texts of a Mappings row: the source layer and its
// target's name, colour, linetype, line weight, transparency and plot style.
#include "brimlo/afx_win.h"
#include "brimlo/bm_db_database.h"
#include "dialogs/stratmap.h"
#include "engine/working_drawing.h"
#include "entry/resource_access.h"
#include "entry/utility.h"

namespace {

constexpr UINT kLineWeightInches = 14;
constexpr UINT kLineWeightMillimetres = 15;
constexpr int kDefaultLineWeight = -3;

CString ColorText(const BmCmColor& color) {
  CString text;
  if (color.isByACI())
    text.Format(L"%d", static_cast<int>(color.colorIndex()));
  else
    text.Format(L"%s", color.colorNameForDisplay().c_str());
  return text;
}

CString PlotStyleText(const CLyrRcd* target) {
  // The drawing's mode is asked at each row: a target loaded from a file of
  // the other mode shows what it carries.
  if (WorkingDatabase()->plotStyleMode()) return bmdbGetReservedString(BmDb::kByColor);
  return target->m_plotStyle;
}

}  // namespace

CString FormatLineWeight(int lineWeight) {
  if (lineWeight == kDefaultLineWeight) return bmdbGetReservedString(BmDb::kDefault);
  // LWUNITS is read at each call; what cannot be read counts as millimetres.
  CString text;
  if (GetIntSysVar(L"LWUNITS", 1) == 0)
    text.Format(LoadResourceString(kLineWeightInches), lineWeight / 2540.0);
  else
    text.Format(LoadResourceString(kLineWeightMillimetres), lineWeight / 100.0);
  return text;
}

unsigned int TransparencyPercent(BmCmTransparency transparency) {
  if (!transparency.isByAlpha()) return 0;
  return (25500u - 100u * transparency.alpha()) / 255u;
}

CString FormatTransparency(BmCmTransparency transparency) {
  CString text;
  text.Format(L"%d", static_cast<int>(TransparencyPercent(transparency)));
  return text;
}

void CStratmap::SetMappingRow(int index, CLyrRcd* source, bool refresh) {
  if (!GetSafeHwnd()) return;
  const CLyrRcd* target = source->m_target;
  if (refresh)
    m_listMap.SetItemText(index, 0, source->m_name);
  else
    index = m_listMap.InsertItem(LVIF_TEXT | LVIF_PARAM, index, source->m_name, 0, 0, 0,
                                 reinterpret_cast<LPARAM>(source));
  m_listMap.SetItemText(index, 1, target->m_name);
  m_listMap.SetItemText(index, 2, ColorText(target->m_color));
  m_listMap.SetItemText(index, 3, target->m_linetype);
  m_listMap.SetItemText(index, 4, FormatLineWeight(target->m_lineWeight));
  m_listMap.SetItemText(index, 5, FormatTransparency(target->m_transparency));
  m_listMap.SetItemText(index, 6, PlotStyleText(target));
  m_mappingsSaved = false;
  m_listMap.EnsureVisible(index, FALSE);
}
