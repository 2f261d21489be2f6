// names.h - identifiers that the DXF format itself requires inside files:
// header variables, dictionary keys, application and subclass names. They are
// data, and kept here in one place.
#pragma once

#include <string_view>

namespace brimlo::dxf::names {

inline constexpr std::string_view kVarRelease = "$ACADVER";
inline constexpr std::string_view kVarHandseed = "$HANDSEED";
inline constexpr std::string_view kVarClayer = "$CLAYER";
inline constexpr std::string_view kVarCeltype = "$CELTYPE";
inline constexpr std::string_view kVarPlotStyleMode = "$PSTYLEMODE";
inline constexpr std::string_view kVarCodepage = "$DWGCODEPAGE";

inline constexpr std::string_view kCurrentRelease = "AC1032";
inline constexpr std::string_view kFirstUtf8Release = "AC1021";

inline constexpr std::wstring_view kLayoutDictionary = L"ACAD_LAYOUT";
inline constexpr std::wstring_view kPlotStyleDictionary = L"ACAD_PLOTSTYLENAME";
inline constexpr std::wstring_view kDefaultPlotStyle = L"Normal";

/// The application under which layer transparency is stored as extended data.
inline constexpr std::wstring_view kTransparencyApp = L"AcCmTransparency";
inline constexpr std::string_view kTransparencyAppUtf8 = "AcCmTransparency";
/// The application every drawing registers first.
inline constexpr std::wstring_view kHostApp = L"ACAD";

inline constexpr std::string_view kModelSpace = "*Model_Space";
inline constexpr std::string_view kPaperSpace = "*Paper_Space";
inline constexpr std::wstring_view kModelSpaceW = L"*Model_Space";
inline constexpr std::wstring_view kPaperSpaceW = L"*Paper_Space";

inline constexpr std::string_view kSubclassEntity = "AcDbEntity";
inline constexpr std::string_view kSubclassSymbolTable = "AcDbSymbolTable";
inline constexpr std::string_view kSubclassRecord = "AcDbSymbolTableRecord";
inline constexpr std::string_view kSubclassLayer = "AcDbLayerTableRecord";
inline constexpr std::string_view kSubclassLinetype = "AcDbLinetypeTableRecord";
inline constexpr std::string_view kSubclassTextStyle = "AcDbTextStyleTableRecord";
inline constexpr std::string_view kSubclassRegApp = "AcDbRegAppTableRecord";
inline constexpr std::string_view kSubclassBlockRecord = "AcDbBlockTableRecord";
inline constexpr std::string_view kSubclassViewport = "AcDbViewport";
inline constexpr std::string_view kSubclassDictionary = "AcDbDictionary";
inline constexpr std::string_view kSubclassLayout = "AcDbLayout";

}  // namespace brimlo::dxf::names
