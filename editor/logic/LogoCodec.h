#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <optional>

// The CMSI's imported logo: an 18 x 16 one-bit picture held as 48 six-bit values (16 rows from the
// top, 3 values a row, the leftmost pixel in bit 5; a set bit is palette colour 1). Reads it from
// the small BMP file an installer imports and from its stored text (cmsi.ImageLogo, which the
// database layer writes: StoredLogoText), and builds the 72 x 64 picture the CMSI editor shows, in
// memory. Stateless.
class LogoCodec {
public:
    static constexpr int kValues = 48;
    static constexpr int kWidth = 18;
    static constexpr int kHeight = 16;
    static constexpr int kScale = 4;
    static constexpr int kFileBytes = 126; // the whole of a standard file; nothing after it is read

    using Values = std::array<unsigned char, kValues>;

    struct Imported {
        Values Logo{};
        QRgb Colour0 = 0; // the file's palette
        QRgb Colour1 = 0;
    };

    // A BMP file of 18 x 16 pixels at 1 bit per pixel with the exact header; none for any other
    // file (too short, another header, pixel data beyond the first 126 bytes).
    static std::optional<Imported> ReadBmp(const QByteArray &file);

    // The values of a stored text: numbers end at each "-", what follows the last is ignored,
    // values not given stay 0, numbers past the 48th are dropped and each keeps its 6 bits.
    static Values FromStoredText(const QString &text);

    // The picture enlarged four times; colour 0 and colour 1 paint clear and set pixels.
    static QImage Picture(const Values &logo, QRgb colour0 = qRgb(0, 0, 0), QRgb colour1 = qRgb(255, 255, 255));
};
