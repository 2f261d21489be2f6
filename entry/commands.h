// commands.h - the bodies of the module's commands.
#pragma once

/// STRATMAP: the layer translator's main dialog.
void StratmapCommand();
