/*
 * Turns configuration values into the bytes of the image's two fixed tables. Each Write puts its
 * fields out in a fixed order, so the sequence of calls is the layout itself and must agree with
 * whatever reads the image. Stored texts are converted before that: ParseStoredLogo accepts the
 * logo text whole or rejects it, and ConfigInfoTable::From cuts dates to bytes and passes the
 * version texts to VersionBytes and ConfigVersionWord, which fall back to 0 instead of failing.
 */
#include "ImageTables.h"

#include "Classfile.h"
#include "Records.h"

#include <QStringList>

void SystemTable::Write(TFichier &file) const
{
    file.WriteByte(EcsCount);
    file.WriteWord(RecordCount);
    file.WriteByte(UsedCards);
    file.WriteByte(OptionBits);
    file.WriteString(AccessCode2, ImageFormat::AccessCodeWidth);
    file.WriteString(AccessCode3, ImageFormat::AccessCodeWidth);
    file.WriteWord(UgaCount);
    file.WriteWord(ZoneCount);
    file.WriteWord(CatBCount);
    file.WriteWord(AtCount);
    file.WriteWord(UgaIghCount);
    file.WriteByte(LogoKind);
    // The logo bytes go out whatever LogoKind says, so the fields after them keep their place.
    for (const std::uint8_t b : Logo)
        file.WriteByte(b);
    file.WriteWord(FonctionCount);
    file.Fill(0, 8);
}

std::optional<std::array<std::uint8_t, ImageFormat::LogoBytes>> ParseStoredLogo(const QString &text)
{
    const QString trimmed = text.trimmed(); // a fixed-width column comes back padded with blanks
    if (!trimmed.endsWith(QLatin1Char('-')))
        return std::nullopt;
    // The last dash goes first, or the split would give an empty 49th part: "1-2-" becomes "1-2"
    // and then two numbers.
    const QStringList numbers = trimmed.chopped(1).split(QLatin1Char('-'));
    if (numbers.size() != ImageFormat::LogoBytes)
        return std::nullopt;
    std::array<std::uint8_t, ImageFormat::LogoBytes> logo{};
    for (int i = 0; i < ImageFormat::LogoBytes; ++i) {
        const QString &number = numbers[i];
        bool ok = false;
        const int value = number.toInt(&ok);
        // toInt accepts a sign and blanks; the stored form has neither.
        if (!ok || value < 0 || value > 255 || number.isEmpty() || !number.front().isDigit())
            return std::nullopt;
        logo[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
    }
    return logo;
}

ConfigInfoTable ConfigInfoTable::From(const TInfoBase &info)
{
    // Years are stored from 2000 in one byte: 2024 gives 24, while 1999 gives -1 and is kept as
    // 255.
    const auto lowByte = [](int value) { return static_cast<std::uint8_t>(value & 0xFF); };
    ConfigInfoTable table;
    table.NomConfig = info.NomConfig;
    table.NomInstallateur = info.NomInstallateur;
    table.Created = {lowByte(info.CreationYear - 2000), lowByte(info.CreationMonth), lowByte(info.CreationDay)};
    table.Modified = {lowByte(info.ModificationYear - 2000), lowByte(info.ModificationMonth),
                      lowByte(info.ModificationDay)};
    std::tie(table.MajorVersion, table.MinorVersion) = VersionBytes(info.Version);
    table.ConfigVersion = ConfigVersionWord(info.VersionConfig);
    return table;
}

void ConfigInfoTable::Write(TFichier &file) const
{
    file.WriteString(NomConfig, ImageFormat::ConfigNameWidth);
    file.WriteString(NomInstallateur, ImageFormat::ConfigNameWidth);
    for (const std::uint8_t b : Created)
        file.WriteByte(b);
    for (const std::uint8_t b : Modified)
        file.WriteByte(b);
    file.WriteByte(MajorVersion);
    file.WriteByte(MinorVersion);
    file.WriteWord(ConfigVersion);
    file.Fill(0, 6);
}

std::pair<std::uint8_t, std::uint8_t> VersionBytes(const QString &version)
{
    const auto number = [](const QString &text) {
        bool ok = false;
        const int value = text.toInt(&ok);
        return static_cast<std::uint8_t>(ok ? value & 0xFF : 0);
    };
    const qsizetype point = version.indexOf(QLatin1Char('.'));
    if (point < 0)
        return {number(version), 0};
    // Only the first point splits, so "1.2.3" gives 1 and 0, because "2.3" is not a whole number.
    return {number(version.left(point)), number(version.mid(point + 1))};
}

std::uint16_t ConfigVersionWord(const QString &versionConfig)
{
    bool ok = false;
    const int value = versionConfig.toInt(&ok);
    if (!ok)
        return 0;
    // The low byte alone decides: 300 is 0x12C, keeps 0x2C and gives 44.
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(value & 0xFF)));
}
