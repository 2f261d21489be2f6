// table_csv.h - mapping tables as comma-separated rows: one row per source
// name with its target layer's properties.
#pragma once

#include "brimlo/afx_string.h"
#include "files/mapping_table.h"

/// Reads the rows of a mapping table. Each row that cannot be taken is
/// reported with its line and left out; the others load. False (reported)
/// when the file cannot be read or its header row lacks the source or the
/// target column. complete, when given, says whether every row was taken.
bool ReadCsvTable(const CString& path, CMappingTable& table, bool* complete = nullptr);

/// The table as rows: a header, then for each target a row per source name
/// (one with an empty source when it has none), each carrying the target's
/// properties.
std::string FormatCsvTable(const CMappingTable& table);

/// A table carries no linetypes: a target's linetype that the working drawing
/// lacks is reported with the row and replaced by the continuous linetype.
void CheckTableLinetype(const CString& path, const CTableEntry& entry);
