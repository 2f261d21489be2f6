// bm_ui.h - the host's dialog library: dialogs, controls, task dialogs,
// icons and the display scale, for module code to include at once.
#pragma once

#include "brimlo/afx_win.h"
#include "brimlo/bm_ui_color_combo_box.h"
#include "brimlo/bm_ui_dialog.h"
#include "brimlo/bm_ui_edit.h"
#include "brimlo/bm_ui_line_weight_combo_box.h"
#include "brimlo/bm_ui_plot_style_combo_box.h"
#include "brimlo/kv_task_dialog.h"
#include "brimlo/kv_ui_base_dialog.h"
#include "brimlo/kv_ui_combo_box.h"
#include "brimlo/kv_ui_dialog.h"
#include "brimlo/kv_ui_hidpi.h"
#include "brimlo/kv_ui_rm.h"
