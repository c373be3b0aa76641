#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// The configuration image begins with a 64-byte header whose second big-endian 32-bit word is the
// image's total size. Returns that size, or nothing when the image is shorter than its header.
std::optional<std::uint32_t> ImageHeaderSize(const QByteArray &image);

constexpr int kImageHeaderBytes = 64;
