// bm_ed_report.h - what a module adds to the report of a batch run: named
// values for the drawing being processed, which the report writes as columns
// of that drawing's row (brimlo --report FILE.csv).
#pragma once

#include "brimlo/resbuf.h"

/// Declares a column of the report, so that every report of a run has it in
/// the same place, also on the rows of drawings that give it no value. The
/// columns follow the host's own (path, outcome, seconds, problem) in the
/// order they were first declared or given a value; a module declares its
/// columns when it loads. RTNORM; RTERROR for an empty name or outside a host
/// session.
int bmedReportColumn(const wchar_t* column);

/// Adds a value to a column of the current drawing's row, declaring the
/// column when it is new. A column keeps its values in the order added, each
/// value once; the report joins them with "; ". RTNORM; RTERROR without a
/// current drawing, for an empty column name or a null value.
int bmedReportValue(const wchar_t* column, const wchar_t* value);

/// Whether the current drawing's row keeps the values given to it: RTNORM
/// when the run writes a report, RTNONE when it writes none (values given
/// then go nowhere, and a module that would give one per layer may leave
/// them out); RTERROR without a current drawing or outside a host session.
int bmedReportKeepsValues();
