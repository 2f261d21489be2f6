// edit_ref_linetypes.cpp - the layer edit dialog's linetype box, filled from
// the working drawing's linetype table.
#include <memory>

#include "brimlo/afx_win.h"
#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "dialogs/edit_ref.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"

namespace {

/// The name the box lists for a linetype; empty for one a layer cannot take.
CString ListedName(const BmDbLinetypeTableRecord* linetype) {
  if (linetype->isDependent()) return CString();
  CString name = linetype->name().c_str();
  if (name.CompareNoCase(bmdbGetReservedString(BmDb::kByBlock, false)) == 0 ||
      name.CompareNoCase(bmdbGetReservedString(BmDb::kByLayer, false)) == 0)
    return CString();
  const wchar_t* continuous = bmdbGetReservedString(BmDb::kContinuous, false);
  return name.CompareNoCase(continuous) == 0 ? CString(continuous) : name;
}

}  // namespace

void CEditRef::FillLinetypes() {
  {
    CObjectHolder<BmDbLinetypeTable> table;
    if (WorkingDatabase()->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return;
    std::unique_ptr<BmDbSymbolTableIterator> iterator = NewRecordIterator(table.Get());
    for (; iterator && !iterator->done(); iterator->step()) {
      BmDbObjectId id;
      Brim::ErrorStatus status = iterator->getRecordId(id);
      if (status != Brim::eOk) {
        CheckStatus(status);
        continue;
      }
      CObjectHolder<BmDbLinetypeTableRecord> linetype;
      if (bmdbOpenObject(linetype.Out(), id, BmDb::kForRead) != Brim::eOk) continue;
      CString name = ListedName(linetype.Get());
      if (!name.IsEmpty()) m_linetypeCombo.AddString(name);
    }
  }
  // The whole name is matched: a name that merely begins another would
  // select that other and store it on OK.
  int index = m_linetypeCombo.FindStringExact(-1, m_linetype);
  if (index != CB_ERR) m_linetypeCombo.SetCurSel(index);
}
