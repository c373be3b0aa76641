#pragma once

#include "ImageLayout.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

// The size a configuration image states in its head (a big-endian long), or nothing when the
// image is shorter than its head.
std::optional<std::uint32_t> ImageHeaderSize(const QByteArray &image);

constexpr int kImageHeaderBytes = ImageFormat::HeaderSize;
