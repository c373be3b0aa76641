/*
 * Turns a logo file or its stored text into 48 six-bit values, and those values into an enlarged
 * picture. ReadBmp and FromStoredText both fill the same top-down layout, three values a row,
 * which Picture indexes directly. The reading helpers do no bounds checks, so ReadBmp tests the
 * length before it calls them.
 */
#include "LogoCodec.h"

namespace {

std::uint32_t le32(const QByteArray &b, int at)
{
    // Each byte passes through unsigned char first: a plain char of 0x80 or more may be negative,
    // and widening it would set the higher bits.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint32_t le16(const QByteArray &b, int at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

QRgb paletteEntry(const QByteArray &b, int at)
{
    // Blue, green, red, reserved.
    return qRgb(static_cast<unsigned char>(b[at + 2]), static_cast<unsigned char>(b[at + 1]),
                static_cast<unsigned char>(b[at]));
}

} // namespace

std::optional<LogoCodec::Imported> LogoCodec::ReadBmp(const QByteArray &file)
{
    if (file.size() < kFileBytes)
        return std::nullopt;
    const QByteArray head = file.left(kFileBytes);
    if (head[0] != 'B' || head[1] != 'M')
        return std::nullopt;
    // A positive height means rows stored from the bottom up, which the loop below relies on; a
    // top-down file holds -16 here and is refused.
    if (le32(head, 14) != 40 || le32(head, 18) != kWidth || le32(head, 22) != kHeight || le16(head, 26) != 1 ||
        le16(head, 28) != 1 || le32(head, 30) != 0 || le32(head, 34) != 64)
        return std::nullopt;
    // Rows of 4 bytes, bottom row first; only the offset's low byte counts, and every row's three
    // pixel bytes must lie in what was read.
    const int offset = static_cast<unsigned char>(head[10]);
    // With the usual offset 62, the last row starts at 122 and its third byte ends the read at
    // 125, within 126.
    if (offset + 4 * (kHeight - 1) + 3 > kFileBytes)
        return std::nullopt;

    Imported out;
    out.Colour0 = paletteEntry(head, 54);
    out.Colour1 = paletteEntry(head, 58);
    for (int row = 0; row < kHeight; ++row) {
        const int at = offset + 4 * row;
        const auto b = static_cast<unsigned char>(head[at]);
        const auto c = static_cast<unsigned char>(head[at + 1]);
        const auto d = static_cast<unsigned char>(head[at + 2]);
        // File row 0 is the bottom one and goes to index 45; row 15 goes to index 0.
        const auto k = static_cast<std::size_t>((kHeight - 1 - row) * 3); // from the top
        // The 18 pixels are the 8 bits of b, the 8 of c and the top 2 of d, regrouped in sixes.
        out.Logo[k] = static_cast<unsigned char>(b >> 2);
        out.Logo[k + 1] = static_cast<unsigned char>(((b & 3) << 4) | (c >> 4));
        out.Logo[k + 2] = static_cast<unsigned char>(((c & 15) << 2) | (d >> 6));
    }
    return out;
}

LogoCodec::Values LogoCodec::FromStoredText(const QString &text)
{
    Values logo{};
    std::size_t k = 0;
    QString number;
    for (const QChar ch : text) {
        if (ch != QLatin1Char('-')) {
            number += ch;
            continue;
        }
        if (k < logo.size()) {
            bool ok = false;
            const int value = number.trimmed().toInt(&ok);
            // An empty, unreadable or negative number still takes its place as 0, so later values
            // don't shift: "5--70-" gives 5, 0, 6.
            logo[k++] = ok && value >= 0 ? static_cast<unsigned char>(value & 0x3F) : 0;
        }
        number.clear();
    }
    return logo;
}

QImage LogoCodec::Picture(const Values &logo, QRgb colour0, QRgb colour1)
{
    QImage picture(kWidth * kScale, kHeight * kScale, QImage::Format_Mono);
    picture.setColorTable({colour0, colour1});
    for (int y = 0; y < picture.height(); ++y) {
        const int row = y / kScale;
        for (int x = 0; x < picture.width(); ++x) {
            const int pixel = x / kScale;
            const unsigned char value = logo[static_cast<std::size_t>(row * 3 + pixel / 6)];
            // Pixel 7 of a row is in its second value, at bit 4.
            picture.setPixel(x, y, (value >> (5 - pixel % 6)) & 1);
        }
    }
    return picture;
}
