// load_standards.cpp - CStratmap::LoadStandardsFile: the new layers of a
// drawing, standards or template file become target records, their linetypes
// come into the working drawing and the mappings saved on them are restored.
#include <cstdlib>
#include <memory>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "brimlo/bm_ed.h"
#include "dialogs/stratmap.h"
#include "engine/target_layers.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"
#include "files/mapping_app.h"
#include "files/unreadable_file.h"

namespace {

/// Maps every unmapped source named in the layer's saved-mapping list to target.
void ReadSavedMappings(const BmDbLayerTableRecord* layer, CLyrRcd* target, const CNameIndex& sources, CObList& mapped) {
  resbuf* chain = layer->xData(kMappingAppName);
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    if (rb->restype != 1000 || !rb->resval.rstring) continue;
    (void)sources.FindNamed(rb->resval.rstring, [&](CLyrRcd* source) {
      if (source->m_mapped) return false;
      source->m_target = target;
      source->m_mapped = true;
      mapped.AddTail(source);
      return false;
    });
  }
  bmutRelRb(chain);
}

}  // namespace

bool CStratmap::LoadStandardsFile(const CString& path, CObList& mapped) {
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
    if (CLyrRcd* known = targets.First(layer->name().c_str())) {
      ReadSavedMappings(layer.Get(), known, m_sourceIndex, mapped);
      CheckStatus(layer.Close());
      continue;
    }
    auto record = std::make_unique<CLyrRcd>();
    record->m_name = layer->name().c_str();
    record->m_color = layer->color();
    // A linetype the file does not define reads as continuous; the walk goes on.
    CString linetype = ReadLayerLinetypeName(layer.Get());
    BmDbObjectId copiedLinetype;
    if (FindOrCloneLinetype(linetype, copiedLinetype, side.get(), WorkingDatabase())) {
      record->m_linetype = linetype;
      if (!copiedLinetype.isNull() && !m_importedLinetypes.contains(copiedLinetype))
        m_importedLinetypes.append(copiedLinetype);
    }
    record->m_lineWeight = layer->lineWeight();
    record->m_transparency = layer->transparency();
    if (namedPlotStyles) {
      if (wchar_t* plotStyle = GetLayerPlotStyleName(layer.Get())) {
        record->m_plotStyle = plotStyle;
        std::free(plotStyle);
      }
    }
    record->m_target = nullptr;
    CLyrRcd* target = record.release();
    m_targetLayers.AddTail(target);
    targets.Add(target);
    ReadSavedMappings(layer.Get(), target, m_sourceIndex, mapped);
    CheckStatus(layer.Close());
  }

  iterator.reset();
  CheckStatus(table.Close());
  return true;
}
