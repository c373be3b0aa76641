/*
 * Makes uniquely named folders for tests and moves whole files in and out as byte arrays; writing
 * replaces old content and fails unless the full length is taken.
 */
#include "TempDir.h"

#include <QFile>

TempDir::TempDir()
    : Dir(QDir::tempPath() + QStringLiteral("/solvane-test-XXXXXX"))
{
}

QString TempDir::path() const
{
    return Dir.path() + QLatin1Char('/');
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}
