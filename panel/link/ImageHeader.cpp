/*
 * Reads the four size bytes, most significant first, once the image is known to hold its whole
 * header.
 */
#include "ImageHeader.h"

std::optional<std::uint32_t> ImageHeaderSize(const QByteArray &image)
{
    if (image.size() < kImageHeaderBytes)
        return std::nullopt;
    std::uint32_t size = 0;
    for (int i = ImageFormat::ImageSizeOffset; i < ImageFormat::ImageSizeOffset + 4; ++i)
        size = (size << 8) | static_cast<std::uint8_t>(image[i]);
    return size;
}
