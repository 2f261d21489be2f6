// group_check.cpp - whether an undo group changed the drawing at all.
#include "db/group_check.h"

#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "db/access.h"
#include "db/store.h"

namespace brimlo::db {

namespace {

// Decides whether an undo group left the drawing as it found it. begin() records the current
// layer, the units and the next free handle; note() must then see each object before it is
// changed, since it takes the state to compare with. unchanged() compares those states with the
// present ones and, when all agree, puts the change marks back.
LayerState state_of(BmDbLayerTableRecord& r) {
  return {Access::name(r),        Access::flags(r),        Access::off(r),      Access::plottable(r),
          r.isErased(),      Access::color(r),        Access::linetype(r), Access::plot_style(r),
          Access::line_weight(r), Access::transparency(r), Access::changed(r)};
}

}  // namespace

bool LayerState::operator==(const LayerState& o) const {
  // The change marks may differ: they are put back when all else is equal.
  return name == o.name && flags == o.flags && off == o.off && plottable == o.plottable && erased == o.erased &&
         color == o.color && linetype == o.linetype && plot_style == o.plot_style && line_weight == o.line_weight &&
         transparency == o.transparency && (o.changed & Access::kChangedXdata) == (changed & Access::kChangedXdata);
}

void GroupCheck::begin(const Store& store) {
  active_ = true;
  other_ = false;
  clayer_ = store.contents().clayer;
  units_ = store.contents().units;
  first_new_handle_ = store.handle_seed();
  made_.clear();
  layers_.clear();
  tables_.clear();
}

// Relies on new handles being given out from the seed upwards: with a seed of 0x50, 0x4F was there
// before and 0x50 is new.
bool GroupCheck::made_here(const BmDbObject& object) const { return object.handle().value() >= first_new_handle_; }

std::size_t GroupCheck::kept_records(BmDbObject* table) const {
  std::size_t count = 0;
  // A table of five records counts five again after the group adds one and erases it, but six if
  // it stays. Older records count even when erased.
  for (const BmDbSymbolTableRecord* r : Access::records(*BmDbSymbolTable::cast(table)))
    if (!(r->isErased() && made_here(*r))) ++count;
  return count;
}

void GroupCheck::note(BmDbObject* object) {
  if (!active_ || other_ || !object) return;
  // Tested first, so a layer the group made needs no earlier state; it only has to be erased in
  // the end.
  if (made_here(*object)) {
    made_.insert(object);
  } else if (auto* layer = BmDbLayerTableRecord::cast(object)) {
    // try_emplace keeps the state of the first note; later notes of the same layer would already
    // show the group's changes.
    layers_.try_emplace(layer, state_of(*layer));
  } else if (auto* table = BmDbSymbolTable::cast(object)) {
    // Counted at the table's first note only: a translation notes it per layer it adds.
    if (!tables_.count(table)) tables_.emplace(table, std::pair{kept_records(table), Access::changed(*table)});
  } else {
    other_ = true;
  }
}

bool GroupCheck::unchanged(const Store& store) {
  if (!active_ || other_ || store.contents().clayer != clayer_ || !(store.contents().units == units_)) return false;
  for (auto& [layer, before] : layers_)
    if (!(state_of(*layer) == before)) return false;
  for (const BmDbObject* made : made_)
    if (!made->isErased()) return false;
  for (auto& [table, before] : tables_)
    if (kept_records(table) != before.first) return false;
  // Marks are put back only after every comparison has passed, so a false result leaves them as
  // the group set them.
  for (auto& [layer, before] : layers_) Access::changed(*layer) = before.changed;
  for (auto& [table, before] : tables_) Access::changed(*table) = before.second;
  return true;
}

}  // namespace brimlo::db
