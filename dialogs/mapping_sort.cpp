// mapping_sort.cpp - sorting the Mappings list by a column header click:
// ascending first, descending on the next click of the same column, rows
// equal in that column ordered by source name.
#include "brimlo/afx_win.h"
#include "brimlo/bm_ut_text.h"
#include "dialogs/stratmap.h"

namespace {

/// The sort code: the column, plus kDescending for the other direction.
constexpr LPARAM kDescending = 0x100;

template <typename T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

/// Orders colours by method, then by index or RGB value: equal colours give
/// equal keys.
std::int32_t ColorKey(const BmCmColor& color) {
  std::uint32_t value = color.isByACI() ? static_cast<std::uint32_t>(color.colorIndex()) : color.rgb();
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(color.colorMethod()) << 24) | (value & 0xFFFFFFu));
}

int CompareColumn(int column, const CLyrRcd* a, const CLyrRcd* b) {
  const CLyrRcd* ta = a->m_target;
  const CLyrRcd* tb = b->m_target;
  switch (column) {
    case 0: return bmedLayerNameCompareNatural(a->m_name, b->m_name);
    case 1: return bmedLayerNameCompareNatural(ta->m_name, tb->m_name);
    case 2: return Sign(ColorKey(ta->m_color), ColorKey(tb->m_color));
    case 3: return ta->m_linetype.Collate(tb->m_linetype);
    case 4: return Sign(ta->m_lineWeight, tb->m_lineWeight);
    case 5:
      if (ta->m_transparency == tb->m_transparency) return 0;
      return Sign(TransparencyPercent(ta->m_transparency), TransparencyPercent(tb->m_transparency));
    case 6: return ta->m_plotStyle.Collate(tb->m_plotStyle);
    default: return 0;
  }
}

int CompareMappingRows(LPARAM item1, LPARAM item2, LPARAM sortCode) {
  auto* s1 = reinterpret_cast<const CLyrRcd*>(item1);
  auto* s2 = reinterpret_cast<const CLyrRcd*>(item2);
  const bool descending = (sortCode & kDescending) != 0;
  const int column = static_cast<int>(sortCode & ~kDescending);
  int result = descending ? CompareColumn(column, s2, s1) : CompareColumn(column, s1, s2);
  // The tie-break keeps ascending source names in both directions.
  if (result == 0) result = s1->m_name.Collate(s2->m_name);
  return result;
}

}  // namespace

void CStratmap::OnMappingColumnClick(NMHDR* header, LRESULT* result) {
  const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
  if (column == m_sortColumn) {
    m_sortColumn = -1;
    m_listMap.SortItems(CompareMappingRows, static_cast<DWORD_PTR>(column | kDescending));
  } else {
    m_sortColumn = column;
    m_listMap.SortItems(CompareMappingRows, static_cast<DWORD_PTR>(column));
  }
  *result = 0;
}
