#pragma once

#include "SafeFile.h" // WriteWholeFile

#include <QByteArray>
#include <QString>

// Copies the built database and default configuration from the program's folder into folder
// (ending with '/'), replacing what is there. False, said on stderr, when a copy failed.
bool PrepareDataFolder(const QString &folder);

QByteArray ReadWholeFile(const QString &path);
