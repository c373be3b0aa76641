#pragma once

#include "Records.h"
#include "TableRows.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <optional>

#include <unordered_map>
#include <vector>
#include <unordered_set>

class FireBEmbed;
class TAdresse;
class TBus;
class TECS;
class TVoieTrans;
class TZone;

// The rows a compile reads, each once. An element the tree holds but the database has no row for
// is a CompileError naming the element: an image must never be built from a record of zeros. A
// database failure leaves as fb::Error.
class CompileRows {
public:
    explicit CompileRows(FireBEmbed &db);

    TInfoBase InfoBase();
    TInfoCMSI Cmsi(const TAdresse &cmsi);
    // adresse.Libelle of the node, in Windows-1252.
    QByteArray Label(const TAdresse &node);
    // The stored port code of the ECS (0 for port 1, 1 for port 2); any other is a CompileError.
    int EcsPort(const TECS &ecs);
    // The function's or UGA's row, read on first use.
    const TInfoFonct &Fonction(const TAdresse &node);

    // The channel's voietrans row. A bus's rows are read at once, and the compile's every count of
    // line devices (ScaledDeviceCount) is taken from them: 160 channels would otherwise take 160
    // reads, and a second reader could count them otherwise.
    const TInfoVoie &Voie(const TVoieTrans &channel);
    // The labels of the channel's line device rows, in device-address order.
    std::vector<NumberedLabel> DeviceLabels(const TVoieTrans &channel);
    // The line devices the image announces for the bus: the device counts of its configured
    // channels, whatever device rows the database keeps beyond them. A channel without a row
    // counts none here; the compile then stops on it.
    long long AnnouncedDevices(const TBus &bus);
    // The name of the channel's stored mode (modedas.NomMode), empty when modedas has no such row.
    QString ModeName(const TVoieTrans &channel, int idMode);

    // The zones' rows are read for a whole ECS at once: 512 zones would otherwise take 512 reads.
    const TInfoZone &Zone(const TZone &zone);

private:
    FireBEmbed &Db;
    // The channel's row, none when the database has none.
    const TInfoVoie *FindVoie(const TVoieTrans &channel);

    std::unordered_map<int, TInfoFonct> Fonctions;
    std::unordered_set<int> BusesRead;
    std::unordered_map<int, TInfoVoie> Channels;
    std::unordered_set<int> EcsRead;
    std::unordered_map<int, TInfoZone> Zones;
};

// How an error names an element: its kind, its number and where it sits.
QString ElementName(const TAdresse &node);
