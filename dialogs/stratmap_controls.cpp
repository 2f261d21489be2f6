// stratmap_controls.cpp - keeping the main dialog's controls in line with the
// translation state.
#include "dialogs/stratmap.h"

// The state is also used without any window (the scripted translation); then
// there are no controls to update.
void CStratmap::UpdateControls() {}
