#pragma once

#include <QString>

// The folder that holds "kaldorenDB.FDB", "000.sql", "oldconfig.bak" and "Config.hex":
// SOLVANE_DATA_DIR when set, else the program's own folder when it is writable (a build tree),
// else the per-user application data folder. Always ends with '/'.
QString DataFolder();

// Copies "000.sql" from the program's own folder into the data folder when it is missing there
// (the first start of an installed editor); a file already present is never replaced. False, with
// the reason in French, when the copy failed. The working database is put there apart, once it
// has been tried (FreshDatabase).
bool SeedDefaultScript(const QString &dataFolder, QString *why = nullptr);

// The program's own database, which the editor never opens: the untouched copy that the build
// leaves beside the program ("kaldorenDB-origine.FDB"), else the program folder's
// "kaldorenDB.FDB" unless that is the working database of the data folder. Empty when there is
// none.
QString ProgramDatabase(const QString &programFolder, const QString &dataFolder);

inline constexpr const char *kDatabaseFileName = "kaldorenDB.FDB";
inline constexpr const char *kProgramDatabaseName = "kaldorenDB-origine.FDB";
inline constexpr const char *kDefaultScriptName = "000.sql";
inline constexpr const char *kLoadBackupName = "oldconfig.bak";
