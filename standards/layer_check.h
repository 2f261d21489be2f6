// layer_check.h - checking the drawing's layers against standards files.
#pragma once

#include <vector>

#include "brimlo/afx_string.h"
#include "standards/standards_set.h"

/// Checks every layer of the working drawing but those of external
/// references: a layer the standards lack, and each compared property in
/// which a layer differs from its standard layer, one line each with the
/// standard's value and file. Prints the report; returns the names of the
/// layers that are not standard, in the drawing's order.
std::vector<CString> CheckDrawingLayers(const CStandardsSet& standards);

/// Declares the check's column of the batch report, so that every row has it,
/// checked or not.
void DeclareReportColumn();
