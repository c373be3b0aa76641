/*
 * Saves and restores four values describing the last project through the user's settings, and
 * shapes them into a button caption. Read and Write share the key constants, so renaming one makes
 * projects stored earlier read as empty.
 */
#include "RecentProject.h"

#include "Records.h"
#include "TexteMulti.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString kNameConf = QStringLiteral("LastNameConf");
const QString kVersConf = QStringLiteral("LastVersConf");
const QString kNameFile = QStringLiteral("LastNameFile");
const QString kFile = QStringLiteral("LastFile");

constexpr int kLongestCaption = 45;
constexpr int kCutCaption = 41;


} // namespace

RecentProject RecentProject::Read()
{
    const QSettings values(QStringLiteral("Kaldoren"), QStringLiteral("Solvane"));
    // All four or nothing: a partly written set gives an empty record, never one with a path but
    // no name.
    for (const QString &key : {kNameConf, kVersConf, kNameFile, kFile}) {
        if (!values.contains(key))
            return {};
    }
    RecentProject recent;
    recent.NameConf = values.value(kNameConf).toString();
    recent.VersConf = values.value(kVersConf).toString();
    recent.NameFile = values.value(kNameFile).toString();
    recent.File = values.value(kFile).toString();
    return recent;
}

bool RecentProject::Write(const QString &path, const TInfoBase &header)
{
    QSettings values(QStringLiteral("Kaldoren"), QStringLiteral("Solvane"));
    values.setValue(kNameConf, header.NomConfig);
    values.setValue(kVersConf, header.VersionConfig);
    values.setValue(kNameFile, QFileInfo(path).fileName());
    values.setValue(kFile, path);
    // The values are flushed here so that the status below reflects the actual write and a failure
    // reaches the caller.
    values.sync();
    return values.status() == QSettings::NoError;
}

QString RecentProject::Caption() const
{
    QString caption = TexteMulti(63) + QLatin1Char(' ') + NameConf + QStringLiteral("   (") + NameFile + QLatin1Char(')');
    // A caption of 45 characters stays whole; one of 46 becomes 41 plus three dots, 44 in all.
    if (caption.size() > kLongestCaption)
        caption = caption.left(kCutCaption) + QStringLiteral("...");
    return caption;
}
