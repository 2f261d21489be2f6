// afx_win.h - the class library's windows: everything a dialog module includes.
#pragma once

#include "brimlo/afx_cmd_target.h"
#include "brimlo/afx_controls.h"
#include "brimlo/afx_dde.h"
#include "brimlo/afx_dialog.h"
#include "brimlo/afx_gdi.h"
#include "brimlo/afx_image_list.h"
#include "brimlo/afx_menu.h"
#include "brimlo/afx_message_map.h"
#include "brimlo/afx_module.h"
#include "brimlo/afx_string.h"
#include "brimlo/afx_wnd.h"
#include "brimlo/win_display.h"
#include "brimlo/win_gdi.h"
#include "brimlo/win_geometry.h"
#include "brimlo/win_messages.h"
#include "brimlo/win_user.h"
