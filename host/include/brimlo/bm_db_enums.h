// bm_db_enums.h - enumerations of the drawing database interface.
#pragma once

namespace BmDb {

enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };

/// How readDwgFile shares the file; 3 is the mode for files only read.
enum FileOpenMode { kForReadAndReadShare = 1, kForReadAndWriteNoShare = 2, kForReadAndAllShare = 3, kTryForReadShare = 4 };

/// Drawing versions of saveAs; this host writes only the current one, 33.
enum BmDbDwgVersion { kDHL_1009 = 16, kDHL_1012 = 18, kDHL_1014 = 21, kDHL_1015 = 23, kDHL_1018 = 25,
                      kDHL_1021 = 27, kDHL_1024 = 29, kDHL_1027 = 31, kDHL_1032 = 33, kDHL_CURRENT = kDHL_1032 };

/// What happens when a cloned record meets one of the same name.
enum DuplicateRecordCloning { kDrcNotApplicable = 0, kDrcIgnore = 1, kDrcReplace = 2, kDrcXrefMangleName = 3,
                              kDrcMangleName = 4, kDrcUnmangleName = 5 };

/// Kinds of reserved names (bmdbGetReservedString).
enum reservedStringEnumType { kByLayer = 0, kByBlock = 1, kNone = 2, kContinuous = 3, kStandard = 4, kNormal = 5,
                              kDefPoints = 6, kDefault = 7, kMissing = 8, kByColor = 9, kModel = 10, kGlobal = 11,
                              kReservedStringCount };

}  // namespace BmDb
