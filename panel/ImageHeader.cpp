/*
 * Reads the size the header states, without comparing it with the bytes present.
 */
#include "ImageHeader.h"

std::optional<std::uint32_t> ImageHeaderSize(const QByteArray &image)
{
    if (image.size() < kImageHeaderBytes)
        return std::nullopt;
    std::uint32_t size = 0;
    // The cast stops a byte of 0x80 or more from sign-extending over the bits already gathered.
    for (int i = 4; i < 8; ++i)
        size = (size << 8) | static_cast<std::uint8_t>(image[i]);
    return size;
}
