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
  // A value per layer, which a run without a report would only throw away.
  if (bmedReportKeepsValues() != RTNORM) return;
  const CString mappedColumn = LoadResourceString(kMappedColumn);
  const CString unchangedColumn = LoadResourceString(kUnchangedColumn);
  const CString mapsTo = LoadResourceString(kMapsTo);
  // One buffer for every mapped value: a value per layer, without an
  // allocation per layer.
  CString value;
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    const auto* source = static_cast<const CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (source->m_mapped) {
      value = source->m_name;
      value += mapsTo;
      value += source->m_target->m_name;
      (void)bmedReportValue(mappedColumn, value);
    } else {
      (void)bmedReportValue(unchangedColumn, source->m_name);
    }
  }
}
