/*
 * Turns the settings and links of one channel into the bytes and references of its block.
 * MakeChannelBlock runs the checks and fills the block in order: configuration code, device byte,
 * timing bytes, references. The configuration code comes from GetConfigByte, which adds direction
 * and filter to the function code of the mode. The first value that fails ends the work with a
 * Problem, and the block may then be partly filled, so Problem has to be read before Block.
 */
#include "ChannelConfig.h"

#include "Classvoietrans.h"
#include "CompileError.h"
#include "LineDevices.h"

namespace {

constexpr int kFlagBit = 0x80;
constexpr int kCommandReference = 0xC000;
constexpr int kContactAuxReference = 0x2000; // 32 added to the high byte
constexpr int kFirstCodedMode = 1;
constexpr int kLastCodedMode = 28;

int byMode(int voieMode, int rupture, int emission, int impulsionnel)
{
    switch (voieMode) {
    case VoieMode::Rupture:
        return rupture;
    case VoieMode::Emission:
        return emission;
    case VoieMode::Impulsionnel:
        return impulsionnel;
    default:
        return 0;
    }
}

// Codes repeat between directions: mode 1 in emission and mode 5 both give 1. The 32 that
// GetConfigByte adds for an input or command channel tells them apart.
int functionCode(int idMode, int voieMode, bool entreeNO, int deviceType, bool hasDevices)
{
    const bool kveb = deviceType == 0;
    switch (idMode) {
    case 1:
        // In impulsionnel mode the devices decide: none gives 2, type 5 ("kvebnocp") gives 14, any
        // other type 3.
        return byMode(voieMode, 4, 1, !hasDevices ? 2 : deviceType == 5 ? 14 : 3);
    case 2:
        return 5;
    case 3:
        return byMode(voieMode, 7, 6, hasDevices ? 8 : 9);
    case 4:
        return byMode(voieMode, 7, 6, 9);
    case 5:
        return 1;
    case 6:
        return 2;
    case 7:
        return 3;
    case 8:
        return 5;
    case 9:
        return 4;
    case 10:
        return entreeNO ? 6 : 7;
    case 11:
        // Modes 11 and 13 choose by device type, where modes 10 and 12 choose by entreeNO.
        return kveb ? 8 : 9;
    case 12:
        return entreeNO ? 10 : 11;
    case 13:
        return kveb ? 12 : 13;
    case 23:
        return entreeNO ? 14 : 15;
    case 24:
        return entreeNO ? 16 : 17;
    case 25:
        return entreeNO ? 20 : 21;
    case 26:
        return entreeNO ? 22 : 23;
    case 27:
        return 18;
    case 28:
        return 19;
    default:
        if (idMode >= 14 && idMode <= 22)
            return byMode(voieMode, 13, 10, hasDevices ? 12 : 11);
        return 0;
    }
}

// The panel's code of a system output (modes 14 to 22) or command input (modes 23 to 28).
int commandReference(int idMode)
{
    // Outputs and commands take separate ranges: mode 14 gives 0xC000 and mode 22 gives 0xC008,
    // while mode 23 starts at 0xC010 and mode 28 ends at 0xC015.
    if (idMode >= 14 && idMode <= 22)
        return kCommandReference + (idMode - 14);
    if (idMode >= 23 && idMode <= 28)
        return kCommandReference + 16 + (idMode - 23);
    return 0;
}

// Takes a long long so that a large count is tested whole, before it is narrowed to a byte.
bool fitsBelowFlag(long long value)
{
    return value >= 0 && value < kFlagBit;
}

} // namespace

bool HasFunctionCode(int idMode)
{
    return idMode >= kFirstCodedMode && idMode <= kLastCodedMode;
}

int DeviceTypeCode(const QString &typeAdr)
{
    const QString type = typeAdr.trimmed();
    // The comparison is case-sensitive, so "KVEB" falls through to 3.
    if (type == QLatin1String("kveb"))
        return 0;
    if (type == QLatin1String("gorn112"))
        return 1;
    if (type == QLatin1String("dm"))
        return 2;
    if (type == QLatin1String("puzo"))
        return 4;
    if (type == QLatin1String("kvebnocp"))
        return 5;
    if (type == QLatin1String("gorn212"))
        return 6;
    if (type == QLatin1String("gorn412"))
        return 7;
    return 3;
}

long long ScaledDeviceCount(const TInfoVoie &row)
{
    return LineDeviceCount(row.NbKveb, row.TypeAdr);
}

int GetConfigByte(int idMode, int voieMode, int direction, bool entreeNO, int deviceType, bool hasDevices, int filter)
{
    int code = functionCode(idMode, voieMode, entreeNO, deviceType, hasDevices);
    if (direction == VoieDirection::Entree || direction == VoieDirection::Commande)
        code += 32;
    // Function codes stay below 32, so code, direction and filter never overlap. Mode 10 with
    // entreeNO on an input channel with filter 2 gives 6 + 32 + 128 = 166. A filter outside 1 to 3
    // adds nothing.
    if (filter >= 1 && filter <= 3)
        code += 64 * filter;
    return code;
}

