#pragma once

#include "ImageDecoder.h"

#include <QString>
#include <QStringList>
#include <array>

// An image file read and listed for the viewer's memos.
struct LoadedImage {
    // Set when the file could not be read; the lists are then empty.
    QString Error;
    // What was wrong with the image, if anything (ImageListing::Problem).
    QString Problem;
    std::array<QStringList, kImageListCount> Lists;
};

// Far above the largest image a configuration can give; a bigger file is refused before it is read.
inline constexpr qint64 kMaxImageFileSize = 16 * 1024 * 1024;

LoadedImage ReadImageListing(const QString &path);
