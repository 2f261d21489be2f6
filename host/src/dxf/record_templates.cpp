// record_templates.cpp - the text new records start from.
#include "dxf/record_templates.h"

#include "dxf/names.h"

namespace brimlo::dxf {

// Builds the starting text of a blank record in two parts: a head shared by the four supported
// classes, with handle and owner 0, then the fields of the record's own subclass. The class test
// at the top turns other records away with an empty string, which is why the last case in the head
// and the final return can take a registered application for granted.
std::string record_template(const BmDbSymbolTableRecord& record) {
  if (!record.isKindOf(BmDbLayerTableRecord::desc()) && !record.isKindOf(BmDbLinetypeTableRecord::desc()) &&
      !record.isKindOf(BmDbTextStyleTableRecord::desc()) && !record.isKindOf(BmDbRegAppTableRecord::desc()))
    return {};
  std::string head = "  0\n" + std::string(record.isKindOf(BmDbLayerTableRecord::desc())      ? "LAYER"
                                            : record.isKindOf(BmDbLinetypeTableRecord::desc()) ? "LTYPE"
                                            : record.isKindOf(BmDbTextStyleTableRecord::desc()) ? "STYLE"
                                                                                               : "APPID") +
                     "\n  5\n0\n330\n0\n100\n" + std::string(names::kSubclassRecord) + "\n";
  if (record.isKindOf(BmDbLayerTableRecord::desc()))
    return head + "100\n" + std::string(names::kSubclassLayer) + "\n  2\n0\n 70\n0\n 62\n7\n  6\nContinuous\n370\n-3\n";
  // Codes and values alternate line by line, so the empty line after 3 is itself a value; without
  // it, each later code would be read as a value.
  if (record.isKindOf(BmDbLinetypeTableRecord::desc()))
    return head + "100\n" + std::string(names::kSubclassLinetype) + "\n  2\n0\n 70\n0\n  3\n\n 72\n65\n 73\n0\n 40\n0.0\n";
  if (record.isKindOf(BmDbTextStyleTableRecord::desc()))
    return head + "100\n" + std::string(names::kSubclassTextStyle) +
           "\n  2\n0\n 70\n0\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n0\n 42\n2.5\n  3\ntxt\n  4\n\n";
  return head + "100\n" + std::string(names::kSubclassRegApp) + "\n  2\n0\n 70\n0\n";
}

}  // namespace brimlo::dxf
