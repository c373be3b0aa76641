/*
 * Each call builds its own QSettings and hands the password back as UTF-8 bytes.
 */
#include "DatabaseSettings.h"

#include <QSettings>

QByteArray DatabasePassword()
{
    const QSettings settings(QStringLiteral("Kaldoren"), QStringLiteral("Solvane"));
    return settings.value(QStringLiteral("DatabasePassword"), QStringLiteral("quillbend")).toString().toUtf8();
}
