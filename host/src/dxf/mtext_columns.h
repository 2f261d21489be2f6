// mtext_columns.h - MTEXT columns of files before R2018 in the form that
// current files keep them.
#pragma once

#include <string>
#include <vector>

namespace brimlo::db {
class Store;
}

namespace brimlo::dxf {

/// Files before R2018 keep each further column of an MTEXT as an MTEXT of
/// its own, linked from the first by extended data; current files keep all
/// columns in the first MTEXT, whose text runs on through them. Joins the
/// linked MTEXTs' text to the first's, gives it the column data as its
/// embedded object and erases them. A note says how many were merged, and
/// one names each MTEXT left as it was because a column of it is not loaded.
void merge_mtext_columns(db::Store& store, std::vector<std::string>& notes);

}  // namespace brimlo::dxf
