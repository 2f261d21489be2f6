// report_row.cpp - what a translation mapped and left unchanged, given to the
// host for the drawing's row of a batch report, in the words of the log.
#include "brimlo/bm_ed_report.h"
#include "dialogs/stratmap.h"
#include "entry/resource_access.h"
#include "log/report_row.h"

namespace {

constexpr UINT kMapsTo = 41;
constexpr UINT kMappedColumn = 76;
constexpr UINT kUnchangedColumn = 77;

}  // namespace

void DeclareReportColumns() {
  (void)bmedReportColumn(LoadResourceString(kMappedColumn));
  (void)bmedReportColumn(LoadResourceString(kUnchangedColumn));
}

void CStratmap::RecordTranslation() const {
  const CString mappedColumn = LoadResourceString(kMappedColumn);
  const CString unchangedColumn = LoadResourceString(kUnchangedColumn);
  const CString mapsTo = LoadResourceString(kMapsTo);
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    const auto* source = static_cast<const CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (source->m_mapped)
      (void)bmedReportValue(mappedColumn, source->m_name + mapsTo + source->m_target->m_name);
    else
      (void)bmedReportValue(unchangedColumn, source->m_name);
  }
}
