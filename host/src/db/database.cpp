// database.cpp - a drawing database: construction, file I/O and its tables.
#include "brimlo/bm_db_database.h"


#include "brimlo/bm_db_dictionary.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "db/access.h"
#include "db/store.h"
#include "db/format.h"
#include "support/file_io.h"
#include "support/text.h"

using brimlo::db::Access;
using brimlo::db::Store;
using brimlo::db::format;


// A database is a thin shell around a Store, which holds the content. Reading fills a fresh Store
// and swaps it in only after success, so a failed read leaves the present drawing untouched.
// Replaced stores that held objects are retired rather than freed, because ids point straight at
// their objects. The id getters look things up in the present store at each call and answer a null
// id for what is absent, which the dictionary and table openers turn into an error.
BmDbDatabase::BmDbDatabase(bool buildDefaultDrawing, bool) : store_ptr_(std::make_unique<Store>(this)) {
  if (!buildDefaultDrawing) return;
  brimlo::db::ReadResult r = format().read_new_drawing(*store_ptr_);
  (void)r;  // the built-in drawing always reads; tests hold it to that
}

// Defined here because destroying a unique_ptr<Store> needs the complete Store type.
BmDbDatabase::~BmDbDatabase() = default;

void BmDbDatabase::replace_store_(std::unique_ptr<Store> fresh) {
  // Ids of the old content stay valid for the life of the database: its
  // objects are kept, as objects that exist no more.
  bool any = false;
  // Marked removed as well as erased, which is how undo marks the objects it takes back.
  store_ptr_->for_each_object([&](BmDbObject& o) {
    Access::remove(o);
    any = true;
  });
  // The old store is held in a local until succeed has taken over from it.
  std::unique_ptr<Store> old = std::move(store_ptr_);
  store_ptr_ = std::move(fresh);
  store_ptr_->succeed(*old);
  // A store without objects has no ids to keep valid, so it is freed on return.
  if (any) retired_.push_back(std::move(old));
}

Brim::ErrorStatus BmDbDatabase::readDwgFile(const wchar_t* fileName, int, bool, const wchar_t*) {
  return read_file_(fileName, nullptr);
}

Brim::ErrorStatus BmDbDatabase::readDwgFilePartial(const wchar_t* fileName, const std::vector<std::wstring>& layers) {
  // The reader gets a pointer to the caller's list, used only during this call; a null pointer
  // means the whole drawing.
  return read_file_(fileName, &layers);
}

// Reads into a store of its own, and every failure returns before replace_store_. A failed read
// changes lastError_ alone, so lastRepairs_ still tells of the last successful one; a null or
// empty name changes neither.
Brim::ErrorStatus BmDbDatabase::read_file_(const wchar_t* fileName, const std::vector<std::wstring>* filter) {
  if (!fileName || !*fileName) return Brim::eInvalidInput;
  std::string path = brimlo::text::narrow(fileName);
  brimlo::io::FileText text;
  Brim::ErrorStatus status = brimlo::io::read_file_text(path, text);
  auto fresh = std::make_unique<Store>(this);
  if (status != Brim::eOk) {
    lastError_ = brimlo::text::widen(path) + L": " + brimErrorStatusText(status);
    return status;
  }
  std::vector<std::string> notes;
  brimlo::db::ReadResult r = format().read(std::move(text), *fresh, filter);
  // Only a partial read gets this second try. In a full read the same status is reported as an
  // error.
  if (filter && r.status == Brim::eDuplicateHandle) {
    // Entities left out keep their handles, so repeated ones cannot be given new ones: the whole drawing loads.
    notes.push_back("opened in full, not partially: a handle of an entity left out is used twice");
    // The first try may have left objects in the store, so the second starts with an empty one.
    fresh = std::make_unique<Store>(this);
    // The text was moved into the first read, so the file has to be read again. It may fail this
    // time, and that status then replaces the duplicate handle.
    status = brimlo::io::read_file_text(path, text);
    if (status == Brim::eOk) r = format().read(std::move(text), *fresh, nullptr);
    else r.status = status;
  }
  if (r.status != Brim::eOk) {
    std::wstring where = r.line ? L" (line " + std::to_wstring(r.line) + L")" : L"";
    std::wstring detail = r.detail.empty() ? L"" : L": " + brimlo::text::widen(r.detail);
    lastError_ = brimlo::text::widen(path) + where + L": " + brimErrorStatusText(r.status) + detail;
    return r.status;
  }
  // Set before the swap, so the new store already has its name when it becomes current.
  fresh->set_filename(fileName);
  replace_store_(std::move(fresh));
  lastError_.clear();
  lastRepairs_.clear();
  // Notes come first, so a partial open that became a full one is told before the reader's own
  // repairs.
  for (const std::string& note : notes) lastRepairs_.push_back(brimlo::text::widen(note));
  for (const std::string& line : r.repairs) lastRepairs_.push_back(brimlo::text::widen(line));
  return Brim::eOk;
}

