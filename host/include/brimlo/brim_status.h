// brim_status.h - every status the host returns, with its text.
#pragma once

/// X-list of host statuses: name, value, text. 0 is success.
#define BRIM_STATUS_LIST(X)                                                                        \
  X(eOk, 0, "No error")                                                                            \
  X(eNotImplementedYet, 1, "The operation is not implemented by this host")                        \
  X(eNotApplicable, 2, "The operation does not apply to this object")                              \
  X(eInvalidInput, 3, "Invalid input")                                                             \
  X(eOutOfMemory, 4, "Out of memory")                                                              \
  X(eNullObjectId, 5, "The object id is null")                                                     \
  X(eWrongDatabase, 6, "The object belongs to another drawing")                                    \
  X(eNullObjectPointer, 7, "No object was given")                                                  \
  X(eKeyNotFound, 8, "No record or entry of that name")                                            \
  X(eDuplicateKey, 9, "A record of that name exists already")                                      \
  X(eNotInDatabase, 10, "The object has not been added to a drawing")                              \
  X(eAlreadyInDb, 11, "The object belongs to a drawing already")                                   \
  X(eNotOpenForRead, 12, "The object is not open")                                                 \
  X(eNotOpenForWrite, 13, "The object is not open for writing")                                    \
  X(eWasOpenForWrite, 15, "The object is open for writing")                                        \
  X(eWasOpenForRead, 16, "The object is open for reading")                                         \
  X(eWasErased, 17, "The object is erased")                                                        \
  X(eOnLockedLayer, 19, "The object lies on a locked layer")                                       \
  X(eNotThatKindOfClass, 20, "The object is of another class")                                     \
  X(eAtMaxReaders, 21, "The object is open by too many readers")                                   \
  X(eHadMultipleReaders, 22, "The object is open by other readers")                                \
  X(eInvalidSymbolTableName, 23, "The name is not a valid record name")                            \
  X(eNoDatabase, 24, "The drawing is empty: it holds no tables")                                   \
  X(eInvalidDwgVersion, 26, "The host cannot write that drawing version")                          \
  X(eRegappIdNotFound, 27, "The application of the extended data is not registered")               \
  X(eXdataSizeExceeded, 28, "The object's extended data would exceed 16383 bytes")                 \
  X(eBadXdata, 29, "The extended data is malformed")                                               \
  X(eCannotBeErasedByCaller, 30, "This record cannot be erased")                                   \
  X(eCannotBeCurrent, 31, "The layer cannot be made current")                                      \
  X(eIteratorDone, 32, "The iterator is past its last element")                                    \
  X(eInvalidIndex, 33, "The index is out of range")                                                \
  X(eFileNotFound, 40, "The file does not exist")                                                  \
  X(eFileAccessErr, 41, "The file cannot be read")                                                 \
  X(eFileWriteError, 42, "The file cannot be written")                                             \
  X(eNotADrawing, 43, "The file is not a drawing")                                                 \
  X(eTruncatedFile, 44, "The drawing file ends before its last section is complete")               \
  X(eMissingEof, 45, "The drawing file lacks its end-of-file marker")                              \
  X(eOddLineCount, 46, "The drawing file ends with a group code that has no value")                \
  X(eBadGroupCode, 47, "A group code of the drawing file is not a number")                         \
  X(eLineTooLong, 48, "A line of the drawing file is longer than 65536 bytes")                 \
  X(eNulCharacter, 49, "The drawing file contains NUL bytes")                                      \
  X(eBadDxfStructure, 50, "The sections, tables or blocks of the drawing file are malformed")      \
  X(eBadDxfValue, 51, "A value of the drawing file does not fit its group code")                   \
  X(eDuplicateHandle, 52, "Two objects of the drawing file have the same handle")                  \
  X(eDanglingHandle, 53, "A reference of the drawing file names an object that does not exist")    \
  X(eSelfReferencingBlock, 54, "A block of the drawing file contains itself")                      \
  X(eUnsupportedDxfRelease, 55, "The drawing file's release is not one this host reads")           \
  X(eBinaryDxf, 56, "Binary DXF files cannot be read; save the drawing as ASCII DXF")              \
  X(eUnknownBinaryDrawing, 189, "The file is a binary drawing of an unknown release")              \
  X(eDwgBinaryNotSupported, 190,                                                                   \
    "The file is a binary drawing; this host reads only DXF (save it as DXF first)")

namespace Brim {

// Builds the status codes from the rows of BRIM_STATUS_LIST, so a name, its number and its text
// are kept together in one row. The enum is unscoped: callers write Brim::eOk, and a status
// converts to int or bool by itself, which makes a plain truth test mean failure because eOk is 0.
// An int needs a cast to become a status. With int fixed as the underlying type, such a cast may
// hold a number that no row has, 14 for example, and brimErrorStatusText has a text for that case
// too.
enum ErrorStatus : int {
// Turns one row into one enumerator: X(eWasErased, 17, "The object is erased") becomes eWasErased
// = 17, with the text dropped. The text parameter must stay although it is unused here, since each
// row passes three arguments. Each value is written out and not counted up, so the gaps in the
// numbering (33 is followed by 40, 56 by 189) survive, and inserting or moving a row renumbers
// nothing. The compiler rejects a repeated name but accepts a repeated number, so a new row needs
// a number not yet taken.
#define BRIM_STATUS_ENUM(name, value, text) name = value,
  // Passes the helper macro by name; the list puts it in place of X and the preprocessor then
  // expands each row, from eOk = 0 to eDwgBinaryNotSupported = 190. The comma left after the last
  // enumerator is allowed. The helper must be defined at this point and can be dropped right after
  // it, while the list itself stays defined for other expansions that want the texts. The list is
  // a single macro joined by backslashes: a row added at the end needs one on the line before it,
  // or it falls outside the macro.
  BRIM_STATUS_LIST(BRIM_STATUS_ENUM)
#undef BRIM_STATUS_ENUM
};

}  // namespace Brim

/// The host's text of a status; an unknown value gives "Unknown status".
const wchar_t* brimErrorStatusText(Brim::ErrorStatus status);
