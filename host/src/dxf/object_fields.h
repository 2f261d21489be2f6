// object_fields.h - the DXF mapping of the modelled object classes: which
// class models a type, and reading the modelled fields from its tags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "dxf/tokenizer.h"

namespace brimlo::db {
class Store;
}

namespace brimlo::dxf {

/// Names that could not be resolved while reading, resolved at the end.
struct Pending {
  std::vector<std::pair<BmDbBlockReference*, std::wstring>> block_names;
  std::vector<std::pair<BmDbEntity*, std::wstring>> layer_names;
  std::vector<std::pair<BmDbEntity*, std::wstring>> linetype_names;
  std::vector<std::pair<BmDbLayerTableRecord*, std::wstring>> layer_linetypes;
  std::wstring block_begin_name;  ///< group 2 of the last BLOCK read
};

BmDbObject* create_object(std::string_view type, const std::vector<RawTag>& tags);
BmDbSymbolTable* create_table(std::string_view table_name);

/// Handle and owner of an object (0 when absent); false on a malformed handle.
bool read_identity(std::string_view type, const std::vector<RawTag>& tags, std::uint64_t& handle,
                   std::uint64_t& owner);
/// Reads the modelled fields; false with a reason on a malformed value.
bool load_fields(BmDbObject& object, const std::vector<RawTag>& tags, db::Store& store, Pending& pending,
                 std::string& reason);

bool parse_handle(std::string_view text, std::uint64_t& handle);
std::string format_handle(std::uint64_t handle);

}  // namespace brimlo::dxf
