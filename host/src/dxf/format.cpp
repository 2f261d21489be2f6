// format.cpp - DXF as the database's file format, installed when the host
// library loads.
#include "db/format.h"

#include "db/access.h"
#include "db/store.h"
#include "dxf/default_drawing.h"
#include "dxf/names.h"
#include "dxf/object_fields.h"
#include "dxf/object_scan.h"
#include "dxf/reader.h"
#include "dxf/record_templates.h"
#include "dxf/tag_edit.h"
#include "dxf/values.h"
#include "dxf/writer.h"

namespace brimlo::dxf {

namespace {

// Gives the database its drawings and object texts in DXF. Most methods forward to functions of
// this namespace, while placeholder_text and copy_record build new text themselves. The class
// holds only a constant table of names, so a single const instance can serve every store. That
// instance is handed to the database during static initialization.
class DxfFormat final : public db::Format {
 public:
  const db::FormatNames& names() const override { return names_; }

  // A null list reads the whole drawing; any other list, even an empty one, reads through a
  // filter. The filter lives only until parse returns, so anything the store needs later must be
  // copied out of it.
  db::ReadResult read(io::FileText text, db::Store& store, const std::vector<std::wstring>* layers) const override {
    if (!layers) return parse(std::move(text), store);
    EntityFilter filter{*layers};
    return parse(std::move(text), store, &filter);
  }
  db::ReadResult read_new_drawing(db::Store& store) const override { return parse(default_drawing_text(), store); }
  void prepare_for_write(db::Store& store) const override { dxf::prepare_for_write(store); }
  void write(const db::Store& store, io::ByteSink& sink) const override { dxf::write(store, sink); }

  std::string record_template(const BmDbSymbolTableRecord& record) const override {
    return dxf::record_template(record);
  }
  std::string placeholder_text(std::uint64_t owner) const override {
    return "  0\n" + std::string(names_.placeholder_type) + "\n  5\n0\n330\n" + format_handle(owner) + "\n";
  }
  BmDbObject* copy_record(std::string_view source_text, db::Store& store, std::uint64_t handle,
                          std::optional<std::wstring>& layer_linetype) const override {
    // The source's tags, less its application groups, are written out as new text first. The store
    // is then given that text to keep, because the sink ends with this call.
    TagEdit edit(source_text);
    edit.drop_app_groups();
    StringSink sink;
    TagWriter writer(sink, LineStyle{});
    for (const auto& t : edit.tags()) writer.tag(t.code, t.value);
    Pending pending;
    BmDbObject* object = object_from_text(store.keep(std::move(sink.text)), store, pending, handle);
    // The linetype comes back as a name because the pending list ends with this call. When the
    // record names none, the caller's value stays as it was.
    if (!pending.layer_linetypes.empty()) layer_linetype = pending.layer_linetypes.front().second;
    return object;
  }
  void reload_entity(db::Store& store, BmDbEntity& entity) const override { dxf::reload_entity(store, entity); }

  std::vector<db::XdataItem> xdata(std::string_view object_text) const override {
    return xdata_from_text(object_text);
  }
  std::optional<std::string_view> value_of(std::string_view object_text, int code) const override {
    return dxf::value_of(object_text, code);
  }
  void names_in_entity(std::string_view entity_text, bool styles, bool blocks,
                       const std::function<void(db::NamedIn, std::string_view)>& found) const override {
    dxf::names_in_entity(entity_text, styles, blocks, found);
  }

 private:
  db::FormatNames names_{.model_space = names::kModelSpaceW,
                         .paper_space = names::kPaperSpaceW,
                         .layout_dictionary = names::kLayoutDictionary,
                         .plot_style_dictionary = names::kPlotStyleDictionary,
                         .layer_description_app = names::kLayerDescriptionApp,
                         .host_app = names::kHostApp,
                         .placeholder_type = "ACDBPLACEHOLDER"};
};

// Must stay above g_installed: variables of one file are initialized in order of definition, so
// the names are filled in before install_format gets the object.
const DxfFormat g_format;
// The database reads and writes drawings through it from the start.
[[maybe_unused]] const bool g_installed = (db::install_format(g_format), true);

}  // namespace

}  // namespace brimlo::dxf
