#pragma once

#include <QByteArray>
#include <QString>

// Records read whole from one row of the database. Texts are decoded from Windows-1252. An
// identity field of -1 (Number, IDCMSI, Adresse, IDVOIETRANS) means that no row was found; a NULL
// column leaves its field at the start value (0, false or empty).

// The configuration header, the one infobase row.
struct TInfoBase {
    QString Version;
    int Number = 0;
    QString VersionConfig;
    QString NomConfig;
    QString NomInstallateur;
    int CreationYear = 0;
    int CreationMonth = 0;
    int CreationDay = 0;
    int ModificationYear = 0;
    int ModificationMonth = 0;
    int ModificationDay = 0;
    QString CreationText;     // "d/m/yyyy", no leading zeros
    QString ModificationText; // "d/m/yyyy", no leading zeros
};

struct TInfoCMSI {
    int IDCMSI = 0;
    int Sortie12 = 0;
    int BlocETEhiver = 0;
    QString CodNiv2;
    QString CodNiv3;
    int OptionLogo = 0; // 0 none, 1 built-in, 2 imported
    QString ImageLogo;  // 48 decimal numbers, each followed by '-'
    int MaskDgt = 0;
    int MaskAno = 0;
    int OPT1 = 0, OPT2 = 0, OPT3 = 0, OPT4 = 0, OPT5 = 0;
};

// A function or UGA (IDTypeFonction 9) with its adresse row.
struct TInfoFonct {
    int Adresse = 0; // number in its rack
    int IDTypeFonction = 0;
    int NumInterdiction = 0;
    int Synthese = 0;
    int Mirroir = 0;
    int Duree = 0;         // steps of 10 seconds
    int Temporisation = 0; // steps of 10 seconds
    int ComUGA = 0;
    int FDO = 0;
    int OPT1 = 0, OPT2 = 0, OPT3 = 0, OPT4 = 0, OPT5 = 0;
    QString Libelle;
};

// A channel's voietrans row with its label.
struct TInfoVoie {
    int IDVOIETRANS = 0;
    int IdMode = 0;
    QString TypeAdr;
    int EntreeNO = 0;
    int Duree = 0;
    int Temporisation = 0;
    int Reboucle = 0;
    QString ModeSortie;
    int Filtrage = 0;
    int NbKveb = 0;
    int OPT1 = 0, OPT2 = 0, OPT3 = 0, OPT4 = 0, OPT5 = 0;
    QString Libelle;
};

// A zone has no identity field: without a row it reads false, false and an empty label.
struct TInfoZone {
    bool Tempo = false;
    bool NoBlocage = false;
    QString Libelle;
};

// One modedas row: an output mode a channel can take. IDModeDas 0 ends the filled part of a table.
struct TmodeDas {
    int IDModeDas = 0;
    QByteArray ModeName;
    QByteArray ModeText;
    int ModeNumber = 0;
};

inline constexpr int kModesDasSize = 35;
