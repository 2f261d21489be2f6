// unreadable_file.h - telling the user why a standards file could not be read.
#pragma once

#include "brimlo/afx_string.h"
#include "brimlo/brim_status.h"

/// Prints the message for a file that the host refused with status es:
/// a drawing of a listed older release, or a file that is no readable drawing.
void ReportUnreadableFile(const CString& path, Brim::ErrorStatus es);
