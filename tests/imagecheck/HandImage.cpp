#include "HandImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

ByteBuilder &ByteBuilder::U8(unsigned value)
{
    Data.push_back(static_cast<std::uint8_t>(value & 0xFF));
    return *this;
}

ByteBuilder &ByteBuilder::U16(unsigned value)
{
    return U8(value >> 8).U8(value);
}

ByteBuilder &ByteBuilder::U32(std::uint32_t value)
{
    return U16(value >> 16).U16(value & 0xFFFF);
}

ByteBuilder &ByteBuilder::Zeros(std::size_t count)
{
    Data.insert(Data.end(), count, 0);
    return *this;
}

ByteBuilder &ByteBuilder::Fixed(const std::string &cp437, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        U8(i < cp437.size() ? static_cast<unsigned char>(cp437[i]) : 0);
    return *this;
}

ByteBuilder &ByteBuilder::Label(const std::string &cp437)
{
    if (cp437.size() >= 40)
        return Fixed(cp437, 40);
    return Fixed(cp437, cp437.size() + 1);
}

ByteBuilder &ByteBuilder::Bytes(const std::vector<std::uint8_t> &bytes)
{
    Data.insert(Data.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteBuilder &ByteBuilder::At(std::size_t offset)
{
    if (Data.size() != offset) {
        std::fprintf(stderr, "hand image: at %zu, expected %zu\n", Data.size(), offset);
        std::abort();
    }
    return *this;
}

std::string FirstDifference(const std::vector<std::uint8_t> &actual, const std::vector<std::uint8_t> &expected)
{
    const std::size_t n = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (actual[i] != expected[i])
            return "offset " + std::to_string(i) + ": " + std::to_string(actual[i]) + " instead of " +
                   std::to_string(expected[i]);
    }
    return actual.size() == expected.size() ? "none" : "sizes " + std::to_string(actual.size()) + " and " +
                                                          std::to_string(expected.size());
}

std::uint16_t HandCrc(const std::vector<std::uint8_t> &bytes)
{
    unsigned crc = 0xFFFF;
    for (const std::uint8_t b : bytes) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return static_cast<std::uint16_t>(crc);
}

std::vector<std::uint8_t> HandImage()
{
    ByteBuilder b;
    // Head: directory offset, total size.
    b.U32(64).U32(705).Zeros(56);
    // Directory.
    b.At(64).U32(100).U32(182).U32(278).U32(390).U32(454).U32(478).U32(522).U32(657).U32(671);
    // System table: 2 ECS, 4 records, 1 card, options 5, access codes, 1 UGA, 3 zones, counts of
    // kinds 3, 9 and 6, imported logo 0..47, 1 function.
    b.At(100).U8(2).U16(4).U8(1).U8(5).Fixed("DCAD", 4).Fixed("ADAB", 4);
    b.U16(1).U16(3).U16(1).U16(0).U16(0).U8(2);
    for (unsigned i = 0; i < 48; ++i)
        b.U8(i);
    b.U16(1).Zeros(8);
    // Configuration header: "Hôpital Nord", "Ets Martin", 11/3/2025, 2/4/2025, 1.01, version 200.
    b.At(182).Fixed("H\x93pital Nord", 40).Fixed("Ets Martin", 40);
    b.U8(25).U8(3).U8(11).U8(25).U8(4).U8(2).U8(1).U8(1).U16(0xFFC8).Zeros(6);
    // Records: number, global number, type, interdiction, tempo, duree, flags, DasList, output
    // list, input list, label, rack, position, 0.
    b.At(278).U16(1).U16(1).U8(3).U8(0).U8(2).U8(6).U8(1).U32(657).U32(671).U32(675).U32(537).U8(1).U8(1).U8(0);
    b.At(306).U16(2).U16(5).U8(9).U8(0).U8(3).U8(0).U8(2).U32(663).U32(679).U32(0).U32(546).U8(2).U8(1).U8(0);
    b.At(334).U16(3).U16(0).U8(11).U8(2).U8(0).U8(0).U8(0).U32(0).U32(0).U32(0).U32(555).U8(0).U8(1).U8(0);
    // The shared channel: its FctDas entry and its function list.
    b.At(362).U16(4).Zeros(2).U8(10).Zeros(4).U32(667).Zeros(4).U32(689).Zeros(7);
    // Module counts of buses 1 to 4, then the module: a shared output channel, an input channel.
    b.At(390).U8(1).U8(0).U8(0).U8(0);
    ByteBuilder blocks;
    blocks.U8(4).U8(3).U8(0x81).U8(0x0C).U16(0).U16(4);
    blocks.U8(97).U8(0).U8(0).U8(0).U16(1).U16(0);
    blocks.Zeros(8 + 8 + 6);
    b.At(394).Bytes(blocks.Result()).U16(HandCrc(blocks.Result()));
    b.U32(566).U32(581).U32(0).U32(0).U32(0);
    // ECS: number, port, label, first zone record, zone slots.
    b.At(454).U8(1).U8(0).U32(594).U32(478).U16(3);
    b.At(466).U8(3).U8(1).U32(634).U32(511).U16(1);
    // Zones: ECS 1 slots 1 to 3 (slot 2 empty), ECS 3 slot 1.
    b.At(478).U16(1).U8(1).U32(640).U32(697);
    b.At(489).Zeros(11);
    b.At(500).U16(3).U8(2).U32(647).U32(0);
    b.At(511).U16(1).U8(3).U32(654).U32(701);
    // Labels.
    b.At(522).Label("CMSI principal").Label("C\x93t\x82 est").Label("UGA hall").Label("Fct rack 0");
    b.At(566).Label("Sir\x8Ane hall").Label("D1").Label("Entr\x82" "e porte");
    b.At(594).Label(kLongEcsLabel).At(634).Label("ECS 3");
    b.At(640).Label("Zone 1").Label("Zone 3").Label("Z1");
    // FctDas: two DasLists, the shared channel's entry.
    b.At(657).U16(5).U16(7).U16(0xFFFF).U16(1).U16(0xFF00).U16(0).U16(0xFFFF);
    // Scenario: outputs and inputs of each function and UGA, the shared channel, the zones.
    b.At(671).U16(2).U16(0).U16(4).U16(0).U16(1).U16(3).U16(0).U16(1).U16(0);
    b.At(689).U16(1).U16(2).U16(3).U16(0).U16(1).U16(0).U16(3).U16(0);
    b.At(705);
    return b.Result();
}

std::vector<std::uint8_t> EmptyCmsiImage()
{
    ByteBuilder b;
    b.U32(64).U32(283).Zeros(56);
    b.U32(100).U32(182).U32(278).U32(278).U32(282).U32(282).U32(282).U32(283).U32(283);
    b.At(100).U8(0).U16(0).U8(0).U8(0).Fixed("", 4).Fixed("", 4).Zeros(10).U8(0).Zeros(48).U16(0).Zeros(8);
    b.At(182).Fixed("", 40).Fixed("", 40).Zeros(8).U16(0).Zeros(6);
    b.At(278).Zeros(4);
    b.At(282).Label("");
    b.At(283);
    return b.Result();
}
