#pragma once

#include <QString>

// The folder that holds "kaldorenDB.FDB", "000.sql", "oldconfig.bak" and "Config.hex":
// SOLVANE_DATA_DIR when set, else the program's own folder when it is writable (a build tree),
// else the per-user application data folder. Always ends with '/'.
QString DataFolder();

// Copies "kaldorenDB.FDB" and "000.sql" from the program's own folder into the data folder when
// they are missing there (the first start of an installed editor). Returns false when a copy
// failed; a file already present is never replaced.
bool SeedDataFolder(const QString &dataFolder);

inline constexpr const char *kDatabaseFileName = "kaldorenDB.FDB";
inline constexpr const char *kDefaultScriptName = "000.sql";
inline constexpr const char *kLoadBackupName = "oldconfig.bak";
