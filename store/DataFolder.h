#pragma once

#include <QString>

// The folder that holds "kaldorenDB.FDB", "000.sql", "oldconfig.bak" and "Config.hex":
// SOLVANE_DATA_DIR when set, else the program's own folder when it is writable (a build tree),
// else the per-user application data folder. Always ends with '/'. A folder that does not exist
// yet is made, with the folders above it, as at the first start of an installed editor.
QString DataFolder();

// Makes the data folder when it is still missing, then copies "000.sql" from the program's own
// folder into it when it is missing there (the first start of an installed editor); a file
// already present is never replaced. False when either failed, with the message the start shows:
// in French, the folder, what went wrong and, where the installer can mend it (a link to nothing,
// a folder the user may not write in), how. The working database is put there apart, once it has
// been tried (FreshDatabase).
bool SeedDefaultScript(const QString &dataFolder, QString *message = nullptr);

// Why the user who runs the editor may not read and write the working database `file` (another
// owner, or rights that leave its owner out), said in French with what to do about it; empty when
// the user may, or when there is no file at the name.
QString WorkingDatabaseAccessProblem(const QString &file);

// Why that user may not make, rename or remove files in the data folder, the same way; empty when
// the user may.
QString DataFolderWriteProblem(const QString &folder);

// Why that user may not read the program's database `file`, which the fresh copies come from, the
// same way; empty when the user may.
QString ProgramDatabaseAccessProblem(const QString &file);

// The program's own database, which the editor never opens: the untouched copy that the build
// leaves beside the program ("kaldorenDB-origine.FDB"), else the program folder's
// "kaldorenDB.FDB" unless that is the working database of the data folder. Empty when there is
// none.
QString ProgramDatabase(const QString &programFolder, const QString &dataFolder);

inline constexpr const char *kDatabaseFileName = "kaldorenDB.FDB";
inline constexpr const char *kProgramDatabaseName = "kaldorenDB-origine.FDB";
inline constexpr const char *kDefaultScriptName = "000.sql";
inline constexpr const char *kLoadBackupName = "oldconfig.bak";
