#include "BenchData.h"

#include "DataFolder.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

bool PrepareDataFolder(const QString &folder)
{
    const QString bin = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    for (const char *name : {kDatabaseFileName, kDefaultScriptName}) {
        QFile::remove(folder + QLatin1String(name));
        if (!QFile::copy(bin + QLatin1String(name), folder + QLatin1String(name))) {
            std::fprintf(stderr, "cannot copy the database and 000.sql from the program's folder\n");
            return false;
        }
        QFile::setPermissions(folder + QLatin1String(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return true;
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
