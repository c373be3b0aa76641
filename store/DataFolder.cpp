#include "DataFolder.h"

#include "EditorDataFolder.h"
#include "SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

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

bool SeedDefaultScript(const QString &dataFolder, QString *why)
{
    const QString source = FolderWithSlash(programFolder()) + QLatin1String(kDefaultScriptName);
    const QString target = FolderWithSlash(dataFolder) + QLatin1String(kDefaultScriptName);
    if (QFileInfo::exists(target) || source == target)
        return true;
    // Whole or not at all: a file cut short by a full disk would stay and never be seeded again.
    QString reason;
    if (!CopyWholeFile(source, target, &reason)) {
        if (why)
            *why = QStringLiteral("la copie de %1 a échoué (%2)").arg(QLatin1String(kDefaultScriptName), reason);
        return false;
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QString ProgramDatabase(const QString &programFolder, const QString &dataFolder)
{
    const QString untouched = FolderWithSlash(programFolder) + QLatin1String(kProgramDatabaseName);
    if (QFileInfo::exists(untouched))
        return untouched;
    const QString own = FolderWithSlash(programFolder) + QLatin1String(kDatabaseFileName);
    const QString working = FolderWithSlash(dataFolder) + QLatin1String(kDatabaseFileName);
    if (!QFileInfo::exists(own) || QFileInfo(own).canonicalFilePath() == QFileInfo(working).canonicalFilePath())
        return QString();
    return own;
}
