// load_standards.cpp - CStratmap::LoadStandardsFile: the new layers of a
// drawing, standards or template file become target records, their linetypes
// come into the working drawing and the mappings saved on them are restored.
#include <memory>
#include <vector>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "dialogs/stratmap.h"
#include "engine/target_layers.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"
#include "files/mapping_table.h"
#include "files/standard_layers.h"
#include "files/unreadable_file.h"

bool CStratmap::LoadStandardsFile(const CString& path, CObList& mapped) {
  if (IsMappingTablePath(path)) return LoadMappingTable(path, mapped);
  // Empty and tied to no document: only the file's content matters.
  auto side = std::make_unique<BmDbDatabase>(false, true);
  Brim::ErrorStatus es = side->readDwgFile(path, BmDb::kForReadAndAllShare, false, nullptr);
  if (es != Brim::eOk) {
    ReportUnreadableFile(path, es);
    return false;
  }
  if (side->plotStyleMode()) m_colorDependentPlotStyles = true;
  const bool namedPlotStyles = !side->plotStyleMode();

  CObjectHolder<BmDbLayerTable> table;
  if (side->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return false;
  std::unique_ptr<BmDbSymbolTableIterator> iterator = NewRecordIterator(table.Get());
  if (!iterator) {
    CheckStatus(table.Close());
    return false;
  }

  CNameIndex targets(m_targetLayers);
  // The file's patterns map what its layer names leave, once all have been read.
  std::vector<CPatternRule> rules;
  CSavedNames saved;
  for (; !iterator->done(); iterator->step()) {
    BmDbObjectId layerId;
    CObjectHolder<BmDbLayerTableRecord> layer;
    if (iterator->getRecordId(layerId) != Brim::eOk) break;
    if (bmdbOpenObject(layer.Out(), layerId, BmDb::kForRead) != Brim::eOk) break;
    if (layer->isDependent()) {
      CheckStatus(layer.Close());
      continue;
    }
    // A target of this name keeps the properties of the file that brought it,
    // and takes the mappings this file saved on its layer.
    CLyrRcd* target = targets.First(layer->name().c_str());
    if (!target) {
      std::unique_ptr<CLyrRcd> record = TargetRecordOf(layer.Get(), namedPlotStyles);
      BmDbObjectId copiedLinetype;
      if (FindOrCloneLinetype(record->m_linetype, copiedLinetype, side.get(), WorkingDatabase())) {
        if (!copiedLinetype.isNull() && !m_importedLinetypes.contains(copiedLinetype))
          m_importedLinetypes.append(copiedLinetype);
      } else {
        record->m_linetype = bmdbGetReservedString(BmDb::kContinuous, true);
      }
      target = record.release();
      m_targetLayers.AddTail(target);
      targets.Add(target);
    }
    saved.AddSavedOn(layer.Get(), target, rules);
    CheckStatus(layer.Close());
  }

  iterator.reset();
  CheckStatus(table.Close());
  saved.Map(m_sourceIndex, mapped);
  AdoptPatternRules(rules, mapped);
  return true;
}
