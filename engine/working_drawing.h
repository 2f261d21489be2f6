// working_drawing.h - the drawing the translator works on.
#pragma once

#include "brimlo/bm_db_database.h"

inline BmDbDatabase* WorkingDatabase() { return bmdbHostApplicationServices()->workingDatabase(); }
