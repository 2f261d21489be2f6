// stratmap_command.cpp - the STRATMAP command.
#include "brimlo/bm_ed.h"
#include "entry/commands.h"

void StratmapCommand() {
  // The main dialog needs the window system, which this build does not have yet.
  bmutPrintf(L"\nThe layer translator dialog is not available in this build; use NOVI-STRATMAP.\n");
}
