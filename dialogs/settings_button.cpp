// settings_button.cpp - the main dialog's settings button.
#include "dialogs/stratmap.h"

void CStratmap::OnSettings() {}
