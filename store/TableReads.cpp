// Typed reads of whole tables (the loader) and of rows that may be missing (the compile).
#include "Classebd.h"

#include "Cp1252.h"
#include "DbAdresseType.h"
#include "OperationRun.h"

namespace {

// Only NULL is replaced by whenNull; columns count from 1. A column that is not an integer, or a
// value beyond an int, still throws fb::Error out of Int.
int integer(const fb::Statement &st, int column, int whenNull)
{
    return st.Int(column).value_or(whenNull);
}

// The bytes are passed on undecoded, and NULL reads the same as a stored empty text.
QByteArray text(const fb::Statement &st, int column)
{
    return st.Text(column).value_or(QByteArray());
}

// Runs the select and hands every row to read.
template <typename Read> void eachRow(fb::Statement &st, const QByteArray &sql, Read &&read)
{
    // Execute closes the previous cursor first, so one Statement can serve several selects in
    // turn; read must therefore not run another on st while its rows are still being fetched.
    st.Execute(sql);
    while (st.Fetch())
        read(st);
}

} // namespace

std::optional<ConfigurationRows> FireBEmbed::ReadConfigurationRows()
{
    ConfigurationRows rows;
    const bool ok = Run([&rows](fb::Statement &st) {
        // IS DISTINCT FROM also keeps the rows whose IdType is NULL, which a plain <> would drop;
        // they come out with Type -1.
        eachRow(st, "SELECT IDAdresse, IdType, Parent, Adresse, Libelle FROM adresse WHERE IdType IS DISTINCT FROM " +
                        SqlInteger(DbAdresseType::LineDevice) + " ORDER BY IDAdresse;",
                [&rows](const fb::Statement &row) {
                    rows.Addresses.push_back({integer(row, 1, -1), integer(row, 2, -1), integer(row, 3, -1),
                                              integer(row, 4, -1), text(row, 5)});
                });
        eachRow(st, "SELECT IDFonction, IDTypeFonction, Temporisation FROM fonction;",
                [&rows](const fb::Statement &row) {
                    rows.Fonctions.push_back({integer(row, 1, 0), integer(row, 2, 0), integer(row, 3, 0)});
                });
        // The mode's id is taken from modedas, not from voietrans: a channel whose IdMode is 9
        // with no modedas row 9 is kept by the LEFT JOIN and reads ModeId -1, not 9.
        eachRow(st,
                "SELECT v.IDVoieTrans, m.IDModeDas, v.Reboucle, m.Type, v.ModeSortie FROM voietrans v "
                "LEFT JOIN modedas m ON m.IDModeDas = v.IdMode;",
                [&rows](const fb::Statement &row) {
                    rows.Channels.push_back(
                        {integer(row, 1, 0), integer(row, 2, -1), integer(row, 3, 0), text(row, 4), text(row, 5)});
                });
        eachRow(st, "SELECT IdZone, Tempo FROM zone;", [&rows](const fb::Statement &row) {
            rows.Zones.push_back({integer(row, 1, 0), integer(row, 2, 0)});
        });
        eachRow(st, "SELECT IdECS, NumPort FROM ecs;", [&rows](const fb::Statement &row) {
            rows.Ecs.push_back({integer(row, 1, 0), integer(row, 2, 0)});
        });
        eachRow(st, "SELECT IdCMSI, Sortie12, BlocETEhiver, MaskAno, MaskDgt, CodNiv2, CodNiv3 FROM cmsi;",
                [&rows](const fb::Statement &row) {
                    rows.Cmsi.push_back({integer(row, 1, 0), integer(row, 2, 0), integer(row, 3, 0),
                                         integer(row, 4, 0), integer(row, 5, 0), text(row, 6), text(row, 7)});
                });
        eachRow(st, "SELECT AdresseMaitre, AdresseEsclave FROM matricage;", [&rows](const fb::Statement &row) {
            rows.Links.push_back({integer(row, 1, -1), integer(row, 2, -1)});
        });
        // One entry per line device, so a parent with three devices appears three times.
        eachRow(st, "SELECT Parent FROM adresse WHERE IdType = " + SqlInteger(DbAdresseType::LineDevice) + ";",
                [&rows](const fb::Statement &row) { rows.DeviceParents.push_back(integer(row, 1, -1)); });
    });
    // A failure part way can leave some vectors filled and others empty; such partial rows are
    // dropped rather than returned.
    if (!ok)
        return std::nullopt;
    return rows;
}

// No matching row leaves the optional empty, while a row whose Libelle is NULL gives an empty
// text, so the two can be told apart.
std::optional<QByteArray> FireBEmbed::ReadAddressLabel(int id)
{
    std::optional<QByteArray> label;
    Read([&](fb::Statement &st) {
        eachRow(st, "SELECT adresse.Libelle FROM adresse WHERE adresse.IDAdresse = " + SqlInteger(id) + ";",
                [&label](const fb::Statement &row) { label = text(row, 1); });
    });
    return label;
}

std::vector<NumberedLabel> FireBEmbed::ReadDeviceLabels(int channelId)
{
    std::vector<NumberedLabel> labels;
    Read([&](fb::Statement &st) {
        eachRow(st,
                "SELECT adresse.Adresse, adresse.Libelle FROM adresse WHERE adresse.Parent = " + SqlInteger(channelId) +
                    " AND adresse.IdType = " + SqlInteger(DbAdresseType::LineDevice) + " ORDER BY adresse.Adresse;",
                [&labels](const fb::Statement &row) { labels.push_back({integer(row, 1, -1), text(row, 2)}); });
    });
    return labels;
}

// The join needs a row in both tables: an address under the ECS without its zone row is left out.
// With no ORDER BY, the order is whatever the engine returns.
std::vector<EcsZoneRow> FireBEmbed::ReadEcsZones(int ecsId)
{
    std::vector<EcsZoneRow> zones;
    Read([&](fb::Statement &st) {
        eachRow(st,
                "SELECT zone.IdZone, zone.Tempo, zone.NoBlocage, adresse.Libelle FROM zone, adresse "
                "WHERE adresse.Parent = " +
                    SqlInteger(ecsId) + " AND zone.IdZone = adresse.IDAdresse;",
                [&zones](const fb::Statement &row) {
                    EcsZoneRow zone;
                    zone.Id = integer(row, 1, 0);
                    // Any number but 0 becomes true, so a stored Tempo of 30 gives true, and NULL
                    // gives false.
                    zone.Zone.Tempo = integer(row, 2, 0) != 0;
                    zone.Zone.NoBlocage = integer(row, 3, 0) != 0;
                    zone.Zone.Libelle = fromCp1252(text(row, 4));
                    zones.push_back(std::move(zone));
                });
    });
    return zones;
}

// A NULL NumPort reads 0, the value stored for port 1; an id with no ecs row leaves the result
// empty instead.
std::optional<int> FireBEmbed::ReadEcsPort(int id)
{
    std::optional<int> port;
    Read([&](fb::Statement &st) {
        eachRow(st, "SELECT ecs.NumPort FROM ecs WHERE ecs.IdECS = " + SqlInteger(id) + ";",
                [&port](const fb::Statement &row) { port = integer(row, 1, 0); });
    });
    return port;
}

// Returns a plain int, so unlike the optional readers above the result has no separate state for a
// missing row.
int FireBEmbed::GetFonctionDelay(int id)
{
    return SelectInteger("SELECT fonction.Temporisation FROM fonction WHERE fonction.IDFonction = " + SqlInteger(id) + ";");
}
