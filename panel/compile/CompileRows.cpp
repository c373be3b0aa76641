/*
 * Fetches the database rows a compile needs and turns an absent one into a CompileError naming the
 * element. Function, channel and zone rows are kept in maps keyed by element id and filled on
 * first use: channels a whole bus at a time, zones a whole ECS at a time, with a set remembering
 * which buses and ECS were already queried. The references and pointers handed out lead into those
 * maps, so they must not outlive the CompileRows object. Header, CMSI, label, port, device label
 * and mode reads are not kept and go to the database again on a second call.
 */
#include "CompileRows.h"

#include "ChannelConfig.h"
#include "Classbus.h"
#include "Classebd.h"
#include "Classecs.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "CompileError.h"
#include "Cp1252.h"
#include "VoieKindRule.h"

#include <algorithm>
#include <array>

namespace {

[[noreturn]] void missing(const TAdresse &node)
{
    throw CompileError(QStringLiteral("élément absent de la base de données : ") + ElementName(node));
}

} // namespace

// A Fonction or UGA is told apart by its position, the other kinds by their number. Channel 3 of
// module 2 on bus 1 reads as its type label followed by "3 (BUS 1  RTX4 2)"; a parent that is not
// there shows as 0 rather than failing, since this text is built while reporting an error.
QString ElementName(const TAdresse &node)
{
    switch (node.GetType()) {
    case NodeType::Fonction:
    case NodeType::UGA:
        return node.GetTypeLabel() + QString::number(node.GetPosition());
    case NodeType::Voie: {
        const auto *module = static_cast<const TVoieTrans &>(node).GetModule();
        const TAdresse *bus = module ? module->GetParent() : nullptr;
        return node.GetTypeLabel() + QString::number(node.GetNumber()) + QStringLiteral(" (BUS ") +
               QString::number(bus ? bus->GetNumber() : 0) + QStringLiteral("  RTX4 ") +
               QString::number(module ? module->GetNumber() : 0) + QLatin1Char(')');
    }
    case NodeType::Zone: {
        const TAdresse *ecs = node.GetParent();
        return node.GetTypeLabel() + QString::number(node.GetNumber()) +
               (ecs ? QStringLiteral(" (") + ecs->GetTypeLabel() + QString::number(ecs->GetNumber()) + QLatin1Char(')')
                    : QString());
    }
    default:
        return node.GetTypeLabel() + QString::number(node.GetNumber());
    }
}

CompileRows::CompileRows(FireBEmbed &db)
    : Db(db)
{
}

TInfoBase CompileRows::InfoBase()
{
    TInfoBase info = Db.ReadInfoBase();
    // A Number of -1 stands for a header row that was not found.
    if (info.Number == -1)
        throw CompileError(QStringLiteral("en-tête de la configuration absent de la base de données"));
    return info;
}

TInfoCMSI CompileRows::Cmsi(const TAdresse &cmsi)
{
    TInfoCMSI info = Db.ReadCmsi(cmsi.GetId());
    if (info.IDCMSI == -1)
        missing(cmsi);
    return info;
}

QByteArray CompileRows::Label(const TAdresse &node)
{
    // The optional keeps an absent row apart from an empty label: an empty label is accepted, only
    // the absent row stops the compile.
    std::optional<QByteArray> label = Db.ReadAddressLabel(node.GetId());
    if (!label)
        missing(node);
    return *label;
}

int CompileRows::EcsPort(const TECS &ecs)
{
    const std::optional<int> port = Db.ReadEcsPort(ecs.GetId());
    if (!port)
        missing(ecs);
    // Checked before ImageBuild narrows the code to one byte, where 256 would become 0 and pass
    // for port 1.
    if (!TECS::IsPortCode(*port))
        throw CompileError(QStringLiteral("code de port %1 hors limites (0 pour le port 1, 1 pour le port 2) : ").arg(*port) + ElementName(ecs));
    return *port;
}

const TInfoFonct &CompileRows::Fonction(const TAdresse &node)
{
    if (const auto it = Fonctions.find(node.GetId()); it != Fonctions.end())
        return it->second;
    // The row is tested before it is stored, so a failed lookup leaves nothing in the map. An
    // unordered_map does not move its elements when it grows, so references returned earlier stay
    // valid.
    TInfoFonct row = Db.ReadFonction(node.GetId());
    if (row.Adresse == -1)
        missing(node);
    return Fonctions.emplace(node.GetId(), std::move(row)).first->second;
}

const TInfoVoie *CompileRows::FindVoie(const TVoieTrans &channel)
{
    const TRTX4 *module = channel.GetModule();
    const TAdresse *bus = module ? module->GetParent() : nullptr;
    const int busId = bus ? bus->GetId() : 0;
    // The insert succeeds only for a bus id not met before, so a channel without a row costs no
    // second query of its bus.
    if (BusesRead.insert(busId).second) {
        for (TInfoVoie &row : Db.ReadBusVoieTrans(busId))
            Channels[row.IDVOIETRANS] = std::move(row);
    }
    const auto it = Channels.find(channel.GetId());
    // Absence is left to the caller: Voie throws on it, AnnouncedDevices counts nothing and goes
    // on.
    return it == Channels.end() ? nullptr : &it->second;
}

const TInfoVoie &CompileRows::Voie(const TVoieTrans &channel)
{
    const TInfoVoie *row = FindVoie(channel);
    if (!row)
        missing(channel);
    return *row;
}

std::vector<NumberedLabel> CompileRows::DeviceLabels(const TVoieTrans &channel)
{
    return Db.ReadDeviceLabels(channel.GetId());
}

long long CompileRows::AnnouncedDevices(const TBus &bus)
{
    long long total = 0;
    for (int m = 1; m <= bus.GetChildCount(); ++m) {
        const TRTX4 *module = bus.GetModule(m);
        if (!module)
            continue;
        for (int c = 1; c <= TRTX4::kChannelCount; ++c) {
            const TVoieTrans *channel = module->GetChannel(c);
            if (!channel || channel->GetDirection() == VoieDirection::NotConfigured)
                continue;
            // A negative count adds 0, in line with AddDeviceLabels, which writes no device label
            // for a count of 0 or less.
            if (const TInfoVoie *row = FindVoie(*channel))
                total += std::max(0LL, ScaledDeviceCount(*row));
        }
    }
    return total;
}

QString CompileRows::ModeName(const TVoieTrans &channel, int idMode)
{
    // The channel's direction is the Type of its mode, so the mode is among those of that Type.
    std::array<TmodeDas, kModesDasSize> modes;
    Db.SelectModesDas(VoieKindRule::WordOf(channel.GetDirection()), modes, false);
    for (const TmodeDas &mode : modes) {
        // An id of 0 ends the filled part of the array, so a stored mode of 0 finds no name and
        // gives an empty string.
        if (mode.IDModeDas == 0)
            break;
        if (mode.IDModeDas == idMode)
            return fromCp1252(mode.ModeName);
    }
    return {};
}

const TInfoZone &CompileRows::Zone(const TZone &zone)
{
    const TAdresse *ecs = zone.GetParent();
    const int ecsId = ecs ? ecs->GetId() : 0;
    // Same scheme as for the buses: the first zone asked for brings in the rows of its whole ECS.
    if (EcsRead.insert(ecsId).second) {
        for (EcsZoneRow &row : Db.ReadEcsZones(ecsId))
            Zones[row.Id] = std::move(row.Zone);
    }
    const auto it = Zones.find(zone.GetId());
    if (it == Zones.end())
        missing(zone);
    return it->second;
}
