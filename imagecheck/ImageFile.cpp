#include "ImageFile.h"

#include <QFile>

LoadedImage ReadImageListing(const QString &path)
{
    LoadedImage loaded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.Error = QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2").arg(path, file.errorString());
        return loaded;
    }
    if (file.size() > kMaxImageFileSize) {
        loaded.Error = QStringLiteral("Le fichier « %1 » (%2 octets) est trop grand pour une image de configuration.")
                           .arg(path)
                           .arg(file.size());
        return loaded;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        loaded.Error = QStringLiteral("Impossible de lire le fichier « %1 » : %2").arg(path, file.errorString());
        return loaded;
    }
    const ImageListing listing =
        DecodeImage(reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    for (std::size_t i = 0; i < kImageListCount; ++i) {
        QStringList &lines = loaded.Lists[i];
        lines.reserve(static_cast<qsizetype>(listing.Lists[i].size()));
        for (const std::string &line : listing.Lists[i])
            lines.append(QString::fromStdString(line));
    }
    loaded.Problem = QString::fromStdString(listing.Problem);
    return loaded;
}
