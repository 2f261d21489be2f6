// object_types.h - the one table of the DXF object types the host models:
// the class that models each type, the subclass marker of the data the host
// reads from it and the group code of its handle; the symbol tables, each
// with the type of its records, in the order files list them.
#pragma once

#include <span>
#include <string_view>

#include "brimlo/brimlo_db.h"

namespace brimlo::db {
class Store;
}

namespace brimlo::dxf {

class TagView;

/// A symbol table; its records have its name as their type.
struct TableType {
  std::string_view name;
  std::string_view record_marker;  ///< the subclass of a record's own data
  BmDbSymbolTable* (*make_table)(db::Store& store);
  BmDbSymbolTableRecord* (*make_record)(db::Store& store);
  /// Makes the table the store's own table of its kind, for those it keeps one of.
  void (*attach)(db::Store& store, BmDbSymbolTable* table);
};

/// The symbol tables in the order AC1032 files list them.
std::span<const TableType> table_types();
/// The table of that name, or of records of that type; null when none.
const TableType* table_type(std::string_view name);
/// Position of a table in file order; past every known table for unknown ones.
std::size_t table_rank(std::string_view name);

/// Types that mark the file's structure: never an object where an object stands.
bool is_structural(std::string_view type);
/// The group code of the handle of an object of that type: 5, or 105 for dimension styles.
int handle_code(std::string_view type);
/// The subclass marker of the data the host reads from an object of that
/// type (records, viewports, dictionaries, layouts ...); "" when none.
std::string_view data_marker(std::string_view type);

/// Whether the class that models the view's type is an entity's.
bool models_entity(const TagView& view);
/// How an object of the view's type is made: a record of a table, or by a
/// function of the view. Chosen from the view alone, before the store is at hand.
struct ObjectMaker {
  const TableType* table = nullptr;
  BmDbObject* (*make)(db::Store&, const TagView&) = nullptr;
};
ObjectMaker maker_of(const TagView& view);
/// A new object of the class that models the view's type (flags decide among
/// polylines, vertices and inserts), made in the store's memory; an unknown
/// type with entity data is an entity.
BmDbObject* create_object(db::Store& store, const TagView& view);
/// The same, made as chosen already for that view.
BmDbObject* create_object(db::Store& store, const TagView& view, ObjectMaker maker);
/// A new table of the class that models it, made in the store's memory.
BmDbSymbolTable* create_table(db::Store& store, std::string_view name);

}  // namespace brimlo::dxf
