#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Configuration images put together byte by byte from the format's description, without the
// editor's writers, so that the writers and the viewer can both be checked against them.

class ByteBuilder {
public:
    ByteBuilder &U8(unsigned value);
    ByteBuilder &U16(unsigned value);
    ByteBuilder &U32(std::uint32_t value);
    ByteBuilder &Zeros(std::size_t count);
    // Code page 437 bytes, padded with NULs to width.
    ByteBuilder &Fixed(const std::string &cp437, std::size_t width);
    // Code page 437 bytes, NUL-ended below 40 bytes, else cut at 40.
    ByteBuilder &Label(const std::string &cp437);
    ByteBuilder &Bytes(const std::vector<std::uint8_t> &bytes);
    // Stops the test program when the builder is not where the hand computation says.
    ByteBuilder &At(std::size_t offset);

    std::size_t Size() const { return Data.size(); }
    const std::vector<std::uint8_t> &Result() const { return Data; }

private:
    std::vector<std::uint8_t> Data;
};

// The first offset where two images differ, for a readable failure ("none" when they are equal).
std::string FirstDifference(const std::vector<std::uint8_t> &actual, const std::vector<std::uint8_t> &expected);

// CRC-16/MODBUS computed bit by bit.
std::uint16_t HandCrc(const std::vector<std::uint8_t> &bytes);

// Three functions and UGA (racks 1, 2 and 0), one shared channel, one module with two configured
// channels, ECS 1 with zones 1 and 3 and ECS 3 with zone 1. Its labels and the lines the viewer
// shows for it are spelt out in the tests.
std::vector<std::uint8_t> HandImage();

// A CMSI without functions, modules or ECS, with an empty label: 283 bytes.
std::vector<std::uint8_t> EmptyCmsiImage();

// The 40-character label of ECS 1 in HandImage(), stored without a NUL.
inline const std::string kLongEcsLabel = "ECS 1 batiment A, rez-de-chaussee, nord.";
