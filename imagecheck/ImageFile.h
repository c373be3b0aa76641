#pragma once

#include "ImageDecoder.h"

#include <QString>

// An image file read and listed for the viewer's lists.
struct LoadedImage {
    // Set when the file was refused or could not be read; the listing is then empty.
    QString Error;
    ImageListing Listing;
};

// The largest image the download accepts: a bigger file is no configuration image and is refused
// before it is read.
inline constexpr qint64 kMaxImageFileSize = 1048576;

// Reads a regular file of at most kMaxImageFileSize bytes and lists it. Anything else (a device, a
// pipe, a folder, a bigger file) is refused with a message, without waiting on it or reading it.
LoadedImage ReadImageListing(const QString &path);
