// mapping_app.cpp - registering the mapping application and appending names
// to a layer's saved-mapping list.
#include "files/mapping_app.h"

#include <cwchar>

#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "brimlo/bm_ed.h"
#include "brimlo/resbuf.h"
#include "entry/utility.h"

// Source layer names are kept as extended data on the target layer, under an application name
// registered in the same database. Adding a name reads the layer's whole list, links one string to
// its end and writes the list back. Adding does not register the application, so
// RegisterMappingApp has to succeed on the database first.
bool RegisterMappingApp(BmDbDatabase* database) {
  CObjectHolder<BmDbRegAppTable> table;
  if (database->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return false;
  bool registered = table->has(kMappingAppName);
  // The table is opened for reading and upgraded only when the name is missing, so a registered
  // database is not opened for writing.
  if (!registered && table->upgradeOpen() == Brim::eOk) {
    CObjectHolder<BmDbRegAppTableRecord> record(new BmDbRegAppTableRecord);
    if (record->setName(kMappingAppName) == Brim::eOk && table->add(record.Get()) == Brim::eOk) {
      CheckStatus(record.Close());
      registered = true;
    }
    // A record that was not added is deleted by its holder.
  }
  CheckStatus(table.Close());
  return registered;
}

namespace {

/// The last result buffer of a chain.
resbuf* LastOf(resbuf* chain) {
  while (chain->rbnext) chain = chain->rbnext;
  return chain;
}

// Does not look for duplicates: a name saved twice is listed twice.
Brim::ErrorStatus AppendName(BmDbLayerTableRecord* layer, const wchar_t* sourceName) {
  resbuf* chain = layer->xData(kMappingAppName);
  if (!chain) {
    // A new list must start with the application name; the source names follow it as 1000 entries.
    chain = bmutNewRb(1001);
    if (!chain) return Brim::eOutOfMemory;
    // Duplicated because releasing the chain also frees the strings in it.
    chain->resval.rstring = wcsdup(kMappingAppName);
    if (!chain->resval.rstring) {
      bmutRelRb(chain);
      return Brim::eOutOfMemory;
    }
  }
  resbuf* name = bmutNewRb(1000);
  if (name) name->resval.rstring = wcsdup(sourceName);
  if (!name || !name->resval.rstring) {
    bmdbFail(L"\nUnable to save old layer name.");
    bmutRelRb(name);
    bmutRelRb(chain);
    return Brim::eOutOfMemory;
  }
  // From here the new buffer belongs to the chain, so one release frees both.
  LastOf(chain)->rbnext = name;
  // The host refuses extended data beyond its size limit per object.
  Brim::ErrorStatus es = layer->setXData(chain);
  bmutRelRb(chain);
  return es;
}

}  // namespace

bool AddSavedMapping(const wchar_t* targetName, const wchar_t* sourceName, BmDbDatabase* database,
                     Brim::ErrorStatus* status) {
  Brim::ErrorStatus es = Brim::eOk;
  {
    CObjectHolder<BmDbLayerTable> table;
    CObjectHolder<BmDbLayerTableRecord> layer;
    BmDbObjectId layerId;
    es = database->getSymbolTable(table.Out(), BmDb::kForWrite);
    // Each step runs only if the one before succeeded, so es keeps the first failure, such as a
    // target layer that does not exist.
    if (es == Brim::eOk) es = table->getAt(targetName, layerId);
    if (es == Brim::eOk) es = bmdbOpenObject(layer.Out(), layerId, BmDb::kForWrite);
    if (es == Brim::eOk) es = AppendName(layer.Get(), sourceName);
    // The holders are tested because a failed step may leave either one empty; the layer is closed
    // before its table.
    if (layer) CheckStatus(layer.Close());
    if (table) CheckStatus(table.Close());
  }
  if (status) *status = es;
  return es == Brim::eOk;
}
