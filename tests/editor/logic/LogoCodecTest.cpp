#include "LogoCodec.h"
#include "LogoFile.h"
#include "StoredLogo.h"

#include <gtest/gtest.h>

TEST(LogoCodecTest, BitAndRowOrder)
{
    auto rows = blank();
    rows[0] = {0x80, 0x00, 0x00};  // top row, leftmost pixel
    rows[1] = {0x00, 0x00, 0x40};  // second row, pixel 17 (the last)
    rows[15] = {0x04, 0x08, 0x00}; // bottom row, pixels 5 and 12
    const auto imported = LogoCodec::ReadBmp(bmp(rows));
    ASSERT_TRUE(imported);
    LogoCodec::Values expected{};
    expected[0] = 0x20;      // row 0: pixel 0 in bit 5 of value 0
    expected[5] = 0x01;      // row 1: pixel 17 in bit 0 of value 2
    expected[45] = 0x01;     // row 15: pixel 5 in bit 0 of value 0
    expected[47] = 0x20;     // pixel 12 in bit 5 of value 2
    EXPECT_EQ(imported->Logo, expected);
    EXPECT_EQ(imported->Colour0, qRgb(0, 0, 0));
    EXPECT_EQ(imported->Colour1, qRgb(0xD0, 0xE0, 0xF0));
}

TEST(LogoCodecTest, BlankAndFullLogosAsStoredText)
{
    const auto blankLogo = LogoCodec::ReadBmp(bmp(blank()));
    ASSERT_TRUE(blankLogo);
    EXPECT_EQ(StoredLogoText(blankLogo->Logo), QByteArray("0-").repeated(48));

    auto rows = blank();
    for (auto &row : rows)
        row = {0xFF, 0xFF, 0xFF}; // padding bits set too: they are not pixels
    const auto full = LogoCodec::ReadBmp(bmp(rows));
    ASSERT_TRUE(full);
    EXPECT_EQ(StoredLogoText(full->Logo), QByteArray("63-").repeated(48));
}

// The database layer writes the stored text; the editor reads it back.
TEST(LogoCodecTest, RoundTripThroughTheStoredText)
{
    LogoCodec::Values logo{};
    for (std::size_t i = 0; i < logo.size(); ++i)
        logo[i] = static_cast<unsigned char>((i * 37 + 11) % 64);
    EXPECT_EQ(LogoCodec::FromStoredText(QString::fromLatin1(StoredLogoText(logo))), logo);
}

TEST(LogoCodecTest, StoredTextGivesAtMost48SixBitValues)
{
    struct Case {
        const char *Name;
        QString Text;
        std::vector<int> Leading; // the first values; the rest are 0
    };
    const Case cases[] = {
        {"short", QStringLiteral("1-2-3-"), {1, 2, 3}},
        {"after the last hyphen", QStringLiteral("1-2-99"), {1, 2, 0}},
        {"too large", QStringLiteral("255-64-63-"), {63, 0, 63}},
        {"not a number", QStringLiteral("1-x-3-"), {1, 0, 3}},
        {"padded", QStringLiteral("7-8-   "), {7, 8}},
        {"empty", QString(), {}},
    };
    for (const Case &c : cases) {
        const LogoCodec::Values logo = LogoCodec::FromStoredText(c.Text);
        for (std::size_t i = 0; i < logo.size(); ++i) {
            const int expected = i < c.Leading.size() ? c.Leading[i] : 0;
            EXPECT_EQ(logo[i], expected) << c.Name << " value " << i;
        }
    }
    // 60 numbers: only 48 values exist.
    const LogoCodec::Values many = LogoCodec::FromStoredText(QStringLiteral("5-").repeated(60));
    LogoCodec::Values fives;
    fives.fill(5);
    EXPECT_EQ(many, fives);
}

TEST(LogoCodecTest, PictureIsFourTimesLarger)
{
    LogoCodec::Values logo{};
    logo[0] = 0x20;  // top-left pixel
    logo[47] = 0x01; // bottom-right pixel
    const QImage picture = LogoCodec::Picture(logo, qRgb(0, 0, 0), qRgb(255, 255, 255));
    ASSERT_EQ(picture.size(), QSize(72, 64));
    const QRgb on = qRgb(255, 255, 255);
    const QRgb off = qRgb(0, 0, 0);
    EXPECT_EQ(picture.pixel(0, 0), on);
    EXPECT_EQ(picture.pixel(3, 3), on);
    EXPECT_EQ(picture.pixel(4, 0), off);
    EXPECT_EQ(picture.pixel(0, 4), off);
    EXPECT_EQ(picture.pixel(71, 63), on);
    EXPECT_EQ(picture.pixel(68, 60), on);
    EXPECT_EQ(picture.pixel(67, 63), off);
    int set = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 72; ++x)
            set += picture.pixel(x, y) == on;
    EXPECT_EQ(set, 32);
}

TEST(LogoCodecTest, RefusesFilesThatAreNotTheLogoFormat)
{
    const QByteArray good = bmp(blank());
    ASSERT_TRUE(LogoCodec::ReadBmp(good));
    struct Case {
        const char *Name;
        QByteArray File;
    };
    auto changed = [&](int at, char value) {
        QByteArray b = good;
        b[at] = value;
        return b;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"signature only", QByteArray("BM")},
        {"one byte short", good.left(125)},
        {"signature", changed(0, 'X')},
        {"header size", changed(14, 12)},
        {"width", changed(18, 72)},
        {"height", changed(22, 64)},
        {"planes", changed(26, 2)},
        {"bits per pixel", changed(28, 4)},
        {"compression", changed(30, 1)},
        {"image size", changed(34, 63)},
        {"pixel data beyond what is read", changed(10, 64)},
        {"pixel data far beyond", changed(10, static_cast<char>(0xFF))},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(LogoCodec::ReadBmp(c.File)) << c.Name;
    // Only the first 126 bytes count: what follows is not read.
    EXPECT_TRUE(LogoCodec::ReadBmp(good + QByteArray(1000, '\x55')));
    // Pixel data as late as it can start.
    EXPECT_TRUE(LogoCodec::ReadBmp(bmp(blank(), 63, 127).left(126)));
}
