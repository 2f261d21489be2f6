// table_drawing.h - mapping tables as drawings: the target layers of a
// drawing with the source names saved on them, and a new drawing written
// from a table.
#pragma once

#include "brimlo/afx_string.h"
#include "brimlo/bm_db_database.h"
#include "files/mapping_table.h"

/// Every layer of a drawing, standards or template file that does not
/// belong to an external reference, with its saved names. False (reported)
/// when the file cannot be read.
bool ReadDrawingTable(const CString& path, CMappingTable& table);

/// Writes a new drawing with a layer per entry of the table (linetypes are
/// copied from linetypes when the drawing lacks them) and each entry's
/// source names in its saved-mapping list. Every failure is printed and
/// added to failure; true when the whole table was written.
bool WriteDrawingTable(const CMappingTable& table, const CString& path, BmDbDatabase* linetypes,
                       bool colorDependentPlotStyles, CString& failure);
