// dialog_help.h - tool tips, context help and help topics, shared by the
// translator's three dialogs.
#pragma once

#include "brimlo/kv_ui_base_dialog.h"

/// Tool tips and context help from the host's tool-tip definitions, under
/// the translator's prefix; call after the base OnInitDialog.
void UseStratmapContextHelp(CKvUiBaseDialog& dialog);

/// Opens the host help at the topic named by a string-table entry; the
/// result of bmedHelp.
int ShowStratmapHelp(UINT topicId);
