// mapping_app.h - the registered application of mapping files and the
// saved-mapping list that it keeps on each target layer.
#pragma once

#include "brimlo/bm_db_database.h"
#include "brimlo/brim_status.h"

/// The application under which a mapping file's layers carry the names of
/// the source layers mapped to them.
inline constexpr const wchar_t* kMappingAppName = L"BMSTRATMAP";

/// Makes sure the database has the mapping application registered.
bool RegisterMappingApp(BmDbDatabase* database);

/// Appends one source name to the saved-mapping list of the database's layer
/// targetName. On failure status, when given, receives the host's reason.
bool AddSavedMapping(const wchar_t* targetName, const wchar_t* sourceName, BmDbDatabase* database,
                     Brim::ErrorStatus* status = nullptr);
