#pragma once

#include <QDateTime>
#include <QString>

// The folder that holds "kaldorenDB.FDB", "000.sql", "oldconfig.bak" and "Config.hex":
// SOLVANE_DATA_DIR when set, else the program's own folder when it is writable (a build tree),
// else the per-user application data folder. Always ends with '/'.
QString DataFolder();

// Copies the program's database (ProgramDatabase) and "000.sql" from the program's own folder into
// the data folder when they are missing there (the first start of an installed editor). Returns
// false when a copy failed; a file already present is never replaced.
bool SeedDataFolder(const QString &dataFolder);

// The program's own database, which the editor never opens: the untouched copy that the build
// leaves beside the program ("kaldorenDB-origine.FDB"), else the program folder's
// "kaldorenDB.FDB" unless that is the working database of the data folder. Empty when there is
// none.
QString ProgramDatabase(const QString &programFolder, const QString &dataFolder);

// Where a damaged working database is kept aside: "kaldorenDB-endommagee-20261217-172500.FDB" in
// the data folder, with "-2", "-3"... added when that name is taken.
QString DamagedDatabasePath(const QString &dataFolder, const QDateTime &when);

// Sets the data folder's working database aside as keptAs and puts a copy of the fresh database in
// its place; when the copy fails, the damaged file is put back. Empty when done, else what went
// wrong.
QString ReplaceWorkingDatabase(const QString &dataFolder, const QString &freshDatabase, const QString &keptAs);

inline constexpr const char *kDatabaseFileName = "kaldorenDB.FDB";
inline constexpr const char *kProgramDatabaseName = "kaldorenDB-origine.FDB";
inline constexpr const char *kDefaultScriptName = "000.sql";
inline constexpr const char *kLoadBackupName = "oldconfig.bak";
