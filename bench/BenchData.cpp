/*
 * Prepares what a benchmark needs before it opens a database: engine lock files of its own, and
 * fresh copies of the database and default script in a working folder.
 */
#include "BenchData.h"

#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

std::unique_ptr<QTemporaryDir> UsePrivateLockFolder()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/solvane-bench-lock-XXXXXX"));
    if (!folder->isValid()) {
        std::fprintf(stderr, "cannot make a private lock folder; the engine uses the shared one\n");
        return nullptr;
    }
    // The engine reads it once, when it starts.
    ::setenv("FIREBIRD_LOCK", QFile::encodeName(folder->path()).constData(), 1);
    return folder;
}

bool PrepareDataFolder(const QString &folder)
{
    const QString bin = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    for (const char *name : {kDatabaseFileName, kDefaultScriptName}) {
        // QFile::copy does not overwrite, so an existing file has to go first.
        QFile::remove(folder + QLatin1String(name));
        if (!QFile::copy(bin + QLatin1String(name), folder + QLatin1String(name))) {
            std::fprintf(stderr, "cannot copy the database and 000.sql from the program's folder\n");
            return false;
        }
        // QFile::copy carries the source's permissions over; a read-only original would otherwise
        // give a database that cannot be written.
        QFile::setPermissions(folder + QLatin1String(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return true;
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
