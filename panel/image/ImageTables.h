#pragma once

#include "ImageLayout.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

class TFichier;
struct TInfoBase;

// The two fixed tables after the directory: the system table (counts, options, access codes and
// logo of the CMSI) and the configuration header.

struct SystemTable {
    static constexpr int Size = ImageFormat::SystemTableSize;

    std::uint8_t EcsCount = 0;
    std::uint16_t RecordCount = 0; // functions and UGA, then shared channels
    std::uint8_t UsedCards = 0;    // cards of 8 positions used in racks 2 to 30
    std::uint8_t OptionBits = 0;   // bit 0 Sortie12, 1 BlocETEhiver, 2 MaskAno, 3 MaskDgt
    QString AccessCode2;
    QString AccessCode3;
    std::uint16_t UgaCount = 0;
    std::uint16_t ZoneCount = 0;
    std::uint16_t CatBCount = 0;   // functions of kind code 3
    std::uint16_t AtCount = 0;     // kind code 9
    std::uint16_t UgaIghCount = 0; // kind code 6
    std::uint8_t LogoKind = 0;     // 0 none, 1 built-in, 2 imported
    std::array<std::uint8_t, ImageFormat::LogoBytes> Logo{}; // zeros unless imported
    std::uint16_t FonctionCount = 0;

    void Write(TFichier &file) const;
};

// An imported logo as stored: 48 decimal numbers from 0 to 255, each followed by "-". None when
// the text holds anything else, so that no logo of another length can shift the tables after it.
std::optional<std::array<std::uint8_t, ImageFormat::LogoBytes>> ParseStoredLogo(const QString &text);

struct ConfigInfoTable {
    static constexpr int Size = ImageFormat::ConfigInfoSize;

    QString NomConfig;
    QString NomInstallateur;
    std::array<std::uint8_t, 3> Created{};  // year - 2000, month, day
    std::array<std::uint8_t, 3> Modified{}; // year - 2000, month, day
    std::uint8_t MajorVersion = 0;
    std::uint8_t MinorVersion = 0;
    std::uint16_t ConfigVersion = 0;

    static ConfigInfoTable From(const TInfoBase &info);
    void Write(TFichier &file) const;
};

// "1.01" gives 1 and 1; a part that is not a number gives 0; without a point the whole text is the
// major number and the minor is 0.
std::pair<std::uint8_t, std::uint8_t> VersionBytes(const QString &version);

// The number taken as a signed 8-bit value and widened to 16 bits (200 gives 0xFFC8); a text that
// is not a number gives 0.
std::uint16_t ConfigVersionWord(const QString &versionConfig);
