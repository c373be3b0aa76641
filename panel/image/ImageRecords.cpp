/*
 * Serialises the image's records field by field and builds the lists and labels they point to.
 * Each Write must emit exactly the size that ImageLayout.h gives for its record, since the
 * directory is computed from those sizes and not from the bytes written. Offsets inside a record
 * are written as they stand, so they must be final before Write is called.
 */
#include "ImageRecords.h"

#include "Cp1252.h"
#include "Crc16.h"

std::uint8_t FonctionTypeCode(int kindCode)
{
    // Codes 9 and 10 are skipped: kind 8 stays 8, kind 9 becomes 11.
    return static_cast<std::uint8_t>(kindCode < 9 ? kindCode : kindCode + 2);
}

FonctionRecord FonctionRecord::SharedChannel(std::uint16_t number, std::uint32_t fctDasOffset,
                                             std::uint32_t functionListOffset)
{
    FonctionRecord record;
    record.Number = number;
    record.TypeCode = kSharedChannelTypeCode;
    record.DasListOffset = fctDasOffset;
    // A shared channel has no inputs of its own, so this field carries the list of its functions;
    // the fields not set here keep their defaults.
    record.InputListOffset = functionListOffset;
    return record;
}

void FonctionRecord::Write(TFichier &file) const
{
    // The field widths add up to FonctionRecordSize: 2 + 2, five single bytes, four longs and
    // three closing bytes make 28. Adding or widening a field means changing that constant too.
    file.WriteWord(Number);
    file.WriteWord(GlobalNumber);
    file.WriteByte(TypeCode);
    file.WriteByte(NumInterdiction);
    file.WriteByte(Temporisation);
    file.WriteByte(Duree);
    file.WriteByte(Flags);
    file.WriteLong(DasListOffset);
    file.WriteLong(OutputListOffset);
    file.WriteLong(InputListOffset);
    file.WriteLong(LabelOffset);
    file.WriteByte(Rack);
    file.WriteByte(Position);
    file.WriteByte(0);
}

std::array<std::uint8_t, ImageFormat::Rtx4BlocksSize> Rtx4Record::BlockBytes() const
{
    std::array<std::uint8_t, ImageFormat::Rtx4BlocksSize> bytes{};
    std::size_t at = 0;
    const auto put = [&](std::uint8_t b) { bytes[at++] = b; };
    const auto putWord = [&](std::uint16_t w) {
        put(static_cast<std::uint8_t>(w >> 8));
        put(static_cast<std::uint8_t>(w & 0xFF));
    };
    for (std::size_t channel = 0; channel < Channels.size(); ++channel) {
        const ChannelBlock &block = Channels[channel];
        put(block.ConfigCode);
        put(block.DeviceByte);
        // The last channel has no tempo and duree bytes, so its block takes 6 bytes instead of 8:
        // 4 * 8 + 6 = 38, the exact size of the array.
        if (channel + 1 < Channels.size()) {
            put(block.TempoByte);
            put(block.DureeByte);
        }
        putWord(block.ReferenceA);
        putWord(block.ReferenceB);
    }
    return bytes;
}

void Rtx4Record::Write(TFichier &file) const
{
    const auto blocks = BlockBytes();
    for (const std::uint8_t b : blocks)
        file.WriteByte(b);
    // The checksum covers the 38 block bytes alone, taken from the same array that was just
    // written; the label offsets after it are left out.
    file.WriteWord(Crc16(blocks.data(), static_cast<unsigned>(blocks.size())));
    for (const std::uint32_t offset : LabelOffsets)
        file.WriteLong(offset);
}

void WriteRtx4Counts(TFichier &file, const std::array<std::uint8_t, ImageFormat::BusCount> &modulesPerBus)
{
    for (const std::uint8_t count : modulesPerBus)
        file.WriteByte(count);
}

void EcsRecord::Write(TFichier &file) const
{
    // 1 + 1 + 4 + 4 + 2 bytes make the 12 of EcsRecordSize.
    file.WriteByte(Number);
    file.WriteByte(Port);
    file.WriteLong(LabelOffset);
    file.WriteLong(ZoneOffset);
    file.WriteWord(ZoneSlots);
}

void ZoneRecord::Write(TFichier &file) const
{
    // 2 + 1 + 4 + 4 bytes make the 11 of ZoneRecordSize, so records start at odd offsets too.
    file.WriteWord(Number);
    file.WriteByte(Flags);
    file.WriteLong(LabelOffset);
    file.WriteLong(FunctionListOffset);
}

namespace {

int writeWordList(TFichier &file, const std::vector<std::uint16_t> &entries, std::uint16_t terminator)
{
    // An empty list leaves no bytes, not even a terminator; a record then refers to it by offset
    // 0.
    if (entries.empty())
        return 0;
    for (const std::uint16_t entry : entries)
        file.WriteWord(entry);
    file.WriteWord(terminator);
    return WordListSize(entries.size());
}

} // namespace

int WordListSize(std::size_t entries)
{
    // Two bytes per entry and two for the terminator: 3 entries take 8 bytes.
    return entries == 0 ? 0 : static_cast<int>(2 * entries + 2);
}

int WriteIndexList(TFichier &file, const std::vector<std::uint16_t> &recordNumbers)
{
    return writeWordList(file, recordNumbers, ImageFormat::IndexListEnd);
}

int WriteDasList(TFichier &file, const std::vector<std::uint16_t> &channels, bool complete)
{
    // The terminator also tells the reader whether the list names every partner.
    return writeWordList(file, channels, complete ? ImageFormat::DasListComplete : ImageFormat::DasListPartial);
}

std::uint32_t LabelTable::Add(const QString &label)
{
    return Add(toCp1252(label));
}

std::uint32_t LabelTable::Add(const QByteArray &cp1252)
{
    // The offset is read before the label is appended, so it marks the label's first byte, counted
    // from the start of the labels and not of the image. After a first label of 5 characters,
    // which takes 6 bytes, the second gets offset 6.
    const auto offset = static_cast<std::uint32_t>(Labels.GetSize());
    Labels.WriteString(cp1252, 0);
    return offset;
}