ChannelBlockResult MakeChannelBlock(const ChannelFacts &facts, bool timingBytes)
{
    ChannelBlockResult result;
    // Tested before the mode, so that an unconfigured channel is not reported for a mode without a
    // code.
    if (facts.Direction == VoieDirection::NotConfigured)
        return result;
    ChannelBlock &block = result.Block;
    const TInfoVoie &row = facts.Row;

    // Function code 0 and reference 0 would leave a configured fire-safety channel inert in the
    // panel, with nothing to tell the installer.
    if (!HasFunctionCode(row.IdMode)) {
        const QString name = facts.ModeName.trimmed();
        result.Problem = QStringLiteral("mode %1").arg(row.IdMode) +
                         (name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name)) +
                         QStringLiteral(" inconnu de la centrale : la voie y resterait inactive");
        return result;
    }

    // Bit 7 of the device byte is the loop-back option: a count that reaches it would read as
    // another setting, one beyond a byte would wrap.
    const long long devices = ScaledDeviceCount(row);
    // 127 devices still pass, and give 0xFF with the loop-back bit; 128 is refused.
    if (!fitsBelowFlag(devices)) {
        result.Problem = QStringLiteral("nombre d'équipements de ligne hors limites (%1, au plus 127)").arg(devices);
        return result;
    }
    const int deviceType = DeviceTypeCode(row.TypeAdr);
    block.ConfigCode = static_cast<std::uint8_t>(
        GetConfigByte(row.IdMode, facts.Mode, facts.Direction, row.EntreeNO != 0, deviceType, devices != 0,
                      row.Filtrage) &
        0xFF);
    block.DeviceByte = static_cast<std::uint8_t>(devices + (facts.LoopBack ? kFlagBit : 0));

    if (timingBytes) {
        const bool sirenOrContact = facts.Kind == VoieKind::Sirene || facts.Kind == VoieKind::ContactAux;
        // -1 means that the channel's own Duree applies: either it is no siren or auxiliary
        // contact, or no linked UGA gave a duration.
        const int d = sirenOrContact ? facts.LinkedDuree : -1;
        const bool filDeLEau = !sirenOrContact && facts.Direction == VoieDirection::Sortie && facts.FilDeLEau;
        // The channel editor stops delays and durations at 120 steps; only a damaged or altered
        // project holds more, which the panel would take for another delay or for its flag bit.
        if (row.Temporisation < 0 || row.Temporisation > kMaxTimeSteps) {
            result.Problem = OutOfRangeText(QStringLiteral("temporisation"), row.Temporisation, kMaxTimeSteps);
            return result;
        }
        // The stored duration is checked just when it is used; a linked one replaces it whatever
        // the row holds.
        if (d == -1 && (row.Duree < 0 || row.Duree > kMaxTimeSteps)) {
            result.Problem = OutOfRangeText(QStringLiteral("durée"), row.Duree, kMaxTimeSteps);
            return result;
        }
        // 6LL widens the sum, so that a very large linked duration cannot overflow an int. A
        // linked 121 gives 127 and passes, 122 gives 128 and is refused.
        const long long duree = d != -1 ? d + 6LL : row.Duree;
        // Bit 7 of the duration byte is a flag of its own.
        if (!fitsBelowFlag(duree)) {
            result.Problem = QStringLiteral("durée des UGA liées hors limites (%1 ; au plus 127 une fois 6 ajouté)")
                                 .arg(duree);
            return result;
        }
        // Temporisation is at most 120 here, so bit 7 is free and adding the flag is the same as
        // setting it. The same holds for the duration, which is below 128 by now.
        const bool tempoFlag = d != -1 || facts.Direction == VoieDirection::Systeme || filDeLEau;
        block.TempoByte = static_cast<std::uint8_t>(row.Temporisation + (tempoFlag ? kFlagBit : 0));
        block.DureeByte = static_cast<std::uint8_t>(duree + (row.IdMode == 14 ? kFlagBit : 0));
    }

    const bool contactAux = facts.Kind == VoieKind::ContactAux;
    // Record 0 stays 0, because it means no link; for an auxiliary contact record 5 becomes
    // 0x2005.
    const auto reference = [contactAux](int record) {
        return static_cast<std::uint16_t>(record != 0 && contactAux ? record + kContactAuxReference : record);
    };
    switch (facts.Direction) {
    case VoieDirection::Commande:
    case VoieDirection::Systeme:
        // The reference follows from the mode alone: the links of command and system channels do
        // not enter the block.
        block.ReferenceA = static_cast<std::uint16_t>(commandReference(row.IdMode));
        break;
    case VoieDirection::Entree:
    case VoieDirection::Sortie:
        // A shared channel has more links than the two fields can hold, so the block names the
        // channel's own record, in ReferenceB, and ReferenceA is left untouched.
        if (facts.SharedRecord != 0) {
            block.ReferenceB = reference(facts.SharedRecord);
        } else {
            block.ReferenceA = reference(facts.LinkRecords[0]);
            block.ReferenceB = reference(facts.LinkRecords[1]);
        }
        break;
    default:
        break;
    }
    return result;
}
