// default_drawing.cpp - the DXF text of a new drawing, as pairs.
#include "dxf/default_drawing.h"

#include "dxf/tag_writer.h"

namespace brimlo::dxf {

namespace {

struct Pair {
  int code;
  const char* value;
};

// Handles: tables 1-9, root dictionary A, group C, layouts D, plot styles 12-13,
// model space 17-1A, paper space 1B-1E, records 23-2B; the seed is 2C.
constexpr Pair kDrawing[] = {
    {0, "SECTION"}, {2, "HEADER"},
    {9, "$ACADVER"}, {1, "AC1032"},
    {9, "$DWGCODEPAGE"}, {3, "ANSI_1252"},
    {9, "$INSBASE"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"},
    {9, "$EXTMIN"}, {10, "1e+20"}, {20, "1e+20"}, {30, "1e+20"},
    {9, "$EXTMAX"}, {10, "-1e+20"}, {20, "-1e+20"}, {30, "-1e+20"},
    {9, "$LIMMIN"}, {10, "0.0"}, {20, "0.0"},
    {9, "$LIMMAX"}, {10, "420.0"}, {20, "297.0"},
    {9, "$CLAYER"}, {8, "0"},
    {9, "$CELTYPE"}, {6, "ByLayer"},
    {9, "$CECOLOR"}, {62, "256"},
    {9, "$CELWEIGHT"}, {370, "-1"},
    {9, "$LWDISPLAY"}, {290, "0"},
    {9, "$INSUNITS"}, {70, "6"},
    {9, "$MEASUREMENT"}, {70, "1"},
    {9, "$HANDSEED"}, {5, "2C"},
    {9, "$PSTYLEMODE"}, {290, "0"},
    {0, "ENDSEC"},
    {0, "SECTION"}, {2, "CLASSES"}, {0, "ENDSEC"},
    {0, "SECTION"}, {2, "TABLES"},
    {0, "TABLE"}, {2, "VPORT"}, {5, "8"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "1"},
    {0, "VPORT"}, {5, "23"}, {330, "8"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewportTableRecord"},
    {2, "*Active"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "1.0"}, {12, "210.0"}, {22, "148.5"},
    {13, "0.0"}, {23, "0.0"}, {14, "10.0"}, {24, "10.0"}, {15, "10.0"}, {25, "10.0"}, {16, "0.0"}, {26, "0.0"},
    {36, "1.0"}, {17, "0.0"}, {27, "0.0"}, {37, "0.0"}, {40, "297.0"}, {41, "1.5"}, {42, "50.0"}, {43, "0.0"},
    {44, "0.0"}, {50, "0.0"}, {51, "0.0"}, {71, "0"}, {72, "1000"}, {73, "1"}, {74, "3"}, {75, "0"}, {76, "0"},
    {77, "0"}, {78, "0"}, {281, "0"}, {65, "1"}, {146, "0.0"},
    {0, "ENDTAB"},
    {0, "TABLE"}, {2, "LTYPE"}, {5, "2"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "3"},
    {0, "LTYPE"}, {5, "24"}, {330, "2"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLinetypeTableRecord"},
    {2, "ByBlock"}, {70, "0"}, {3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"},
    {0, "LTYPE"}, {5, "25"}, {330, "2"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLinetypeTableRecord"},
    {2, "ByLayer"}, {70, "0"}, {3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"},
    {0, "LTYPE"}, {5, "26"}, {330, "2"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLinetypeTableRecord"},
    {2, "Continuous"}, {70, "0"}, {3, "Solid line"}, {72, "65"}, {73, "0"}, {40, "0.0"},
    {0, "ENDTAB"},
    {0, "TABLE"}, {2, "LAYER"}, {5, "1"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "1"},
    {0, "LAYER"}, {5, "27"}, {330, "1"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"},
    {2, "0"}, {70, "0"}, {62, "7"}, {6, "Continuous"}, {370, "-3"}, {390, "13"},
    {0, "ENDTAB"},
    {0, "TABLE"}, {2, "STYLE"}, {5, "5"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "1"},
    {0, "STYLE"}, {5, "29"}, {330, "5"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbTextStyleTableRecord"},
    {2, "Standard"}, {70, "0"}, {40, "0.0"}, {41, "1.0"}, {50, "0.0"}, {71, "0"}, {42, "2.5"}, {3, "txt"}, {4, ""},
    {0, "ENDTAB"},
    {0, "TABLE"}, {2, "VIEW"}, {5, "7"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "0"}, {0, "ENDTAB"},
    {0, "TABLE"}, {2, "UCS"}, {5, "6"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "0"}, {0, "ENDTAB"},
    {0, "TABLE"}, {2, "APPID"}, {5, "3"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "1"},
    {0, "APPID"}, {5, "2A"}, {330, "3"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbRegAppTableRecord"},
    {2, "ACAD"}, {70, "0"},
    {0, "ENDTAB"},
    {0, "TABLE"}, {2, "DIMSTYLE"}, {5, "4"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "1"},
    {100, "AcDbDimStyleTable"},
    {0, "DIMSTYLE"}, {105, "2B"}, {330, "4"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbDimStyleTableRecord"},
    {2, "Standard"}, {70, "0"}, {40, "1.0"}, {41, "2.5"}, {42, "0.625"}, {43, "3.75"}, {44, "1.25"}, {140, "2.5"},
    {141, "2.5"}, {147, "0.625"}, {77, "1"}, {78, "8"}, {271, "2"}, {272, "2"}, {340, "29"},
    {0, "ENDTAB"},
    {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "9"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "2"},
    {0, "BLOCK_RECORD"}, {5, "17"}, {330, "9"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
    {2, "*Model_Space"}, {340, "1A"}, {70, "0"}, {280, "1"}, {281, "0"},
    {0, "BLOCK_RECORD"}, {5, "1B"}, {330, "9"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
    {2, "*Paper_Space"}, {340, "1E"}, {70, "0"}, {280, "1"}, {281, "0"},
    {0, "ENDTAB"},
    {0, "ENDSEC"},
    {0, "SECTION"}, {2, "BLOCKS"},
    {0, "BLOCK"}, {5, "18"}, {330, "17"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
    {2, "*Model_Space"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, "*Model_Space"}, {1, ""},
    {0, "ENDBLK"}, {5, "19"}, {330, "17"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"},
    {0, "BLOCK"}, {5, "1C"}, {330, "1B"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"}, {100, "AcDbBlockBegin"},
    {2, "*Paper_Space"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, "*Paper_Space"}, {1, ""},
    {0, "ENDBLK"}, {5, "1D"}, {330, "1B"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"}, {100, "AcDbBlockEnd"},
    {0, "ENDSEC"},
    {0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"},
    {0, "SECTION"}, {2, "OBJECTS"},
    {0, "DICTIONARY"}, {5, "A"}, {330, "0"}, {100, "AcDbDictionary"}, {281, "1"},
    {3, "ACAD_GROUP"}, {350, "C"}, {3, "ACAD_LAYOUT"}, {350, "D"}, {3, "ACAD_PLOTSTYLENAME"}, {350, "12"},
    {0, "DICTIONARY"}, {5, "C"}, {330, "A"}, {100, "AcDbDictionary"}, {281, "1"},
    {0, "DICTIONARY"}, {5, "D"}, {330, "A"}, {100, "AcDbDictionary"}, {281, "1"},
    {3, "Layout1"}, {350, "1E"}, {3, "Model"}, {350, "1A"},
    {0, "ACDBDICTIONARYWDFLT"}, {5, "12"}, {330, "A"}, {100, "AcDbDictionary"}, {281, "1"},
    {3, "Normal"}, {350, "13"}, {100, "AcDbDictionaryWithDefault"}, {340, "13"},
    {0, "ACDBPLACEHOLDER"}, {5, "13"}, {330, "12"},
    {0, "LAYOUT"}, {5, "1A"}, {330, "D"}, {100, "AcDbPlotSettings"}, {1, ""}, {4, "A3"}, {6, ""},
    {40, "7.5"}, {41, "20.0"}, {42, "7.5"}, {43, "20.0"}, {44, "420.0"}, {45, "297.0"}, {46, "0.0"}, {47, "0.0"},
    {48, "0.0"}, {49, "0.0"}, {140, "0.0"}, {141, "0.0"}, {142, "1.0"}, {143, "1.0"}, {70, "1024"}, {72, "1"},
    {73, "1"}, {74, "5"}, {7, ""}, {75, "16"}, {76, "0"}, {77, "2"}, {78, "300"}, {147, "1.0"}, {148, "0.0"},
    {149, "0.0"},
    {100, "AcDbLayout"}, {1, "Model"}, {70, "1"}, {71, "0"}, {10, "0.0"}, {20, "0.0"}, {11, "420.0"}, {21, "297.0"},
    {12, "0.0"}, {22, "0.0"}, {32, "0.0"}, {14, "1e+20"}, {24, "1e+20"}, {34, "1e+20"}, {15, "-1e+20"},
    {25, "-1e+20"}, {35, "-1e+20"}, {146, "0.0"}, {13, "0.0"}, {23, "0.0"}, {33, "0.0"}, {16, "1.0"}, {26, "0.0"},
    {36, "0.0"}, {17, "0.0"}, {27, "1.0"}, {37, "0.0"}, {76, "1"}, {330, "17"},
    {0, "LAYOUT"}, {5, "1E"}, {330, "D"}, {100, "AcDbPlotSettings"}, {1, ""}, {4, "A3"}, {6, ""},
    {40, "7.5"}, {41, "20.0"}, {42, "7.5"}, {43, "20.0"}, {44, "420.0"}, {45, "297.0"}, {46, "0.0"}, {47, "0.0"},
    {48, "0.0"}, {49, "0.0"}, {140, "0.0"}, {141, "0.0"}, {142, "1.0"}, {143, "1.0"}, {70, "0"}, {72, "1"},
    {73, "1"}, {74, "5"}, {7, ""}, {75, "16"}, {76, "0"}, {77, "2"}, {78, "300"}, {147, "1.0"}, {148, "0.0"},
    {149, "0.0"},
    {100, "AcDbLayout"}, {1, "Layout1"}, {70, "1"}, {71, "1"}, {10, "0.0"}, {20, "0.0"}, {11, "420.0"},
    {21, "297.0"}, {12, "0.0"}, {22, "0.0"}, {32, "0.0"}, {14, "1e+20"}, {24, "1e+20"}, {34, "1e+20"},
    {15, "-1e+20"}, {25, "-1e+20"}, {35, "-1e+20"}, {146, "0.0"}, {13, "0.0"}, {23, "0.0"}, {33, "0.0"},
    {16, "1.0"}, {26, "0.0"}, {36, "0.0"}, {17, "0.0"}, {27, "1.0"}, {37, "0.0"}, {76, "1"}, {330, "1B"},
    {0, "ENDSEC"},
    {0, "EOF"},
};

}  // namespace

std::string default_drawing_text() {
  StringSink sink;
  TagWriter writer(sink, LineStyle{});
  for (const Pair& p : kDrawing) writer.tag(p.code, p.value);
  return std::move(sink.text);
}

}  // namespace brimlo::dxf
