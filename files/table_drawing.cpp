// table_drawing.cpp - a drawing's layers read as a mapping table, and a
// table written as a new drawing in the host's current format.
#include "files/table_drawing.h"

#include <memory>
#include <vector>

#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_ed.h"
#include "engine/target_layers.h"
#include "entry/resource_access.h"
#include "entry/utility.h"
#include "files/mapping_app.h"
#include "files/standard_layers.h"
#include "files/unreadable_file.h"

namespace {

// Reads the layers of a drawing into a mapping table and writes a table out as a new drawing. Each
// direction works on a database of its own held in memory, so the open drawing is not the one read
// or saved. Writing registers the application name, then adds a layer with its saved names for
// each entry, and saves last; failures are both printed and gathered for the caller.
constexpr UINT kAppNotRegistered = 29;
constexpr UINT kNamesLeftOut = 43;
constexpr UINT kFileNotWritten = 44;
constexpr int kMappingFileVersion = BmDb::kDHL_1032;

/// Prints a line and keeps it in the failure text.
void Fail(CString& failure, const CString& line) {
  bmutPrintf(L"%s", line.GetString());
  failure += line;
}

}  // namespace

bool ReadDrawingTable(const CString& path, CMappingTable& table) {
  auto side = std::make_unique<BmDbDatabase>(false, true);
  Brim::ErrorStatus es = side->readDwgFile(path, BmDb::kForReadAndAllShare, false, nullptr);
  if (es != Brim::eOk) {
    ReportUnreadableFile(path, es);
    return false;
  }
  // The mode is true for a drawing of colour-dependent plot styles, hence the negation.
  const bool namedPlotStyles = !side->plotStyleMode();
  return ForEachLayer(side.get(), [&](const BmDbLayerTableRecord* layer) {
    if (layer->isDependent()) return;
    CTableEntry& entry = table.emplace_back();
    entry.m_owned = TargetRecordOf(layer, namedPlotStyles);
    entry.m_target = entry.m_owned.get();
    entry.m_sources = SavedNames(layer);
  });
}

bool WriteDrawingTable(const CMappingTable& table, const CString& path, BmDbDatabase* linetypes,
                       bool colorDependentPlotStyles, CString& failure) {
  auto database = std::make_unique<BmDbDatabase>(true, true);
  // Extended data can be attached only under a registered application name, so this comes before
  // any AddSavedMapping.
  if (!RegisterMappingApp(database.get())) {
    Fail(failure, LoadResourceString(kAppNotRegistered));
    return false;
  }
  bool complete = true;
  for (const CTableEntry& entry : table) {
    (void)ApplyLayerRecord(colorDependentPlotStyles, entry.m_target, linetypes, database.get());
    // The names a layer's list cannot take are counted and told once per layer.
    int leftOut = 0;
    Brim::ErrorStatus reason = Brim::eOk;
    for (const CString& source : entry.m_sources) {
      Brim::ErrorStatus es = Brim::eOk;
      if (AddSavedMapping(entry.m_target->m_name, source, database.get(), &es)) continue;
      // The first refusal's status stands for all of the layer's: three refused names give a count
      // of 3 and the reason of the first.
      if (leftOut++ == 0) reason = es;
    }
    if (leftOut == 0) continue;
    complete = false;
    CString line;
    line.Format(LoadResourceString(kNamesLeftOut).GetString(), leftOut, entry.m_target->m_name.GetString(),
                path.GetString(), brimErrorStatusText(reason));
    Fail(failure, line);
  }
  // The file is saved even when names were left out, so a false result does not mean that no file
  // was written.
  Brim::ErrorStatus es = database->saveAs(path, true, kMappingFileVersion, nullptr);
  if (es != Brim::eOk) {
    CString line;
    line.Format(LoadResourceString(kFileNotWritten).GetString(), path.GetString(), brimErrorStatusText(es));
    Fail(failure, line);
    return false;
  }
  return complete;
}