// Checks everything it can before touching the disk, then hands the writer a sink. The unnamed
// parameters have no effect.
Brim::ErrorStatus BmDbDatabase::saveAs(const wchar_t* fileName, bool, int version, const void*) {
  if (!fileName || !*fileName) return Brim::eInvalidInput;
  if (version != BmDb::kDHL_1032) return Brim::eInvalidDwgVersion;
  // A database built without the default drawing, and not read into since, has no layer table and
  // nothing to save.
  if (!store_ptr_->contents().layer_table) return Brim::eNoDatabase;
  // Runs before the file is opened for writing, on the store that write then puts out.
  format().prepare_for_write(*store_ptr_);
  std::string path = brimlo::text::narrow(fileName);
  Brim::ErrorStatus status = brimlo::io::write_atomically(
      path, [&](brimlo::io::ByteSink& sink) { format().write(*store_ptr_, sink); });
  // A failed save leaves the drawing under its former name.
  if (status == Brim::eOk) store_ptr_->set_filename(fileName);
  return status;
}

const std::wstring& BmDbDatabase::filename() const { return store_ptr_->filename(); }
// This and the next getter return references to members that later reads rewrite; copy the value
// to keep it.
const std::wstring& BmDbDatabase::lastReadError() const { return lastError_; }
const std::vector<std::wstring>& BmDbDatabase::lastReadRepairs() const { return lastRepairs_; }

BmDbObjectId BmDbDatabase::clayer() const {
  // Without a current layer this is layer "0", and a null id when there is no layer table either.
  return store_ptr_->contents().clayer ? store_ptr_->contents().clayer->objectId() : layerZero();
}

Brim::ErrorStatus BmDbDatabase::setClayer(BmDbObjectId layerId) {
  auto* layer = BmDbLayerTableRecord::cast(Access::object(layerId));
  if (!layer) return Brim::eInvalidInput;
  // The store keeps the layer itself as the current one, so a layer of another drawing must not
  // get in. Erased and frozen layers are refused next, each with its own status.
  if (layer->database() != this) return Brim::eWrongDatabase;
  if (layer->isErased()) return Brim::eWasErased;
  if (layer->isFrozen()) return Brim::eCannotBeCurrent;
  store_ptr_->set_current_layer(layer);
  return Brim::eOk;
}

bool BmDbDatabase::plotStyleMode() const { return store_ptr_->contents().color_dependent; }
bool BmDbDatabase::isPartiallyOpened() const { return store_ptr_->contents().unloaded != nullptr; }

// A missing table and a missing name both give a null id, so callers need not check whether a
// drawing is loaded.
static BmDbObjectId record_id(const Store& s, BmDbSymbolTable* table, std::wstring_view name) {
  if (!table) return {};
  BmDbSymbolTableRecord* r = s.lookup(table, name);
  return r ? r->objectId() : BmDbObjectId();
}

