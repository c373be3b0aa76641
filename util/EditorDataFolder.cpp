#include "EditorDataFolder.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString EditorDataFolder(const QString &programFolder)
{
    const QString fromEnv = qEnvironmentVariable("SOLVANE_DATA_DIR");
    if (!fromEnv.isEmpty())
        return withSlash(fromEnv);
    if (!programFolder.isEmpty() && QFileInfo(programFolder).isWritable())
        return withSlash(programFolder);
    return EditorPerUserFolder();
}

QString EditorPerUserFolder()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("Solvane-PC/");
}
