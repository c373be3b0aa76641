#pragma once

#include <QByteArray>

#include <algorithm>
#include <array>

// Logo files made by hand for the tests of the logo import: 18 x 16 pixels at one bit a pixel.

// The 3 pixel bytes of each row, from the top.
using LogoRows = std::array<std::array<unsigned char, 3>, 16>;

inline void put32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An 18 x 16 one-bit BMP made here: rows[r] holds the 3 pixel bytes of row r from the top; the
// file stores them bottom row first, 4 bytes a row, at the given pixel data offset.
inline QByteArray bmp(const LogoRows &rows, int offset = 62, int size = 126)
{
    QByteArray b(std::max(size, offset + 64), '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<quint32>(b.size()));
    put32(b, 10, static_cast<quint32>(offset));
    put32(b, 14, 40);
    put32(b, 18, 18);
    put32(b, 22, 16);
    b[26] = 1;
    b[28] = 1;
    put32(b, 34, 64);
    // Palette: entry 0 black, entry 1 a blue-ish white.
    b[58] = static_cast<char>(0xF0);
    b[59] = static_cast<char>(0xE0);
    b[60] = static_cast<char>(0xD0);
    for (int r = 0; r < 16; ++r) {
        const int at = offset + 4 * (15 - r);
        for (int j = 0; j < 3; ++j)
            b[at + j] = static_cast<char>(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)]);
    }
    return b.left(size);
}

inline LogoRows blank()
{
    return {};
}
