// check_standards.h - the bodies of CHECKSTANDARDS, the command and the
// script function.
#pragma once

/// The command: the standards files chosen in the host's file dialog.
void CheckStandardsCommand();

/// (CHECKSTANDARDS "office.dws" ...): the names of the layers that are not
/// standard, nil when every layer is.
int CheckStandardsFunction();
