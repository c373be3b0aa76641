/*
 * Checks the conversion of Windows-1252 text to the bytes the panel shows, which follow code page
 * 437. One test lists the letters that are carried over and another some that become blanks; a
 * third goes through all 256 byte values and ties both together by their count. The last one
 * checks that a text keeps its length.
 */
#include "Classfile.h"
#include "Cp1252.h"
#include "Cp437.h"
#include "PanelCharset.h"

#include <gtest/gtest.h>

namespace {

// Each letter the panel shows, from its Windows-1252 spelling to its code page 437 byte.
TEST(PanelCharset, CarriedLetters)
{
    struct Case {
        char16_t Letter;
        unsigned char Cp437;
    };
    const Case cases[] = {
        {u'ƒ', 0x9F}, {u'¢', 0x9B}, {u'£', 0x9C}, {u'¥', 0x9D}, {u'Ä', 0x8E}, {u'Å', 0x8F}, {u'Æ', 0x92},
        {u'Ç', 0x80}, {u'É', 0x90}, {u'Ö', 0x99}, {u'Ü', 0x9A}, {u'à', 0x85}, {u'â', 0x83}, {u'ä', 0x84},
        {u'å', 0x86}, {u'æ', 0x91}, {u'ç', 0x87}, {u'è', 0x8A}, {u'é', 0x82}, {u'ê', 0x88}, {u'ë', 0x89},
        {u'ì', 0x8D}, {u'î', 0x8C}, {u'ï', 0x8B}, {u'ò', 0x95}, {u'ô', 0x93}, {u'ö', 0x94}, {u'ù', 0x97},
        {u'û', 0x96}, {u'ü', 0x81}, {u'ÿ', 0x98},
    };
    for (const Case &c : cases) {
        const QByteArray converted = TFichier::ToPanelCharset(toCp1252(QString(QChar(c.Letter))));
        ASSERT_EQ(converted.size(), 1);
        EXPECT_EQ(static_cast<unsigned char>(converted[0]), c.Cp437) << int(c.Letter);
    }
}

TEST(PanelCharset, LettersThePanelLacksBecomeBlanks)
{
    // Some of these, such as á and ñ, do exist in code page 437 and still become blanks: the
    // panel's own set decides, not the code page.
    for (const char16_t letter : {u'á', u'í', u'ó', u'ú', u'ñ', u'È', u'Ê', u'ã', u'ø', u'€', u'œ', u'°', u'\u00A0'}) {
        const QByteArray converted = TFichier::ToPanelCharset(toCp1252(QString(QChar(letter))));
        EXPECT_EQ(converted, QByteArray(" ")) << int(letter);
    }
}

// Read back through code page 437, every byte gives its own letter or a blank, and the ASCII half
// is kept as it is.
TEST(PanelCharset, EveryByteReadsBackAsItselfOrABlank)
{
    int carried = 0;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const QByteArray converted = TFichier::ToPanelCharset(QByteArray(1, static_cast<char>(byte)));
        ASSERT_EQ(converted.size(), 1);
        const auto panel = static_cast<unsigned char>(converted[0]);
        if (b < 0x80) {
            EXPECT_EQ(panel, byte);
            continue;
        }
        if (panel == 0x20)
            continue;
        ++carried;
        const QString letter = fromCp1252(QByteArray(1, static_cast<char>(byte)));
        EXPECT_EQ(Cp437Char(panel), static_cast<char32_t>(letter.at(0).unicode())) << b;
    }
    // One for each row of CarriedLetters, so a letter added to the conversion or lost from it
    // shows up here too.
    EXPECT_EQ(carried, 31);
}

TEST(PanelCharset, LengthIsKept)
{
    // The ° and the dash have no panel letter; each must become one blank rather than vanish.
    const QByteArray text = toCp1252(QStringLiteral("Entrée n°3 – façade"));
    EXPECT_EQ(ToPanelCharset(text).size(), text.size());
}

} // namespace
