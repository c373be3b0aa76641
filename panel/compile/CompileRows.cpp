#include "CompileRows.h"

#include "Classebd.h"
#include "Classecs.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "CompileError.h"
#include "Cp1252.h"

namespace {

QByteArray num(int value)
{
    return QByteArray::number(value);
}

[[noreturn]] void missing(const TAdresse &node)
{
    throw CompileError(QStringLiteral("élément absent de la base de données : ") + ElementName(node));
}

} // namespace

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
    const QByteArrayList rows =
        Db.ReadTexts("SELECT adresse.Libelle FROM adresse WHERE adresse.IDAdresse = " + num(node.GetId()) + ";");
    if (rows.isEmpty())
        missing(node);
    return rows.front();
}

const TInfoFonct &CompileRows::Fonction(const TAdresse &node)
{
    if (const auto it = Fonctions.find(node.GetId()); it != Fonctions.end())
        return it->second;
    TInfoFonct row = Db.ReadFonction(node.GetId());
    if (row.Adresse == -1)
        missing(node);
    return Fonctions.emplace(node.GetId(), std::move(row)).first->second;
}

const CompileRows::Channel &CompileRows::Voie(const TVoieTrans &channel)
{
    if (const auto it = Channels.find(channel.GetId()); it != Channels.end())
        return it->second;
    Channel read;
    read.Row = Db.ReadVoieTrans(channel.GetId());
    if (read.Row.IDVOIETRANS == -1)
        missing(channel);
    read.DeviceLabels = Db.ReadTexts("SELECT adresse.Libelle FROM adresse WHERE adresse.Parent = " +
                                     num(channel.GetId()) + " ORDER BY adresse.Adresse;");
    return Channels.emplace(channel.GetId(), std::move(read)).first->second;
}

const TInfoZone &CompileRows::Zone(const TZone &zone)
{
    const TAdresse *ecs = zone.GetParent();
    const int ecsId = ecs ? ecs->GetId() : 0;
    if (EcsRead.insert(ecsId).second) {
        // Identifier, Tempo, NoBlocage, then the label, which may itself hold the separator.
        const QByteArrayList rows = Db.ReadTexts(
            "SELECT zone.IdZone || '|' || COALESCE(zone.Tempo, 0) || '|' || COALESCE(zone.NoBlocage, 0) || '|' || "
            "COALESCE(adresse.Libelle, '') FROM zone, adresse WHERE adresse.Parent = " +
            num(ecsId) + " AND zone.IdZone = adresse.IDAdresse;");
        for (const QByteArray &row : rows) {
            const qsizetype first = row.indexOf('|');
            const qsizetype second = row.indexOf('|', first + 1);
            const qsizetype third = row.indexOf('|', second + 1);
            if (first < 0 || second < 0 || third < 0)
                continue;
            TInfoZone info;
            info.Tempo = row.mid(first + 1, second - first - 1).toInt() != 0;
            info.NoBlocage = row.mid(second + 1, third - second - 1).toInt() != 0;
            info.Libelle = fromCp1252(row.mid(third + 1));
            Zones[row.left(first).toInt()] = info;
        }
    }
    const auto it = Zones.find(zone.GetId());
    if (it == Zones.end())
        missing(zone);
    return it->second;
}
