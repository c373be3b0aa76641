#pragma once

#include "Classfile.h"
#include "ImageLayout.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The records and lists of the variable tables of the configuration image.

// Type codes of the FonctionTable.
inline constexpr std::uint8_t kUgaTypeCode = 9;
inline constexpr std::uint8_t kSharedChannelTypeCode = 10;
// A function's type code from its kind code (1 to 10): kind codes 9 and 10 become 11 and 12, so
// that they do not collide with the UGA and the shared channel.
std::uint8_t FonctionTypeCode(int kindCode);

// One record of the FonctionTable: a function, a UGA or a shared channel.
struct FonctionRecord {
    static constexpr int Size = ImageFormat::FonctionRecordSize;

    std::uint16_t Number = 0; // record number, from 1
    std::uint16_t GlobalNumber = 0;
    std::uint8_t TypeCode = 0;
    std::uint8_t NumInterdiction = 0;
    std::uint8_t Temporisation = 0;
    std::uint8_t Duree = 0;
    std::uint8_t Flags = 0; // bit 0 Synthese, 1 Mirroir, 2 ComUGA, 3 FDO
    std::uint32_t DasListOffset = 0;
    std::uint32_t OutputListOffset = 0;
    std::uint32_t InputListOffset = 0; // always 0 for a UGA
    std::uint32_t LabelOffset = 0;
    std::uint8_t Rack = 0;
    std::uint8_t Position = 0;

    // A shared channel's record: its 4-byte FctDasTable entry and the list of its functions; every
    // other field is 0.
    static FonctionRecord SharedChannel(std::uint16_t number, std::uint32_t fctDasOffset,
                                        std::uint32_t functionListOffset);

    void Write(TFichier &file) const;
};

// One channel's part of a module record; all zeros for a channel whose direction is not
// configured. Channel 5 has no temporisation and duration bytes.
struct ChannelBlock {
    std::uint8_t ConfigCode = 0;
    std::uint8_t DeviceByte = 0; // bit 7: loop-back
    std::uint8_t TempoByte = 0;
    std::uint8_t DureeByte = 0;
    std::uint16_t ReferenceA = 0;
    std::uint16_t ReferenceB = 0;
};

struct Rtx4Record {
    static constexpr int Size = ImageFormat::Rtx4RecordSize;

    std::array<ChannelBlock, ImageFormat::ChannelsPerModule> Channels{};
    std::array<std::uint32_t, ImageFormat::ChannelsPerModule> LabelOffsets{};

    // The five blocks as the module receives them, which the CRC covers.
    std::array<std::uint8_t, ImageFormat::Rtx4BlocksSize> BlockBytes() const;
    void Write(TFichier &file) const;
};

// The Rtx4Table starts with the module count of each bus.
void WriteRtx4Counts(TFichier &file, const std::array<std::uint8_t, ImageFormat::BusCount> &modulesPerBus);

struct EcsRecord {
    static constexpr int Size = ImageFormat::EcsRecordSize;

    std::uint8_t Number = 0;
    std::uint8_t Port = 0; // 0 port 1, 1 port 2
    std::uint32_t LabelOffset = 0;
    std::uint32_t ZoneOffset = 0;
    std::uint16_t ZoneSlots = 0;

    void Write(TFichier &file) const;
};

// A zone slot; an empty slot is the all-zero record.
struct ZoneRecord {
    static constexpr int Size = ImageFormat::ZoneRecordSize;

    std::uint16_t Number = 0;
    std::uint8_t Flags = 0; // bit 0 Tempo, 1 NoBlocage
    std::uint32_t LabelOffset = 0;
    std::uint32_t FunctionListOffset = 0;

    void Write(TFichier &file) const;
};

// Both kinds of list are 16-bit entries and a 16-bit terminator, and an empty list is not written
// at all, terminator included: the bytes a list of that many entries takes.
int WordListSize(std::size_t entries);

// Record numbers ended by 0x0000, in the ScenarioTable. Returns the bytes written.
int WriteIndexList(TFichier &file, const std::vector<std::uint16_t> &recordNumbers);

// Global channel numbers ended by 0xFFFF, or 0xFF00 when partners were left out, in the
// FctDasTable. A shared channel's 4-byte entry is a complete list of its own number.
int WriteDasList(TFichier &file, const std::vector<std::uint16_t> &channels, bool complete);

// The LabelTable, built in memory: each label's offset is where it was written.
class LabelTable {
public:
    // Offset of the label from the table's start.
    std::uint32_t Add(const QString &label);
    std::uint32_t Add(const QByteArray &cp1252);
    std::int64_t Size() const { return Labels.GetSize(); }
    const QByteArray &Bytes() const { return Labels.Bytes(); }

private:
    TFichier Labels;
};
