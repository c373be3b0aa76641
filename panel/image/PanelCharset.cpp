#include "PanelCharset.h"

#include <array>
#include <utility>

namespace {

// Windows-1252 byte -> code page 437 byte of the same letter or sign.
constexpr std::pair<unsigned char, unsigned char> kCarried[] = {
    {0x83, 0x9F}, // ƒ
    {0xA2, 0x9B}, // ¢
    {0xA3, 0x9C}, // £
    {0xA5, 0x9D}, // ¥
    {0xC4, 0x8E}, // Ä
    {0xC5, 0x8F}, // Å
    {0xC6, 0x92}, // Æ
    {0xC7, 0x80}, // Ç
    {0xC9, 0x90}, // É
    {0xD6, 0x99}, // Ö
    {0xDC, 0x9A}, // Ü
    {0xE0, 0x85}, // à
    {0xE2, 0x83}, // â
    {0xE4, 0x84}, // ä
    {0xE5, 0x86}, // å
    {0xE6, 0x91}, // æ
    {0xE7, 0x87}, // ç
    {0xE8, 0x8A}, // è
    {0xE9, 0x82}, // é
    {0xEA, 0x88}, // ê
    {0xEB, 0x89}, // ë
    {0xEC, 0x8D}, // ì
    {0xEE, 0x8C}, // î
    {0xEF, 0x8B}, // ï
    {0xF2, 0x95}, // ò
    {0xF4, 0x93}, // ô
    {0xF6, 0x94}, // ö
    {0xF9, 0x97}, // ù
    {0xFB, 0x96}, // û
    {0xFC, 0x81}, // ü
    {0xFF, 0x98}, // ÿ
};

constexpr std::array<unsigned char, 256> makeTable()
{
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 0x80; ++b)
        table[b] = static_cast<unsigned char>(b);
    for (int b = 0x80; b < 0x100; ++b)
        table[b] = 0x20;
    for (const auto &[from, to] : kCarried)
        table[from] = to;
    return table;
}

constexpr std::array<unsigned char, 256> kTable = makeTable();

} // namespace

QByteArray ToPanelCharset(const QByteArray &cp1252)
{
    QByteArray out(cp1252.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < cp1252.size(); ++i)
        out[i] = static_cast<char>(kTable[static_cast<unsigned char>(cp1252[i])]);
    return out;
}
