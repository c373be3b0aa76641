/*
 * Builds the text of single INSERT statements for the project tables, so that a project script can
 * be put together from typed values. Each function returns one statement ending in a semicolon and
 * adds no line break; joining them is left to the caller. Nothing is stored or run here and ids
 * are written as given, so the caller has to keep the references between rows matching.
 */
#pragma once

#include <QByteArray>

// Rows of a project file as the earlier system and this editor write them, one INSERT a line.
namespace projectrow {

inline QByteArray Address(int id, int type, int parent, int number, const QByteArray &label = "x")
{
    // The label goes between the quotes unchanged, so it must not hold an apostrophe itself.
    return "INSERT INTO adresse (IDAdresse,IdType,Parent,Adresse,Libelle) VALUES (" + QByteArray::number(id) + "," +
           QByteArray::number(type) + "," + QByteArray::number(parent) + "," + QByteArray::number(number) + ",'" +
           label + "');";
}

inline QByteArray Fonction(int id, int type, int temporisation = 0)
{
    return "INSERT INTO fonction (IDFonction,IDTypeFonction,Temporisation) VALUES (" + QByteArray::number(id) + "," +
           QByteArray::number(type) + "," + QByteArray::number(temporisation) + ");";
}

inline QByteArray Voie(int id, int mode, const QByteArray &output)
{
    return "INSERT INTO voietrans (IDVoieTrans,IdMode,ModeSortie) VALUES (" + QByteArray::number(id) + "," +
           QByteArray::number(mode) + ",'" + output + "');";
}

inline QByteArray Link(int master, int slave)
{
    return "INSERT INTO matricage (AdresseMaitre,AdresseEsclave) VALUES (" + QByteArray::number(master) + "," +
           QByteArray::number(slave) + ");";
}

inline QByteArray Cmsi(int id, int maskAno = 0, int maskDgt = 0)
{
    // Both codes are constants; only the id and the two masks vary.
    return "INSERT INTO cmsi (IdCMSI,CodNiv2,CodNiv3,MaskAno,MaskDgt) VALUES (" + QByteArray::number(id) +
           ",'ABCD','DCBA'," + QByteArray::number(maskAno) + "," + QByteArray::number(maskDgt) + ");";
}

inline QByteArray Ecs(int id, int port = 0)
{
    return "INSERT INTO ecs (IdECS,NumPort) VALUES (" + QByteArray::number(id) + "," + QByteArray::number(port) + ");";
}

inline QByteArray Zone(int id, int tempo = 0)
{
    return "INSERT INTO zone (IdZone,Tempo) VALUES (" + QByteArray::number(id) + "," + QByteArray::number(tempo) + ");";
}

} // namespace projectrow
