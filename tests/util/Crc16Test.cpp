/*
 * Pins Crc16Text, Crc16Bytes and Crc16 to fixed values and to one another, including empty input
 * and sums carried on from an earlier one.
 */
#include "Crc16.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// Spares the tests the cast from QByteArray's char data and its size type.
std::uint16_t bytesCrc(const QByteArray &bytes, std::uint16_t start)
{
    return Crc16Bytes(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                      static_cast<unsigned>(bytes.size()), start);
}

TEST(Crc16, CheckValues)
{
    struct Case {
        const char *what;
        int got;
        int expected;
    };
    const QByteArray abc("abc");
    const QByteArray digits("123456789");
    // Crc16 agrees with Crc16Bytes started at 0xFFFF: both give 0x5749 for abc. Feeding the sum of
    // ab in as the start for c gives the 0x9738 of the whole abc. The euro sign as text (0x7D20)
    // differs from its byte 0x80 (0xA001), so text is summed by character code, not by code page
    // byte.
    const Case cases[] = {
        {"text abc from 0", Crc16Text(QStringLiteral("abc"), 0), 0x9738},
        {"text ab then c", Crc16Text(QStringLiteral("c"), Crc16Text(QStringLiteral("ab"), 0)), 0x9738},
        {"text euro sign", Crc16Text(QString(QChar(0x20AC)), 0), 0x7D20},
        {"bytes abc from FFFF", bytesCrc(abc, 0xFFFF), 0x5749},
        {"Crc16 abc", Crc16(reinterpret_cast<const std::uint8_t *>(abc.constData()), 3), 0x5749},
        {"bytes abc from 0", bytesCrc(abc, 0), 0x9738},
        {"MODBUS check value", Crc16(reinterpret_cast<const std::uint8_t *>(digits.constData()), 9), 0x4B37},
        {"Crc16 of nothing", Crc16(reinterpret_cast<const std::uint8_t *>(abc.constData()), 0), 0xFFFF},
        {"bytes of nothing keep start", bytesCrc(QByteArray(), 0x1234), 0x1234},
        {"text of nothing keeps start", Crc16Text(QString(), 0x4321), 0x4321},
        {"euro byte 0x80 from 0", bytesCrc(QByteArray(1, '\x80'), 0), 0xA001},
        {"project line abc;", Crc16Text(QStringLiteral("abc;"), 0), 0x01D7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(Crc16, TextBelow0x100EqualsLatin1Bytes)
{
    const QString text = QStringLiteral("Zone-n°3 é;|");
    EXPECT_EQ(Crc16Text(text, 0x55AA), bytesCrc(text.toLatin1(), 0x55AA));
}

} // namespace
