#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Lists the tables of a configuration image as raw numbers, the way the viewer shows them. Plain
// C++ so that it builds for the fuzzer as well. The decoding follows the positions and record
// boundaries the image's directory gives; it stops at the end of the bytes, keeping the lines
// already made, and never reads outside them.

enum class ImageList { Pointeurs, InfoConfig, Fonctions, Rtx4, Ecs, Zones, Labels, FctDas, Scenarios };
inline constexpr std::size_t kImageListCount = 9;

struct ImageListing {
    // One list of UTF-8 lines per table, in the order of ImageList (also the order they are made).
    std::array<std::vector<std::string>, kImageListCount> Lists;
    // Empty when the image was read to its end, its last list ended and its size is the one its
    // head gives; else what was wrong, in French.
    std::string Problem;

    const std::vector<std::string> &operator[](ImageList list) const { return Lists[static_cast<std::size_t>(list)]; }
    std::vector<std::string> &operator[](ImageList list) { return Lists[static_cast<std::size_t>(list)]; }
};

ImageListing DecodeImage(const std::uint8_t *data, std::size_t size);
