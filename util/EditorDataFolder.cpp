/*
 * Picks the folder for the editor's data, the first candidate that fits, and ends its path with a
 * slash.
 */
#include "EditorDataFolder.h"

#include <QFileInfo>
#include <QStandardPaths>

QString FolderWithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString EditorDataFolder(const QString &programFolder)
{
    const QString fromEnv = qEnvironmentVariable("SOLVANE_DATA_DIR");
    if (!fromEnv.isEmpty())
        return FolderWithSlash(fromEnv);
    // A folder that does not exist counts as not writable, so the per-user folder is taken.
    if (!programFolder.isEmpty() && QFileInfo(programFolder).isWritable())
        return FolderWithSlash(programFolder);
    return EditorPerUserFolder();
}

QString EditorPerUserFolder()
{
    return FolderWithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("Solvane-PC/");
}
