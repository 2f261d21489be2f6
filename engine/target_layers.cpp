// target_layers.cpp - target layers created or updated with a record's
// properties, and linetypes supplied by name from another drawing.
#include "engine/target_layers.h"

#include "brimlo/bm_db_symbol_table.h"
#include "dialogs/stratmap.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"

namespace {

/// The plot-style name is applied only in named plot-style drawings and when
/// the record has one.
bool AppliesPlotStyle(const CStratmap* dialog, const CLyrRcd* record) {
  // Both conditions must hold: a drawing with colour-dependent plot styles ignores the record's
  // name, and an empty name leaves the layer's plot style alone.
  return !dialog->m_colorDependentPlotStyles && !record->m_plotStyle.IsEmpty();
}

/// The linetype a record's layer gets in the destination.
BmDbObjectId ResolveLinetype(const CLyrRcd* record, BmDbDatabase* source, BmDbDatabase* destination, bool& ok) {
  // Only a linetype table that cannot be opened leaves ok false. A linetype that is merely absent
  // still ends with ok true and a substitute id.
  ok = false;
  BmDbObjectId id;
  {
    CObjectHolder<BmDbLinetypeTable> table;
    if (destination->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return id;
    bool found = table->getAt(record->m_linetype, id) == Brim::eOk;
    CheckStatus(table.Close());
    ok = true;
    if (found) return id;
  }
  // The failed lookup may have touched id. It must be null here, because the code below reads a
  // null id as "not copied".
  id = BmDbObjectId();
  // With a null source nothing can be copied, so a linetype the destination lacks becomes the
  // continuous one: the call returns false with id still null.
  if (!FindOrCloneLinetype(record->m_linetype, id, source, destination) && id.isNull())
    id = destination->continuousLinetype();
  if (id.isNull()) {
    // The destination had it already: the copy rule leaves the id unset.
    CObjectHolder<BmDbLinetypeTable> table;
    if (destination->getSymbolTable(table.Out(), BmDb::kForRead) == Brim::eOk)
      (void)table->getAt(record->m_linetype, id);
  }
  return id;
}

Brim::ErrorStatus UpdateLayer(BmDbLayerTable* table, const CStratmap* dialog, const CLyrRcd* record,
                              BmDbObjectId linetype) {
  BmDbObjectId id;
  if (Brim::ErrorStatus es = table->getAt(record->m_name, id); es != Brim::eOk) return es;
  CObjectHolder<BmDbLayerTableRecord> layer;
  // An existing layer keeps its frozen, off and locked states, since only the properties below are
  // written. Their statuses are dropped, so a refused property does not stop the others.
  if (Brim::ErrorStatus es = bmdbOpenObject(layer.Out(), id, BmDb::kForWrite); es != Brim::eOk) return es;
  (void)layer->setColor(record->m_color);
  (void)layer->setLinetypeObjectId(linetype);
  (void)layer->setLineWeight(static_cast<BmDb::LineWeight>(record->m_lineWeight));
  (void)layer->setTransparency(record->m_transparency);
  if (AppliesPlotStyle(dialog, record)) (void)layer->setPlotStyleName(record->m_plotStyle);
  CheckStatus(layer.Close());
  return Brim::eOk;
}

Brim::ErrorStatus CreateLayer(BmDbLayerTable* table, const CStratmap* dialog, const CLyrRcd* record,
                              BmDbObjectId linetype) {
  CObjectHolder<BmDbLayerTableRecord> layer(new BmDbLayerTableRecord);
  // A name the host refuses ends the call here, before the record is added to the table.
  if (Brim::ErrorStatus es = layer->setName(record->m_name); es != Brim::eOk) return es;
  (void)layer->setIsFrozen(false);
  (void)layer->setIsOff(false);
  (void)layer->setVPDFLT(false);
  (void)layer->setIsLocked(false);
  (void)layer->setColor(record->m_color);
  (void)layer->setLinetypeObjectId(linetype);
  (void)layer->setLineWeight(static_cast<BmDb::LineWeight>(record->m_lineWeight));
  BmDbObjectId id;
  // The plot style and the transparency are set only after this call, when the record already
  // belongs to the drawing.
  Brim::ErrorStatus es = table->add(id, layer.Get());
  // Success with a null id is turned into an error, so that eOk from here means the layer has an
  // id.
  if (es != Brim::eOk || id.isNull()) return es != Brim::eOk ? es : Brim::eNullObjectId;
  if (AppliesPlotStyle(dialog, record)) (void)layer->setPlotStyleName(record->m_plotStyle);
  (void)layer->setTransparency(record->m_transparency);
  CheckStatus(layer.Close());
  return Brim::eOk;
}

}  // namespace

Brim::ErrorStatus ApplyLayerRecord(const CStratmap* dialog, const CLyrRcd* record, BmDbDatabase* source,
                                   BmDbDatabase* destination) {
  bool ok = false;
  // The linetype is settled before the layer table is opened, since both UpdateLayer and
  // CreateLayer take its finished id.
  BmDbObjectId linetype = ResolveLinetype(record, source, destination, ok);
  if (!ok) return Brim::eNoDatabase;
  CObjectHolder<BmDbLayerTable> table;
  if (Brim::ErrorStatus es = destination->getSymbolTable(table.Out(), BmDb::kForWrite); es != Brim::eOk) return es;
  // The name alone decides: a layer already in the table is updated in place, so applying the same
  // record twice makes no second layer.
  Brim::ErrorStatus es = table->has(record->m_name) ? UpdateLayer(table.Get(), dialog, record, linetype)
                                                    : CreateLayer(table.Get(), dialog, record, linetype);
  (void)table.Close();
  return es;
}

bool FindOrCloneLinetype(const wchar_t* name, BmDbObjectId& id, BmDbDatabase* source, BmDbDatabase* destination) {
  CObjectHolder<BmDbLinetypeTable> target;
  if (destination->getSymbolTable(target.Out(), BmDb::kForRead) != Brim::eOk) return false;
  // A linetype of this name in the destination wins over the source's, and id is not touched.
  // ResolveLinetype then looks the id up itself.
  if (target->has(name)) {
    CheckStatus(target.Close());
    return true;
  }
  if (!source) {
    CheckStatus(target.Close());
    return false;
  }
  bool result = false;
  CObjectHolder<BmDbLinetypeTable> origin;
  if (source->getSymbolTable(origin.Out(), BmDb::kForRead) == Brim::eOk) {
    BmDbObjectId sourceId;
    if (origin->getAt(name, sourceId) == Brim::eOk) {
      CObjectHolder<BmDbLinetypeTableRecord> linetype;
      BmDbObjectIdArray ids(0, 8);
      // The open only tests that the source record can be read. If it fails, ids stays empty and
      // nothing is copied.
      if (bmdbOpenObject(linetype.Out(), sourceId, BmDb::kForRead) == Brim::eOk) {
        ids.append(sourceId);
        CheckStatus(linetype.Close());
      }
      BmDbIdMapping mapping;
      // The owner's id is taken while the table is still open, because the copy needs it after the
      // table is closed.
      BmDbObjectId owner = target->objectId();
      // The copy needs the destination table closed.
      CheckStatus(target.Close());
      if (!ids.isEmpty()) (void)destination->wblockCloneObjects(ids, owner, mapping, BmDb::kDrcIgnore, false);
      // The copy's status and its mapping are not read. The table is opened again and the name
      // looked up, so id shows whether the linetype arrived.
      if (destination->getSymbolTable(target.Out(), BmDb::kForRead) == Brim::eOk)
        (void)target->getAt(name, id);
      // This test relies on the caller passing a null id; an old value could pass for a copy.
      result = !id.isNull();
    }
  }
  (void)origin.Close();
  CheckStatus(target.Close());
  return result;
}
