#include "SafeFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

void tell(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

} // namespace

bool WriteWholeFile(const QString &path, const QByteArray &content, QString *why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        tell(why, file.errorString());
        return false;
    }
    qsizetype done = 0;
    while (done < content.size()) {
        const qint64 written = file.write(content.constData() + done, content.size() - done);
        if (written <= 0)
            break;
        done += written;
    }
    // A short write or a refused flush is where a full disk or a size limit shows.
    if (done != content.size() || !file.flush()) {
        tell(why, file.errorString().isEmpty() ? QStringLiteral("écriture incomplète") : file.errorString());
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
