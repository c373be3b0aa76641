#include "ImageFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

// Opened without waiting: opening a named pipe for reading would otherwise hold the window until
// some writer came. Then only a regular file is read; a device such as /dev/zero has no end.
std::optional<QByteArray> readRegularFile(const QString &path, QString &error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2").arg(path, qt_error_string(errno));
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2").arg(path, file.errorString());
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = QStringLiteral("Impossible de lire le fichier « %1 » : %2").arg(path, qt_error_string(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = QStringLiteral("« %1 » n'est pas un fichier ordinaire (périphérique, tube ou dossier) : il n'est pas lu.")
                    .arg(path);
        return std::nullopt;
    }
    const QString tooBig = QStringLiteral("Le fichier « %1 » dépasse %2 octets, la taille d'image la plus grande "
                                          "qu'une centrale accepte : il n'est pas lu.")
                               .arg(path)
                               .arg(kMaxImageFileSize);
    if (info.st_size > kMaxImageFileSize) {
        error = tooBig;
        return std::nullopt;
    }
    // One byte more than allowed tells a file that grew since it was measured.
    const QByteArray bytes = file.read(kMaxImageFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Impossible de lire le fichier « %1 » : %2").arg(path, file.errorString());
        return std::nullopt;
    }
    if (bytes.size() > kMaxImageFileSize) {
        error = tooBig;
        return std::nullopt;
    }
    return bytes;
}

} // namespace

LoadedImage ReadImageListing(const QString &path)
{
    LoadedImage loaded;
    const std::optional<QByteArray> bytes = readRegularFile(path, loaded.Error);
    if (!bytes)
        return loaded;
    loaded.Listing =
        DecodeImage(reinterpret_cast<const std::uint8_t *>(bytes->constData()), static_cast<std::size_t>(bytes->size()));
    return loaded;
}
