// format.h - what the database asks of the file format its objects are kept
// in: reading and writing files, and the few things it reads in or makes of an
// object's text. The format's own code builds on the database and installs
// itself when the host library loads, so that the database never names it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "support/byte_sink.h"
#include "support/file_text.h"

namespace brimlo::db {

class Store;
struct XdataItem;

/// The outcome of reading a file into a store.
struct ReadResult {
  Brim::ErrorStatus status = Brim::eOk;
  std::size_t line = 0;  ///< where the fault was found; 0 when it has no line
  std::string detail;
  /// On success: one line per kind of repair or conversion the drawing needed
  /// ("repaired 3 entities that named a missing owner").
  std::vector<std::string> repairs;
};

/// Names the format gives objects that the database treats apart.
struct FormatNames {
  std::wstring_view model_space;  ///< the model space block
  std::wstring_view paper_space;  ///< the active layout's block; the others' names start so
  std::wstring_view layout_dictionary;
  std::wstring_view plot_style_dictionary;
  std::wstring_view layer_description_app;  ///< the application whose extended data holds a layer's description
  std::wstring_view host_app;               ///< the application every drawing registers
  std::string_view placeholder_type;        ///< the type of plot-style name placeholders
};

/// A text style or block that an entity's text names.
enum class NamedIn { kTextStyle, kDimensionBlock };

class Format {
 public:
  virtual ~Format() = default;

  virtual const FormatNames& names() const = 0;

  /// Reads a whole file into an empty store; on failure the store must be
  /// thrown away. With layers the read is partial: of model space and the
  /// layouts only entities on those layers (names or wildcard patterns) load.
  virtual ReadResult read(io::FileText text, Store& store, const std::vector<std::wstring>* layers) const = 0;
  /// Reads a new drawing into an empty store.
  virtual ReadResult read_new_drawing(Store& store) const = 0;
  /// Makes the store consistent for strict readers before it is written.
  virtual void prepare_for_write(Store& store) const = 0;
  virtual void write(const Store& store, io::ByteSink& sink) const = 0;

  /// The text a new record of that class starts from; empty when the class has none.
  virtual std::string record_template(const BmDbSymbolTableRecord& record) const = 0;
  /// The text of a new plot-style name placeholder owned by that object.
  virtual std::string placeholder_text(std::uint64_t owner) const = 0;
  /// A copy of a record of another store, made from its text without its
  /// reactors and dictionaries, as an object of store under that handle;
  /// null when the text holds no object. A layer's linetype is left unset
  /// and its name returned, to be resolved in the store it came from.
  virtual BmDbObject* copy_record(std::string_view source_text, Store& store, std::uint64_t handle,
                                  std::optional<std::wstring>& layer_linetype) const = 0;
  /// Reads an entity's modelled values again from its own text; its layer stays.
  virtual void reload_entity(Store& store, BmDbEntity& entity) const = 0;

  /// The items of the extended data that stand at the end of an object's text.
  virtual std::vector<XdataItem> xdata(std::string_view object_text) const = 0;
  /// The value of an object's first pair of that code before its extended data.
  virtual std::optional<std::string_view> value_of(std::string_view object_text, int code) const = 0;
  /// Calls found with each text style an entity's text names (when styles)
  /// and the block a dimension's text draws with (when blocks).
  virtual void names_in_entity(std::string_view entity_text, bool styles, bool blocks,
                               const std::function<void(NamedIn, std::string_view)>& found) const = 0;
};

/// Called once, when the format's code loads.
void install_format(const Format& format);
/// The installed format.
const Format& format();

}  // namespace brimlo::db
