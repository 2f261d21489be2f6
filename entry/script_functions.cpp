// script_functions.cpp - the table of the module's script functions.
#include "entry/script_functions.h"

const ScriptFunction g_scriptFunctions[] = {
    {L"NOVI-STRATMAP", StratmapScripted},
    {L"STRATMAP-EXPORT-CSV", ExportMappingTable},
    {L"STRATMAP-IMPORT-CSV", ImportMappingTable},
    {L"", nullptr},
};
