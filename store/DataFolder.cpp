#include "DataFolder.h"

#include "SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString programFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

} // namespace

QString DataFolder()
{
    const QString fromEnv = qEnvironmentVariable("SOLVANE_DATA_DIR");
    if (!fromEnv.isEmpty())
        return withSlash(fromEnv);
    const QString own = programFolder();
    if (!own.isEmpty() && QFileInfo(own).isWritable())
        return withSlash(own);
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(perUser);
    return withSlash(perUser);
}

bool SeedDataFolder(const QString &dataFolder)
{
    const QString own = withSlash(programFolder());
    bool ok = true;
    for (const char *name : {kDatabaseFileName, kDefaultScriptName}) {
        const QString target = withSlash(dataFolder) + QLatin1String(name);
        if (QFileInfo::exists(target) || own + QLatin1String(name) == target)
            continue;
        // Whole or not at all: a database cut short by a full disk would stay and never be seeded again.
        ok = CopyWholeFile(own + QLatin1String(name), target) && ok;
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return ok;
}
