#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

void tell(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

// Why a write failed, from the system's error number (0: it wrote nothing and said nothing), in
// French like the messages it ends: "plus de place sur le disque" for ENOSPC.
QString writeFailureReason(int error)
{
    // The messages these reasons end are French; the system's own text is only for the rare rest.
    switch (error) {
    case 0: return QStringLiteral("écriture incomplète");
    case ENOSPC: return QStringLiteral("plus de place sur le disque");
    case EDQUOT: return QStringLiteral("quota de disque dépassé");
    case EFBIG: return QStringLiteral("fichier trop volumineux");
    case EIO: return QStringLiteral("erreur d'entrée-sortie");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Writes every byte through the descriptor itself: Qt reports a short write, which is how a full
// disk shows, without any reason, and only the system call's own error says which it was.
bool writeAll(int fd, const QByteArray &content, QString *why)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.constData() + done, static_cast<size_t>(content.size() - done));
        if (written > 0) {
            done += written;
            continue;
        }
        const int error = written < 0 ? errno : 0;
        if (error == EINTR)
            continue;
        tell(why, writeFailureReason(error));
        return false;
    }
    return true;
}

// Where the blocks are given out only at the sync, that is where the disk turns out full: the
// reason is said here, in the words of writeAll. A file system that cannot sync at all says EINVAL:
// the file is written all the same.
bool syncAll(int fd, QString *why)
{
    if (::fsync(fd) == 0 || errno == EINVAL)
        return true;
    tell(why, writeFailureReason(errno));
    return false;
}

// Writes a new file at `path` through a temporary file beside it, created readable by its owner
// only and given `mode` before any byte goes in, then renamed over the path. A symbolic link at the
// path is replaced itself, never followed.
bool writeReplacingPath(const QString &path, const QByteArray &content, mode_t mode, QString *why)
{
    const QFileInfo target(path);
    QTemporaryFile file(target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        tell(why, file.errorString());
        return false;
    }
    if (::fchmod(file.handle(), mode) != 0) {
        tell(why, writeFailureReason(errno));
        return false;
    }
    if (!writeAll(file.handle(), content, why))
        return false;
    if (!syncAll(file.handle(), why))
        return false;
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        tell(why, writeFailureReason(errno));
        return false;
    }
    file.setAutoRemove(false); // its name is the target's now
    return true;
}

} // namespace

bool WriteWholeFile(const QString &path, const QByteArray &content, QString *why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        tell(why, file.errorString());
        return false;
    }
    if (!writeAll(file.handle(), content, why) || !syncAll(file.handle(), why)) {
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
    struct stat info {};
    if (::fstat(source.handle(), &info) != 0) {
        tell(why, writeFailureReason(errno));
        return false;
    }
    const QByteArray content = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        tell(why, source.errorString());
        return false;
    }
    return writeReplacingPath(to, content, info.st_mode & 0777, why);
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
    if (writeAll(file.handle(), bytes, why))
        return true;
    file.resize(before);
    return false;
}
