// writer.h - writes a store as DXF of the current release.
#pragma once

#include "dxf/tag_writer.h"

namespace brimlo::db {
class Store;
}

namespace brimlo::dxf {

/// Makes the store consistent for strict readers before it is written:
/// every layer has a plot style, every application used by extended data is
/// registered.
void prepare_for_write(db::Store& store);
/// Writes the whole drawing. Objects that did not change are written as
/// they were read; changed ones have their modelled values replaced in place.
void write(const db::Store& store, ByteSink& sink);

}  // namespace brimlo::dxf
