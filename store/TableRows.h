#pragma once

#include "Records.h"

#include <QByteArray>

#include <vector>

// Rows of whole tables read typed, each column as its own kind, for the readers that take a
// configuration at once (the loader, the compile). A NULL number reads as the value named beside
// it, a NULL text as the empty text.

// One adresse row; a NULL IdType, Parent or Adresse reads -1.
struct AddressRow {
    int Id = -1;
    int Type = -1;
    int Parent = -1;
    int Number = -1;
    QByteArray Label;
};

// What the tree takes of a fonction row; NULL reads 0.
struct FonctionTypeRow {
    int Id = 0;
    int Type = 0;
    int Temporisation = 0;
};

// A voietrans row with the mode it names; a mode missing from modedas reads -1 and no type word.
struct ChannelModeRow {
    int Id = 0;
    int ModeId = -1;
    int Reboucle = 0;
    QByteArray ModeType;
    QByteArray OutputMode;
};

struct ZoneTempoRow {
    int Id = 0;
    int Tempo = 0;
};

// ecs.NumPort as stored: 0 for port 1, 1 for port 2, anything else if the file says so.
struct EcsPortRow {
    int Id = 0;
    int Port = 0;
};

struct CmsiOptionsRow {
    int Id = 0;
    int Sortie12 = 0;
    int BlocETEhiver = 0;
    int MaskAno = 0;
    int MaskDgt = 0;
    QByteArray Code2;
    QByteArray Code3;
};

// A matricage row: master drives slave; NULL reads -1.
struct LinkRow {
    int Master = -1;
    int Slave = -1;
};

// Every row the equipment tree is built from, read in one transaction. Line devices (IdType 10)
// are rows only: of them only their parents are read, to find the ones that hang from no channel.
struct ConfigurationRows {
    std::vector<AddressRow> Addresses;
    std::vector<FonctionTypeRow> Fonctions;
    std::vector<ChannelModeRow> Channels;
    std::vector<ZoneTempoRow> Zones;
    std::vector<EcsPortRow> Ecs;
    std::vector<CmsiOptionsRow> Cmsi;
    std::vector<LinkRow> Links;
    std::vector<int> DeviceParents; // a NULL parent reads -1
};

// What a configuration load left out of the tree, for its rows to leave the database too. The rows
// that belong to no element left in the database (per-kind rows, line devices and links of no
// element) need no list: they are found by what stays.
struct LeftOutRows {
    std::vector<int> Addresses;      // adresse rows of elements left out; line devices aside
    std::vector<LinkRow> Links;      // links between loaded elements that cannot be made: every copy
    std::vector<LinkRow> Duplicated; // links made once and held more than once: one copy stays
};

// One zone of an ECS with its row.
struct EcsZoneRow {
    int Id = 0;
    TInfoZone Zone;
};

// A child's adresse.Adresse with its label (a channel's line device); a NULL number reads -1.
struct NumberedLabel {
    int Number = -1;
    QByteArray Label;
};

