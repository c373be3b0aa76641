/*
 * Runs bytes or text units through the same 16-bit register; passing an earlier result as the
 * start value carries the sum on over the next piece.
 */
#include "Crc16.h"

namespace {

constexpr unsigned kPolynomial = 0xA001;

unsigned shiftEight(unsigned reg)
{
    // The low bit leaves first: a register of 1 becomes 0xA001 after one step.
    for (int bit = 0; bit < 8; ++bit)
        reg = (reg & 1u) ? (reg >> 1) ^ kPolynomial : reg >> 1;
    return reg;
}

} // namespace

int Crc16Text(const QString &text, int crc)
{
    unsigned reg = static_cast<unsigned>(crc) & 0xFFFFu;
    for (const QChar ch : text)
        reg = shiftEight(reg ^ ch.unicode());
    return static_cast<int>(reg);
}

std::uint16_t Crc16Bytes(const std::uint8_t *bytes, unsigned count, std::uint16_t crc)
{
    unsigned reg = crc;
    for (unsigned i = 0; i < count; ++i)
        reg = shiftEight(reg ^ bytes[i]);
    return static_cast<std::uint16_t>(reg);
}

std::uint16_t Crc16(const std::uint8_t *bytes, unsigned count)
{
    return Crc16Bytes(bytes, count, 0xFFFF);
}
