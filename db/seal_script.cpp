// Build tool: turns the default configuration source (UTF-8, one INSERT statement per line) into
// the project file "000.sql": Windows-1252 text, CR LF line ends, closed by its check line.
//
// Usage: seal_script SOURCE TARGET
//
// Every line must be one complete INSERT statement the project loader can replay as it is: ending
// with its only ";", holding no "|" and no double quote, and encodable in Windows-1252. Anything
// else fails the build rather than shipping a default configuration the editor would refuse.

#include "Cp1252.h"
#include "ProjectText.h"
#include "SafeFile.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "seal_script: %s\n", qPrintable(message));
    return 1;
}

// Why the line cannot stand in a project file, or an empty text when it can.
QString lineFault(const QString &line)
{
    if (!line.startsWith(QLatin1String("INSERT INTO ")))
        return QStringLiteral("not an INSERT INTO statement");
    if (line.count(QLatin1Char(';')) != 1 || !line.endsWith(QLatin1Char(';')))
        return QStringLiteral("needs exactly one ';', at its end");
    if (line.contains(QLatin1Char('|')) || line.contains(QLatin1Char('"')))
        return QStringLiteral("holds '|' or a double quote");
    if (!isCp1252Encodable(line))
        return QStringLiteral("holds a character Windows-1252 cannot encode");
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return fail(QStringLiteral("usage: seal_script SOURCE TARGET"));
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(source + QStringLiteral(": ") + in.errorString());
    const QString text = QString::fromUtf8(in.readAll());

    QByteArrayList lines;
    const QStringList sourceLines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < sourceLines.size(); ++i) {
        QString line = sourceLines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QString fault = lineFault(line);
        if (!fault.isEmpty())
            return fail(QStringLiteral("%1:%2: %3").arg(source).arg(i + 1).arg(fault));
        lines.append(toCp1252(line));
    }
    if (lines.isEmpty())
        return fail(source + QStringLiteral(": no statement"));

    QString why;
    if (!WriteWholeFile(target, SealProjectLines(lines), &why))
        return fail(target + QStringLiteral(": ") + why);
    return 0;
}
