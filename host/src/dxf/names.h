// names.h - identifiers that the DXF format itself requires inside files:
// header variables, dictionary keys, application and subclass names. They are
// data, and kept here in one place.
#pragma once

#include <string_view>

namespace brimlo::dxf::names {

// Fixed strings that the reader compares with what a drawing holds, and some that it writes when
// it builds tags. Narrow constants match the raw values of tags, while wide ones suit names
// already widened for the store; a string needed both ways stands here twice, and the two
// spellings have to agree. As views of literals they last as long as the program, so a tag being
// built can hold one without owning it. The loaders use the subclass names to tell apart equal
// group codes in different parts of one object.
inline constexpr std::string_view kVarRelease = "$ACADVER";
inline constexpr std::string_view kVarHandseed = "$HANDSEED";
inline constexpr std::string_view kVarClayer = "$CLAYER";
inline constexpr std::string_view kVarCeltype = "$CELTYPE";
inline constexpr std::string_view kVarPlotStyleMode = "$PSTYLEMODE";
inline constexpr std::string_view kVarCodepage = "$DWGCODEPAGE";
inline constexpr std::string_view kVarLunits = "$LUNITS";
inline constexpr std::string_view kVarLuprec = "$LUPREC";
inline constexpr std::string_view kVarAunits = "$AUNITS";
inline constexpr std::string_view kVarAuprec = "$AUPREC";
inline constexpr std::string_view kVarLtscale = "$LTSCALE";
inline constexpr std::string_view kVarLwdisplay = "$LWDISPLAY";

// Release codes have one length and rising digits, so plain string order is release order:
// "AC1015" < "AC1021" < "AC1032". The pass that brings a drawing to the current form compares
// releases this way.
inline constexpr std::string_view kCurrentRelease = "AC1032";
// From this release on text is stored as UTF-8; earlier files use the code page that $DWGCODEPAGE
// names.
inline constexpr std::string_view kFirstUtf8Release = "AC1021";

inline constexpr std::wstring_view kLayoutDictionary = L"ACAD_LAYOUT";
inline constexpr std::wstring_view kPlotStyleDictionary = L"ACAD_PLOTSTYLENAME";
inline constexpr std::wstring_view kDefaultPlotStyle = L"Normal";

/// The application under which layer transparency is stored as extended data.
inline constexpr std::wstring_view kTransparencyApp = L"AcCmTransparency";
// Compared exactly with the value of a 1001 tag when a layer is read, so another casing does not
// match.
inline constexpr std::string_view kTransparencyAppUtf8 = "AcCmTransparency";
/// The application every drawing registers first.
inline constexpr std::wstring_view kHostApp = L"ACAD";

inline constexpr std::string_view kModelSpace = "*Model_Space";
inline constexpr std::string_view kPaperSpace = "*Paper_Space";
inline constexpr std::wstring_view kModelSpaceW = L"*Model_Space";
inline constexpr std::wstring_view kPaperSpaceW = L"*Paper_Space";

// Marks the part of an entity that holds the common values. A group 2 in this part is not taken as
// the name of a block.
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

// Releases before R2000 (R12, R13, R14) and what reading them adds.
inline constexpr std::string_view kFirstLayoutRelease = "AC1015";
// Files from here up to, but not including, AC1015 have subclass markers and no layouts; older
// ones have neither.
inline constexpr std::string_view kFirstSubclassRelease = "AC1012";
inline constexpr std::string_view kLegacyModelSpace = "$MODEL_SPACE";
inline constexpr std::string_view kLegacyPaperSpace = "$PAPER_SPACE";
inline constexpr std::wstring_view kLegacyModelSpaceW = L"$MODEL_SPACE";
inline constexpr std::wstring_view kLegacyPaperSpaceW = L"$PAPER_SPACE";
inline constexpr std::wstring_view kGroupDictionary = L"ACAD_GROUP";
inline constexpr std::string_view kHostAppUtf8 = "ACAD";
/// The extended data in which R12 keeps a viewport's view.
inline constexpr std::string_view kViewportXdata = "MVIEW";
inline constexpr std::wstring_view kModelLayout = L"Model";
inline constexpr std::wstring_view kFirstPaperLayout = L"Layout1";
inline constexpr std::wstring_view kByBlock = L"ByBlock";
// An entity naming this linetype is not queued for a later lookup when no record is found: its
// linetype stays unset.
inline constexpr std::wstring_view kByLayer = L"ByLayer";
inline constexpr std::wstring_view kContinuous = L"Continuous";
inline constexpr std::wstring_view kStandardStyle = L"Standard";

inline constexpr std::string_view kSubclassDictionaryWithDefault = "AcDbDictionaryWithDefault";
inline constexpr std::string_view kSubclassDimStyleTable = "AcDbDimStyleTable";
inline constexpr std::string_view kSubclassDimStyle = "AcDbDimStyleTableRecord";
inline constexpr std::string_view kSubclassViewTable = "AcDbViewTableRecord";
inline constexpr std::string_view kSubclassUcs = "AcDbUCSTableRecord";
// A record of the VPORT table, whereas kSubclassViewport marks the VIEWPORT entity.
inline constexpr std::string_view kSubclassViewportRecord = "AcDbViewportTableRecord";
inline constexpr std::string_view kSubclassLine = "AcDbLine";
inline constexpr std::string_view kSubclassPoint = "AcDbPoint";
inline constexpr std::string_view kSubclassCircle = "AcDbCircle";
inline constexpr std::string_view kSubclassArc = "AcDbArc";
// SOLID entities carry this marker too, not only TRACE.
inline constexpr std::string_view kSubclassTrace = "AcDbTrace";
inline constexpr std::string_view kSubclassFace = "AcDbFace";
inline constexpr std::string_view kSubclassShape = "AcDbShape";
inline constexpr std::string_view kSubclassText = "AcDbText";
inline constexpr std::string_view kSubclassAttribute = "AcDbAttribute";
inline constexpr std::string_view kSubclassAttributeDefinition = "AcDbAttributeDefinition";
inline constexpr std::string_view kSubclassBlockReference = "AcDbBlockReference";
inline constexpr std::string_view kSubclassMInsert = "AcDbMInsertBlock";
inline constexpr std::string_view kSubclassBlockBegin = "AcDbBlockBegin";
inline constexpr std::string_view kSubclassBlockEnd = "AcDbBlockEnd";
inline constexpr std::string_view kSubclass2dPolyline = "AcDb2dPolyline";
inline constexpr std::string_view kSubclass3dPolyline = "AcDb3dPolyline";
inline constexpr std::string_view kSubclassPolygonMesh = "AcDbPolygonMesh";
inline constexpr std::string_view kSubclassPolyFaceMesh = "AcDbPolyFaceMesh";
inline constexpr std::string_view kSubclassVertex = "AcDbVertex";
inline constexpr std::string_view kSubclass2dVertex = "AcDb2dVertex";
inline constexpr std::string_view kSubclass3dPolylineVertex = "AcDb3dPolylineVertex";
inline constexpr std::string_view kSubclassPolygonMeshVertex = "AcDbPolygonMeshVertex";
inline constexpr std::string_view kSubclassPolyFaceMeshVertex = "AcDbPolyFaceMeshVertex";
inline constexpr std::string_view kSubclassFaceRecord = "AcDbFaceRecord";
inline constexpr std::string_view kSubclassDimension = "AcDbDimension";
inline constexpr std::string_view kSubclassAlignedDimension = "AcDbAlignedDimension";
inline constexpr std::string_view kSubclassRotatedDimension = "AcDbRotatedDimension";
inline constexpr std::string_view kSubclassAngularDimension = "AcDb2LineAngularDimension";
inline constexpr std::string_view kSubclassDiametricDimension = "AcDbDiametricDimension";
inline constexpr std::string_view kSubclassRadialDimension = "AcDbRadialDimension";
inline constexpr std::string_view kSubclass3PointAngularDimension = "AcDb3PointAngularDimension";
inline constexpr std::string_view kSubclassOrdinateDimension = "AcDbOrdinateDimension";

// Bounds the search for an MTEXT's text and column values, which keeps equal codes of other
// subclasses out. The embedded object is inserted where this range ends.
inline constexpr std::string_view kSubclassMText = "AcDbMText";

// MTEXT columns: extended data of the host application in files before R2018,
// an embedded object of the MTEXT in current ones.
inline constexpr std::string_view kMTextColumnInfo = "ACAD_MTEXT_COLUMN_INFO";
inline constexpr std::string_view kMTextColumns = "ACAD_MTEXT_COLUMNS";
// Read only when exactly two tags stand between begin and end, the second being the height: with
// the begin tag at index 10, the height is at 12 and the end at 13.
inline constexpr std::string_view kMTextDefinedHeight = "ACAD_MTEXT_DEFINED_HEIGHT";
// Cutting this suffix off gives the group's name, and the group closes at the next string that
// starts with that name and ends in kXdataGroupEnd: "ACAD_MTEXT_COLUMNS_BEGIN" is closed by
// "ACAD_MTEXT_COLUMNS_END".
inline constexpr std::string_view kXdataGroupBegin = "_BEGIN";
inline constexpr std::string_view kXdataGroupEnd = "_END";
// Value of the group 101 that opens the column data. An MTEXT already holding it is left alone, so
// the merge does not convert it twice.
inline constexpr std::string_view kEmbeddedObject = "Embedded Object";

}  // namespace brimlo::dxf::names
