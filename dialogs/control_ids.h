// control_ids.h - the control and menu command ids of the translator's
// dialogs, as the resource library's templates and menus number them.
#pragma once

// Main dialog.
inline constexpr int IDC_MAP = 1001;
// The three dialogs share one run of numbers, so a gap here may be in use further down: 1002 and
// 1008 are settings controls and 1016 is a layer edit control.
inline constexpr int IDC_REMOVE = 1003;
inline constexpr int IDC_LOAD = 1004;
inline constexpr int IDC_SAVE = 1005;
inline constexpr int IDC_SETTINGS = 1007;
inline constexpr int IDC_MAP_LIST = 1009;
inline constexpr int IDC_NEW = 1010;
inline constexpr int IDC_EDIT = 1011;
// Enabled only while the filter box holds text; OnFilterChange switches it.
inline constexpr int IDC_SELECT = 1012;
inline constexpr int IDC_FROM_LIST = 1017;
inline constexpr int IDC_TO_LIST = 1019;
inline constexpr int IDC_FILTER = 1022;
inline constexpr int IDC_MAP_GROUP = 1029;
inline constexpr int IDC_FROM_GROUP = 1030;
inline constexpr int IDC_TO_GROUP = 1031;
inline constexpr int IDC_FILTER_LABEL = 1032;
inline constexpr int IDC_TRANSLATE = 1033;
// FillToList enables this button once a target layer has the name of a source layer that is not
// mapped yet.
inline constexpr int IDC_MAP_SAME = 1034;

// Context-menu commands.
inline constexpr int ID_FROM_SELECT_ALL = 32782;
inline constexpr int ID_FROM_CLEAR_SELECTION = 32783;
inline constexpr int ID_TO_LOAD = 32784;
inline constexpr int ID_TO_NEW = 32786;
// Greyed unless a mapping row is selected, while removing all needs only that rows exist.
inline constexpr int ID_MAP_REMOVE = 32788;
inline constexpr int ID_MAP_REMOVE_ALL = 32789;
inline constexpr int ID_FROM_PURGE = 32790;
inline constexpr int ID_MAP_EDIT = 32791;
// Needs both a layer name pattern in the filter box and a selected target layer, or the menu greys
// it.
inline constexpr int ID_FROM_MAP_PATTERN = 32792;

// Layer edit dialog.
inline constexpr int IDC_LAYER_LINE_WEIGHT = 1016;
inline constexpr int IDC_LAYER_PLOT_STYLE = 1018;
// Disabled together with the use of plot-style names when the drawing's plot styles are
// colour-dependent.
inline constexpr int IDC_LAYER_PLOT_STYLE_LABEL = 1021;
inline constexpr int IDC_LAYER_COLOR = 1023;
inline constexpr int IDC_LAYER_NAME = 1025;
inline constexpr int IDC_LAYER_NAME_LABEL = 1026;
inline constexpr int IDC_LAYER_LINETYPE = 1028;
inline constexpr int IDC_LAYER_TRANSPARENCY = 1036;

// Settings dialog.
inline constexpr int IDC_WRITE_LOG = 1002;
inline constexpr int IDC_VIEW_LAYERS = 1008;
inline constexpr int IDC_COLOR_BYLAYER = 1013;
inline constexpr int IDC_LTYPE_BYLAYER = 1014;
inline constexpr int IDC_TRANS_BLOCKS = 1015;
inline constexpr int IDC_TRANSPARENCY_BYLAYER = 1037;
