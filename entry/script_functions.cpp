// script_functions.cpp - the table of the module's script functions.
#include "entry/script_functions.h"

const ScriptFunction g_scriptFunctions[] = {
    {L"NOVI-STRATMAP", StratmapScripted},
    {L"", nullptr},
};
