// What a configuration load leaves out of the tree leaves the database too.
#include "Classebd.h"

#include "DbAdresseType.h"
#include "OperationRun.h"

#include <algorithm>

namespace {

// Identifiers and numbers go into the statement text, never a user's text. A statement names a
// few hundred at a time: an old file can leave thousands of rows, and one row a statement would
// take seconds.
constexpr std::size_t kPerStatement = 500;

QByteArray idList(std::vector<int>::const_iterator first, std::vector<int>::const_iterator last)
{
    QByteArray list;
    for (auto it = first; it != last; ++it) {
        if (!list.isEmpty())
            list += ',';
        list += SqlInteger(*it);
    }
    return list;
}

QByteArray linkCondition(const LinkRow &link)
{
    return "(AdresseMaitre = " + SqlInteger(link.Master) + " AND AdresseEsclave = " + SqlInteger(link.Slave) + ")";
}

void deleteLinks(fb::Statement &st, const std::vector<LinkRow> &links)
{
    for (std::size_t first = 0; first < links.size(); first += kPerStatement) {
        QByteArray where;
        for (std::size_t i = first; i < std::min(links.size(), first + kPerStatement); ++i)
            where += (where.isEmpty() ? "" : " OR ") + linkCondition(links[i]);
        st.Execute("DELETE FROM matricage WHERE " + where + ";");
    }
}

} // namespace

bool FireBEmbed::RemoveRowsLeftOut(const LeftOutRows &rows)
{
    Batch batch(*this);
    if (batch.Failed())
        return false;
    const bool removed = RunExplained(
        QStringLiteral("Les éléments que la configuration laisse de côté n'ont pas pu être retirés de la base de "
                       "données : le fichier n'est pas chargé."),
        [&rows](fb::Statement &st) {
            const std::vector<int> &ids = rows.Addresses;
            for (std::size_t first = 0; first < ids.size(); first += kPerStatement) {
                const auto begin = ids.begin() + static_cast<std::ptrdiff_t>(first);
                const auto end = ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), first + kPerStatement));
                st.Execute("DELETE FROM adresse WHERE IDAdresse IN (" + idList(begin, end) + ");");
            }
            // What stays is the loaded elements and the line devices of their channels; what belongs
            // to no element of its kind among them goes.
            st.Execute("DELETE FROM adresse WHERE IdType = " + SqlInteger(DbAdresseType::LineDevice) +
                       " AND NOT EXISTS (SELECT 1 FROM adresse p WHERE p.IDAdresse = adresse.Parent AND p.IdType = " +
                       SqlInteger(DbAdresseType::Voie) + ");");
            const struct {
                const char *Table;
                const char *Key;
                int Type;
            } kinds[] = {{"cmsi", "IdCMSI", DbAdresseType::CMSI},
                         {"ecs", "IdECS", DbAdresseType::ECS},
                         {"fonction", "IDFonction", DbAdresseType::Fonction},
                         {"zone", "IdZone", DbAdresseType::Zone},
                         {"voietrans", "IDVoieTrans", DbAdresseType::Voie}};
            for (const auto &kind : kinds) {
                st.Execute(QByteArray("DELETE FROM ") + kind.Table + " WHERE NOT EXISTS (SELECT 1 FROM adresse a WHERE "
                           "a.IDAdresse = " + kind.Table + "." + kind.Key + " AND a.IdType = " + SqlInteger(kind.Type) + ");");
            }
            // Links join channels, functions, UGA and zones only.
            const QByteArray linkable =
                SqlInteger(DbAdresseType::Voie) + ", " + SqlInteger(DbAdresseType::Fonction) + ", " + SqlInteger(DbAdresseType::Zone);
            st.Execute("DELETE FROM matricage WHERE NOT EXISTS (SELECT 1 FROM adresse a WHERE a.IDAdresse = "
                       "matricage.AdresseMaitre AND a.IdType IN (" + linkable + ")) OR NOT EXISTS (SELECT 1 FROM "
                       "adresse a WHERE a.IDAdresse = matricage.AdresseEsclave AND a.IdType IN (" + linkable + "));");
            deleteLinks(st, rows.Links);
            deleteLinks(st, rows.Duplicated);
            for (const LinkRow &link : rows.Duplicated) {
                st.Execute("INSERT INTO matricage (AdresseMaitre, AdresseEsclave) VALUES (" + SqlInteger(link.Master) + ", " +
                           SqlInteger(link.Slave) + ");");
            }
        });
    // The counter was placed above the file's rows, these ones included: a new element now takes
    // the identifier after the highest that stays, whatever a leftover held.
    return removed && PlaceIdentifierCounter() && batch.Commit();
}