// Nothing is cached: after a read, these getters answer from the new store, while ids taken
// earlier still lead to the old objects, which count as erased.
BmDbObjectId BmDbDatabase::continuousLinetype() const { return record_id(*store_ptr_, store_ptr_->contents().linetype_table, L"Continuous"); }
BmDbObjectId BmDbDatabase::byLayerLinetype() const { return record_id(*store_ptr_, store_ptr_->contents().linetype_table, L"ByLayer"); }
BmDbObjectId BmDbDatabase::byBlockLinetype() const { return record_id(*store_ptr_, store_ptr_->contents().linetype_table, L"ByBlock"); }
BmDbObjectId BmDbDatabase::layerZero() const { return record_id(*store_ptr_, store_ptr_->contents().layer_table, L"0"); }
BmDbObjectId BmDbDatabase::modelSpaceId() const { return record_id(*store_ptr_, store_ptr_->contents().block_table, format().names().model_space); }

static BmDbObjectId id_of(BmDbObject* o) { return o ? o->objectId() : BmDbObjectId(); }
BmDbObjectId BmDbDatabase::layerTableId() const { return id_of(store_ptr_->contents().layer_table); }
BmDbObjectId BmDbDatabase::linetypeTableId() const { return id_of(store_ptr_->contents().linetype_table); }
BmDbObjectId BmDbDatabase::textStyleTableId() const { return id_of(store_ptr_->contents().style_table); }
BmDbObjectId BmDbDatabase::regAppTableId() const { return id_of(store_ptr_->contents().regapp_table); }
BmDbObjectId BmDbDatabase::blockTableId() const { return id_of(store_ptr_->contents().block_table); }
BmDbObjectId BmDbDatabase::namedObjectsDictionaryId() const { return id_of(store_ptr_->contents().root); }

// Scans the root dictionary in order, and the first name that matches without regard to case
// decides. An entry whose handle finds no object yields a null id.
static BmDbObjectId root_entry(const Store& s, std::wstring_view name) {
  if (!s.contents().root) return {};
  for (const auto& e : Access::entries(*s.contents().root))
    if (brimlo::text::equal_ignoring_case(e.name, name)) return id_of(s.find(e.handle));
  return {};
}

BmDbObjectId BmDbDatabase::layoutDictionaryId() const { return root_entry(*store_ptr_, format().names().layout_dictionary); }
BmDbObjectId BmDbDatabase::plotStyleNameDictionaryId() const { return root_entry(*store_ptr_, format().names().plot_style_dictionary); }

template <class T>
static Brim::ErrorStatus open_known(T*& out, BmDbObjectId id, BmDb::OpenMode mode) {
  // Cleared first, so the caller holds null rather than an old pointer when the id is null.
  out = nullptr;
  // Also the answer when a drawing is loaded but lacks this one dictionary or table.
  if (id.isNull()) return Brim::eNoDatabase;
  return bmdbOpenObject(out, id, mode);
}

// The type of the caller's pointer picks the instance of open_known, and for getSymbolTable it
// also picks the table.
Brim::ErrorStatus BmDbDatabase::getLayoutDictionary(BmDbDictionary*& d, BmDb::OpenMode m) { return open_known(d, layoutDictionaryId(), m); }
Brim::ErrorStatus BmDbDatabase::getNamedObjectsDictionary(BmDbDictionary*& d, BmDb::OpenMode m) { return open_known(d, namedObjectsDictionaryId(), m); }
Brim::ErrorStatus BmDbDatabase::getPlotStyleNameDictionary(BmDbDictionary*& d, BmDb::OpenMode m) { return open_known(d, plotStyleNameDictionaryId(), m); }
Brim::ErrorStatus BmDbDatabase::getSymbolTable(BmDbLayerTable*& t, BmDb::OpenMode m) { return open_known(t, layerTableId(), m); }
Brim::ErrorStatus BmDbDatabase::getSymbolTable(BmDbLinetypeTable*& t, BmDb::OpenMode m) { return open_known(t, linetypeTableId(), m); }
Brim::ErrorStatus BmDbDatabase::getSymbolTable(BmDbTextStyleTable*& t, BmDb::OpenMode m) { return open_known(t, textStyleTableId(), m); }
Brim::ErrorStatus BmDbDatabase::getSymbolTable(BmDbRegAppTable*& t, BmDb::OpenMode m) { return open_known(t, regAppTableId(), m); }
Brim::ErrorStatus BmDbDatabase::getSymbolTable(BmDbBlockTable*& t, BmDb::OpenMode m) { return open_known(t, blockTableId(), m); }
