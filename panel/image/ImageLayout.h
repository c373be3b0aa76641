#pragma once

#include <array>
#include <cstdint>
#include <optional>

class TFichier;

// Where each part of the configuration image lies. The image is big-endian and its tables follow
// each other without gaps: a 64-byte head, a directory of nine offsets, three fixed tables, then
// the variable tables in directory order. Every stored offset is absolute from the start of the
// image, 0 meaning "none". The sizes here are the only ones: the record writers, the directory and
// the compile all take them from this file (and a label's size from TFichier::LabelSize).

namespace ImageFormat {

inline constexpr int HeaderSize = 64;
inline constexpr int ImageSizeOffset = 4; // the head's second long: the whole image's size
inline constexpr int DirectoryOffset = HeaderSize;
inline constexpr int DirectoryEntries = 9;
inline constexpr int SystemTableOffset = DirectoryOffset + 4 * DirectoryEntries;
inline constexpr int SystemTableSize = 82;
inline constexpr int ConfigInfoOffset = SystemTableOffset + SystemTableSize;
inline constexpr int ConfigInfoSize = 96;
inline constexpr int FonctionTableOffset = ConfigInfoOffset + ConfigInfoSize;
inline constexpr int FonctionRecordSize = 28;
inline constexpr int BusCount = 4;
inline constexpr int Rtx4CountsSize = BusCount;
inline constexpr int ChannelsPerModule = 5;
inline constexpr int Rtx4BlocksSize = 38; // four 8-byte channel blocks and a 6-byte one
inline constexpr int Rtx4RecordSize = Rtx4BlocksSize + 2 + 4 * ChannelsPerModule;
inline constexpr int EcsRecordSize = 12;
inline constexpr int ZoneRecordSize = 11;
inline constexpr int LogoBytes = 48;
inline constexpr int AccessCodeWidth = 4;
inline constexpr int ConfigNameWidth = 40;

inline constexpr std::uint16_t DasListComplete = 0xFFFF;
inline constexpr std::uint16_t DasListPartial = 0xFF00; // partners reached another way were left out
inline constexpr std::uint16_t IndexListEnd = 0x0000;

static_assert(SystemTableOffset == 100 && ConfigInfoOffset == 182 && FonctionTableOffset == 278);
static_assert(Rtx4RecordSize == 60);

} // namespace ImageFormat

enum class ImageTable { System, ConfigInfo, Fonction, Rtx4, Ecs, Zone, Label, FctDas, Scenario };

// What sizes the variable tables before the scenario table.
struct ImageCounts {
    std::int64_t Records = 0;   // functions and UGA, then shared channels
    std::int64_t Modules = 0;   // remote modules on buses 1 to 4
    std::int64_t Ecs = 0;       // ECS of the configuration
    std::int64_t ZoneSlots = 0; // for each ECS, its highest zone number
    std::int64_t LabelBytes = 0;
    std::int64_t FctDasBytes = 0;
};

class TableDirectory {
public:
    // No directory when a count is negative or a table would start beyond a 32-bit offset.
    static std::optional<TableDirectory> For(const ImageCounts &counts);

    std::uint32_t Offset(ImageTable table) const { return Offsets[static_cast<std::size_t>(table)]; }
    // The whole image once the scenario table holds that many bytes; none beyond 32 bits.
    std::optional<std::uint32_t> ImageSize(std::int64_t scenarioBytes) const;
    // The first ZoneRecord of an ECS, after the zone slots of the ECS before it.
    std::uint32_t ZoneRecordOffset(std::int64_t slotsBefore) const;

    void Write(TFichier &file) const;

private:
    std::array<std::uint32_t, ImageFormat::DirectoryEntries> Offsets{};
};

// The head: the directory's offset, the image size and zeros.
void WriteImageHeader(TFichier &file, std::uint32_t imageSize);
