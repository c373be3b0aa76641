/*
 * Computes where each table of the image starts by adding up the sizes of those before it, then
 * writes these offsets and the head. For is the only step that checks the counts; the other
 * methods read the offsets it stored. Sums are made in 64 bits and narrowed once they are known to
 * fit.
 */
#include "ImageLayout.h"

#include "Classfile.h"

#include <limits>

namespace {

constexpr std::int64_t kMaxOffset = std::numeric_limits<std::uint32_t>::max();

} // namespace

std::optional<TableDirectory> TableDirectory::For(const ImageCounts &counts)
{
    using namespace ImageFormat;
    const std::int64_t sizes[] = {counts.Records, counts.Modules, counts.Ecs,
                                  counts.ZoneSlots, counts.LabelBytes, counts.FctDasBytes};
    for (const std::int64_t size : sizes) {
        // Counts this large cannot come from a configuration; refusing them keeps the sums exact.
        if (size < 0 || size > kMaxOffset)
            return std::nullopt;
    }
    std::array<std::int64_t, DirectoryEntries> at{};
    // The indexes follow the order of ImageTable, because Offset uses the enum value as the index.
    at[0] = SystemTableOffset;
    at[1] = ConfigInfoOffset;
    at[2] = FonctionTableOffset;
    at[3] = at[2] + FonctionRecordSize * counts.Records;
    // With 3 records the next table starts at 278 + 28 * 3 = 362.
    at[4] = at[3] + Rtx4CountsSize + Rtx4RecordSize * counts.Modules;
    // The per-bus counts take their 4 bytes even when there are no modules.
    at[5] = at[4] + EcsRecordSize * counts.Ecs;
    at[6] = at[5] + ZoneRecordSize * counts.ZoneSlots;
    at[7] = at[6] + counts.LabelBytes;
    at[8] = at[7] + counts.FctDasBytes;
    // No size is negative, so the offsets never decrease and checking the last one covers them
    // all.
    if (at[8] > kMaxOffset)
        return std::nullopt;
    TableDirectory directory;
    for (std::size_t i = 0; i < at.size(); ++i)
        directory.Offsets[i] = static_cast<std::uint32_t>(at[i]);
    return directory;
}

std::optional<std::uint32_t> TableDirectory::ImageSize(std::int64_t scenarioBytes) const
{
    const std::int64_t size = std::int64_t{Offset(ImageTable::Scenario)} + scenarioBytes;
    if (scenarioBytes < 0 || size > kMaxOffset)
        return std::nullopt;
    return static_cast<std::uint32_t>(size);
}

std::uint32_t TableDirectory::ZoneRecordOffset(std::int64_t slotsBefore) const
{
    return static_cast<std::uint32_t>(Offset(ImageTable::Zone) + ImageFormat::ZoneRecordSize * slotsBefore);
}

void TableDirectory::Write(TFichier &file) const
{
    for (const std::uint32_t offset : Offsets)
        file.WriteLong(offset);
}

void WriteImageHeader(TFichier &file, std::uint32_t imageSize)
{
    static_assert(ImageFormat::ImageSizeOffset == 4, "the size follows the directory's offset");
    file.WriteLong(ImageFormat::DirectoryOffset);
    file.WriteLong(imageSize);
    // The two longs took 8 bytes, so 56 zeros complete the 64-byte head.
    file.Fill(0, ImageFormat::HeaderSize - 8);
}
