// layer_check.cpp - the standards check of the drawing's layers and its report.
#include "standards/layer_check.h"

#include <memory>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_ed.h"
#include "brimlo/bm_ed_report.h"
#include "entry/resource_access.h"
#include "entry/utility.h"

namespace {

// Compares the working drawing's layers with a set of standard layers and reports the outcome
// twice: as printed lines and as values in the batch report. The layers are first copied into
// plain property records, then each is looked up by name and compared property by property. The
// names that fail are collected once each and feed the summary, the report row and the returned
// list.
constexpr UINT kHeading = 3;
constexpr UINT kNotInStandards = 4;
constexpr UINT kDiffers = 5;
constexpr UINT kSummary = 6;
constexpr UINT kAllStandard = 7;
constexpr UINT kReportColumn = 19;

void Print(const CString& line) { bmutPrintf(L"%s", line.GetString()); }

/// The batch report's column of this drawing: the layers that are not
/// standard, or "none", so that a checked drawing differs from an unchecked one.
void ReportRow(const std::vector<CString>& nonStandard) {
  const CString column = LoadResourceString(kReportColumn);
  // Adds one value per layer to the same column, so three non-standard layers make three calls.
  for (const CString& name : nonStandard) (void)bmedReportValue(column, name);
  if (nonStandard.empty()) (void)bmedReportValue(column, L"none");
}

/// The drawing's layers to check, in layer-table order.
std::vector<CLayerProperties> DrawingLayers() {
  std::vector<CLayerProperties> layers;
  BmDbDatabase* db = bmdbHostApplicationServices()->workingDatabase();
  // The sense is inverted: a plotStyleMode of false means named plot styles. Without a database
  // the flag is false, and plot styles are left out of the comparison.
  const bool namedPlotStyles = db && !db->plotStyleMode();
  (void)ForEachLayer(db, [&](const BmDbLayerTableRecord* layer) {
    // Dependent layers come from external references and are skipped here just as they are when a
    // standards file is read.
    if (!layer->isDependent()) layers.push_back(PropertiesOf(layer, namedPlotStyles));
  });
  return layers;
}

/// Prints what is not standard about one layer; false when nothing is.
bool ReportLayer(const CStandardsSet& standards, const CLayerProperties& layer) {
  const CStandardsSet::CStandardLayer* standard = standards.Find(layer.m_name);
  CString line;
  // A layer without a standard counterpart has nothing to be compared with, so it gets this single
  // line.
  if (!standard) {
    line.Format(LoadResourceString(kNotInStandards).GetString(), layer.m_name.GetString());
    Print(line);
    return true;
  }
  bool differs = false;
  // The loop does not stop at the first difference: a layer that differs in colour and linetype
  // prints two lines, yet counts as one non-standard layer.
  for (const CComparedProperty& property : g_comparedProperties) {
    if (!Differs(property, layer, standard->m_properties)) continue;
    differs = true;
    line.Format(LoadResourceString(kDiffers).GetString(), layer.m_name.GetString(),
                LoadResourceString(property.m_nameId).GetString(), property.m_text(layer).GetString(),
                property.m_text(standard->m_properties).GetString(), standards.FileName(standard->m_file).GetString());
    Print(line);
  }
  return differs;
}

}  // namespace

void DeclareReportColumn() { (void)bmedReportColumn(LoadResourceString(kReportColumn)); }

std::vector<CString> CheckDrawingLayers(const CStandardsSet& standards) {
  const std::vector<CLayerProperties> layers = DrawingLayers();
  CString line;
  // The heading counts the layers actually checked, without the dependent ones, and names the
  // standards files in the order they were added.
  line.Format(LoadResourceString(kHeading).GetString(), static_cast<int>(layers.size()), GetSysVarText(L"DWGNAME"),
              standards.FileNames().GetString());
  Print(line);
  std::vector<CString> nonStandard;
  for (const CLayerProperties& layer : layers)
    if (ReportLayer(standards, layer)) nonStandard.push_back(layer.m_name);
  if (nonStandard.empty())
    line = LoadResourceString(kAllStandard);
  else
    line.Format(LoadResourceString(kSummary).GetString(), static_cast<int>(nonStandard.size()),
                static_cast<int>(layers.size()));
  Print(line);
  // Also called with an empty list, which is what writes "none" for a drawing that passed.
  ReportRow(nonStandard);
  return nonStandard;
}
