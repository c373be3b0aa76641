#include "DataFolder.h"

#include "EditorDataFolder.h"
#include "SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    const QString folder = EditorDataFolder(programFolder());
    // The per-user folder is the editor's to make, at its first start.
    if (folder == EditorPerUserFolder())
        QDir().mkpath(folder);
    return folder;
}

bool SeedDataFolder(const QString &dataFolder)
{
    const QString own = withSlash(programFolder());
    bool ok = true;
    for (const char *name : {kDatabaseFileName, kDefaultScriptName}) {
        const QString target = withSlash(dataFolder) + QLatin1String(name);
        if (QFileInfo::exists(target) || own + QLatin1String(name) == target)
            continue;
        const QString source =
            qstrcmp(name, kDatabaseFileName) == 0 ? ProgramDatabase(own, dataFolder) : own + QLatin1String(name);
        // Whole or not at all: a database cut short by a full disk would stay and never be seeded again.
        ok = CopyWholeFile(source, target) && ok;
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return ok;
}

QString ProgramDatabase(const QString &programFolder, const QString &dataFolder)
{
    const QString untouched = withSlash(programFolder) + QLatin1String(kProgramDatabaseName);
    if (QFileInfo::exists(untouched))
        return untouched;
    const QString own = withSlash(programFolder) + QLatin1String(kDatabaseFileName);
    const QString working = withSlash(dataFolder) + QLatin1String(kDatabaseFileName);
    if (!QFileInfo::exists(own) || QFileInfo(own).canonicalFilePath() == QFileInfo(working).canonicalFilePath())
        return QString();
    return own;
}

QString DamagedDatabasePath(const QString &dataFolder, const QDateTime &when)
{
    const QString stem =
        withSlash(dataFolder) + QStringLiteral("kaldorenDB-endommagee-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = stem + QStringLiteral(".FDB");
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = stem + QStringLiteral("-%1.FDB").arg(n);
    return path;
}

QString ReplaceWorkingDatabase(const QString &dataFolder, const QString &freshDatabase, const QString &keptAs)
{
    const QString working = withSlash(dataFolder) + QLatin1String(kDatabaseFileName);
    QFile damaged(working);
    if (!damaged.rename(keptAs))
        return QStringLiteral("%1 n'a pas pu être renommée : %2").arg(working, damaged.errorString());
    QString why;
    if (!CopyWholeFile(freshDatabase, working, &why)) {
        QFile::rename(keptAs, working);
        return QStringLiteral("la copie de %1 a échoué : %2").arg(freshDatabase, why);
    }
    QFile::setPermissions(working, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QString();
}
