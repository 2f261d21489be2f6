// system_variables.cpp - the table of system variables.
#include "editor/system_variables.h"

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>

#include "brimlo/bm_db_line_weight.h"
#include "brimlo/brimlo_db.h"
#include "db/store.h"
#include "editor/session.h"
#include "support/text.h"

namespace brimlo::editor {

namespace {

// Reads and writes system variables by name through one table, whose entries hold a type and the
// functions that get and set the value. Setting first finds the entry, refuses a read-only one and
// converts the value to the entry's type, so setters need to check only range and meaning. The
// values themselves live in the session, the current drawing or its database, not in the table.
// Strings handed out are allocated with malloc and pass to the caller, who frees them.
wchar_t* copy_string(const std::wstring& s) {
  auto* out = static_cast<wchar_t*>(std::malloc((s.size() + 1) * sizeof(wchar_t)));
  if (out) std::wmemcpy(out, s.c_str(), s.size() + 1);
  return out;
}

// Only the listed weights are taken, not the range they span: 25 is valid and 26 is not.
bool valid_line_weight(int w) {
  static constexpr int kWeights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (int k : kWeights)
    if (k == w) return true;
  return false;
}

// One row of the table. get fills in both the type and the value, and returns false when there is
// nothing to read, for example with no drawing open.
struct Variable {
  const wchar_t* name;
  int type;  ///< RTSHORT, RTLONG or RTSTR
  std::function<bool(Session&, resbuf&)> get;
  /// Null for a read-only variable. Gets the value already type-checked.
  std::function<bool(Session&, const resbuf&, std::wstring&)> set;
};

// Null when no drawing is open; callers must test it, as variables can be asked for at any time.
db::Store* drawing(Session& s) { return s.current() ? &brimlo::db::store_of(s.current()->db()) : nullptr; }

bool put_short(resbuf& v, int value) {
  v.restype = RTSHORT;
  v.resval.rint = static_cast<short>(value);
  return true;
}

bool put_string(resbuf& v, const std::wstring& value) {
  v.restype = RTSTR;
  v.resval.rstring = copy_string(value);
  return v.resval.rstring != nullptr;
}

// field is an accessor that returns a reference, so the same one serves to read and to assign.
// Both bounds are allowed: CMDECHO takes 0 and 1, and 2 is refused.
Variable short_in_range(const wchar_t* name, short& (Session::*field)(), int low, int high) {
  return {name, RTSHORT, [field](Session& s, resbuf& v) { return put_short(v, (s.*field)()); },
          [field, low, high](Session& s, const resbuf& v, std::wstring& reason) {
            if (v.resval.rint < low || v.resval.rint > high) {
              reason = L"value out of range " + std::to_wstring(low) + L" to " + std::to_wstring(high);
              return false;
            }
            (s.*field)() = v.resval.rint;
            return true;
          }};
}

// Like short_in_range, but the value belongs to the current drawing, so both reading and setting
// fail without one.
Variable drawing_unit(const wchar_t* name, int db::Store::Units::*field, int low, int high) {
  return {name, RTSHORT,
          [field](Session& s, resbuf& v) {
            db::Store* d = drawing(s);
            return d && put_short(v, d->contents().units.*field);
          },
          [field, low, high](Session& s, const resbuf& v, std::wstring& reason) {
            db::Store* d = drawing(s);
            if (!d) return false;
            if (v.resval.rint < low || v.resval.rint > high) {
              reason = L"value out of range " + std::to_wstring(low) + L" to " + std::to_wstring(high);
              return false;
            }
            // A header value: the undo group keeps the units as they were.
            db::Store::Units units = d->contents().units;
            // One field of a copy is changed and the whole goes back through set_units; writing to
            // the contents directly would pass the undo group by.
            units.*field = v.resval.rint;
            d->set_units(units);
            return true;
          }};
}

// Built on the first call and kept for the life of the program, so the pointers that find returns
// stay valid.
const std::vector<Variable>& variables() {
  static const std::vector<Variable> table = {
      short_in_range(L"CMDECHO", &Session::cmdecho, 0, 1),
      {L"UNDOCTL", RTSHORT,
       [](Session& s, resbuf& v) {
         if (!s.current()) return false;
         UndoJournal& j = s.current()->undo();
         // Gives 0 with undo off, 1 with it on, and 9 while an explicit group is open.
         return put_short(v, j.enabled() ? 1 + (j.explicit_groups() > 0 ? 8 : 0) : 0);
       },
       nullptr},
      {L"DWGPREFIX", RTSTR, [](Session& s, resbuf& v) { return s.current() && put_string(v, s.current()->prefix()); },
       nullptr},
      {L"DWGNAME", RTSTR, [](Session& s, resbuf& v) { return s.current() && put_string(v, s.current()->name()); },
       nullptr},
      {L"DWGTITLED", RTSHORT, [](Session& s, resbuf& v) { return s.current() && put_short(v, s.current()->titled()); },
       nullptr},
      {L"LOGINNAME", RTSTR, [](Session& s, resbuf& v) { return put_string(v, s.login_name()); }, nullptr},
      short_in_range(L"LWUNITS", &Session::lwunits, 0, 1),
      {L"LWDEFAULT", RTSHORT, [](Session& s, resbuf& v) { return put_short(v, s.lwdefault()); },
       [](Session& s, const resbuf& v, std::wstring& reason) {
         if (!valid_line_weight(v.resval.rint)) {
           reason = L"not a standard line weight";
           return false;
         }
         s.lwdefault() = v.resval.rint;
         return true;
       }},
      {L"CLAYER", RTSTR,
       [](Session& s, resbuf& v) {
         if (!s.current()) return false;
         BmDbLayerTableRecord* layer = nullptr;
         if (bmdbOpenObject(layer, s.current()->db().clayer(), BmDb::kForRead) != Brim::eOk) return false;
         // The name is copied before the layer is closed, and the layer is closed whether or not
         // the copy succeeded.
         bool ok = put_string(v, layer->name());
         layer->close();
         return ok;
       },
       [](Session& s, const resbuf& v, std::wstring& reason) {
         if (!s.current()) return false;
         BmDbDatabase& db = s.current()->db();
         BmDbLayerTable* table = nullptr;
         if (db.getSymbolTable(table, BmDb::kForRead) != Brim::eOk) return false;
         BmDbObjectId id;
         Brim::ErrorStatus found = table->getIdAt(v.resval.rstring, id);
         // Closed before the result is looked at, so that the table does not stay open when the
         // layer is missing.
         table->close();
         if (found != Brim::eOk) {
           reason = L"no layer named \"" + std::wstring(v.resval.rstring) + L"\"";
           return false;
         }
         // An existing layer can still be refused by the database; its status text then becomes
         // the reason.
         if (Brim::ErrorStatus st = db.setClayer(id); st != Brim::eOk) {
           reason = std::wstring(brimErrorStatusText(st));
           return false;
         }
         return true;
       }},
      drawing_unit(L"LUNITS", &db::Store::Units::lunits, 1, 5),
      drawing_unit(L"LUPREC", &db::Store::Units::luprec, 0, 8),
      drawing_unit(L"AUNITS", &db::Store::Units::aunits, 0, 4),
      drawing_unit(L"AUPREC", &db::Store::Units::auprec, 0, 8),
      // Kilobytes of the undo groups each drawing keeps; past them the oldest go.
      {L"UNDOMEMORY", RTLONG,
       [](Session& s, resbuf& v) {
         v.restype = RTLONG;
         // Rounded down to whole kilobytes, so 1536 bytes read as 1. A limit too large for the
         // 32-bit value reads as 2147483647.
         v.resval.rlong = static_cast<std::int32_t>(std::min<std::uint64_t>(s.undo_limit() / 1024, 0x7FFFFFFF));
         return true;
       },
       [](Session& s, const resbuf& v, std::wstring& reason) {
         if (v.resval.rlong < 1) {
           reason = L"value out of range 1 to 2147483647";
           return false;
         }
         // Widened before multiplying: from 2097152 kilobytes on, the product no longer fits in 32
         // bits.
         s.set_undo_limit(static_cast<std::uint64_t>(v.resval.rlong) * 1024);
         return true;
       }},
      {L"SUPPORTPATH", RTSTR, [](Session& s, resbuf& v) { return put_string(v, s.support_path_text()); },
       [](Session& s, const resbuf& v, std::wstring&) {
         // Not null here, since set_system_variable has refused a null string.
         s.set_support_path(v.resval.rstring);
         return true;
       }},
  };
  return table;
}

// Case is ignored, so "clayer" finds CLAYER; null when no entry has the name.
const Variable* find(const std::wstring& name) {
  for (const Variable& v : variables())
    if (text::equal_ignoring_case(v.name, name)) return &v;
  return nullptr;
}

}  // namespace

bool get_system_variable(Session& session, const std::wstring& name, resbuf& value) {
  const Variable* v = find(name);
  // Set first, so that an unknown name leaves RTNONE and not an old type.
  value.restype = RTNONE;
  return v && v->get(session, value);
}

bool set_system_variable(Session& session, const std::wstring& name, const resbuf& value, std::wstring& reason) {
  const Variable* v = find(name);
  if (!v) {
    reason = L"unknown variable " + name;
    return false;
  }
  if (!v->set) {
    reason = name + L" is read-only";
    return false;
  }
  // The conversion works on a copy, as the caller's value is const; the copy is cut off from the
  // chain it came from.
  resbuf typed = value;
  typed.rbnext = nullptr;
  if (v->type == RTSHORT) {
    // A long is accepted where a short is wanted if it fits: 25 passes, while 40000 is refused.
    // Reals are refused even when whole.
    bool integral = value.restype == RTSHORT || (value.restype == RTLONG && value.resval.rlong >= -32768 &&
                                                 value.resval.rlong <= 32767);
    if (!integral) {
      reason = name + L" takes an integer";
      return false;
    }
    if (value.restype == RTLONG) {
      typed.restype = RTSHORT;
      // Type and value change together, because setters of short variables read rint.
      typed.resval.rint = static_cast<short>(value.resval.rlong);
    }
  } else if (v->type == RTLONG) {
    if (value.restype != RTSHORT && value.restype != RTLONG) {
      reason = name + L" takes an integer";
      return false;
    }
    typed.restype = RTLONG;
    // Read from value, the untouched original, through the member its own type names; a short 512
    // becomes a long 512.
    typed.resval.rlong = value.restype == RTSHORT ? value.resval.rint : value.resval.rlong;
  } else if (value.restype != RTSTR || !value.resval.rstring) {
    reason = name + L" takes a string";
    return false;
  }
  return v->set(session, typed, reason);
}

}  // namespace brimlo::editor
