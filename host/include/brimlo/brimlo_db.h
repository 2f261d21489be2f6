// brimlo_db.h - the whole drawing-database interface in one include.
#pragma once

#include "brimlo/bm_cm_color.h"
#include "brimlo/bm_cm_transparency.h"
#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_dictionary.h"
#include "brimlo/bm_db_entity.h"
#include "brimlo/bm_db_line_weight.h"
#include "brimlo/bm_db_object.h"
#include "brimlo/bm_db_object_id_array.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "brimlo/bm_string.h"
#include "brimlo/brim_status.h"
#include "brimlo/resbuf.h"
