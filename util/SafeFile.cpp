#include "SafeFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

void tell(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

// Writes every byte and flushes; false at the first short write or a refused flush, which is
// where a full disk or a size limit shows.
bool writeAll(QFileDevice &file, const QByteArray &content, QString *why)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const qint64 written = file.write(content.constData() + done, content.size() - done);
        if (written <= 0)
            break;
        done += written;
    }
    if (done == content.size() && file.flush())
        return true;
    tell(why, file.errorString().isEmpty() ? QStringLiteral("écriture incomplète") : file.errorString());
    return false;
}

} // namespace

bool WriteWholeFile(const QString &path, const QByteArray &content, QString *why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        tell(why, file.errorString());
        return false;
    }
    if (!writeAll(file, content, why)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        tell(why, file.errorString());
        return false;
    }
    return true;
}

bool CopyWholeFile(const QString &from, const QString &to, QString *why)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        tell(why, source.errorString());
        return false;
    }
    const QByteArray content = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        tell(why, source.errorString());
        return false;
    }
    return WriteWholeFile(to, content, why);
}

bool AppendToFile(const QString &path, const QByteArray &bytes, QString *why)
{
    // Unbuffered: no bytes may wait in a buffer that closing the file would try to write again
    // after the cut.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        tell(why, file.errorString());
        return false;
    }
    const qint64 before = file.size();
    if (writeAll(file, bytes, why))
        return true;
    file.resize(before);
    return false;
}
