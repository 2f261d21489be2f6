// report_row.h - the module's columns of a batch report.
#pragma once

/// Declares the report's columns of the module: the layers mapped and the
/// layers left unchanged (called when the module loads).
void DeclareReportColumns();
