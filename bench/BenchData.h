#pragma once

#include "SafeFile.h" // WriteWholeFile

#include <QByteArray>
#include <QString>

#include <memory>

class QTemporaryDir;

// Gives the embedded engine of this process lock files of its own (FIREBIRD_LOCK), unless the
// environment names a lock folder already: another program holding the shared lock files must not
// stall a benchmark. Call it before the first database is opened and keep the result as long as
// the engine runs; it removes the folder when it goes.
std::unique_ptr<QTemporaryDir> UsePrivateLockFolder();

// Copies the built database and default configuration from the program's folder into folder
// (ending with '/'), replacing what is there. False, said on stderr, when a copy failed.
bool PrepareDataFolder(const QString &folder);

QByteArray ReadWholeFile(const QString &path);
