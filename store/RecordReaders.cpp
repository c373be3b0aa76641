// The readers of whole records. Unlike the other operations they let a database error leave as
// fb::Error: a half-read record must never pass for a real one.
#include "Classebd.h"

#include "Cp1252.h"
#include "OperationRun.h"

namespace {

// A NULL column reads as an empty string; the stored bytes are Windows-1252 and are decoded here.
QString text(const fb::Statement &st, int column)
{
    return fromCp1252(st.Text(column).value_or(QByteArray()));
}

// NULL gives whenNull. Identifier columns pass -1, so that a NULL there reads like a missing row
// instead of as identifier 0.
int integer(const fb::Statement &st, int column, int whenNull = 0)
{
    return st.Int(column).value_or(whenNull);
}

// The five spare options every element record ends with, from column first on.
template <typename Record> void readOptions(const fb::Statement &st, int first, Record &record)
{
    // The order of this list is the order of the columns in the SELECT. From first = 10 it takes
    // columns 10 to 14, so a caller's next column is 15.
    for (int *option : {&record.OPT1, &record.OPT2, &record.OPT3, &record.OPT4, &record.OPT5})
        *option = integer(st, first++);
}

// Day and month carry no leading zero: 5 March 2024 gives "5/3/2024".
QString dateText(const QDate &date)
{
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

} // namespace

// Number stays -1 when the row is missing or no database is connected, since Read then returns
// without running the work. A project load calls this inside its batch, after replaying the file's
// rows, to compare Version with the one expected.
TInfoBase FireBEmbed::ReadInfoBase()
{
    TInfoBase info;
    info.Number = -1;
    Read([&](fb::Statement &st) {
        // The fields below are taken by position from SELECT *, so they depend on the column order
        // of the infobase table itself.
        st.Execute("SELECT * FROM infobase WHERE infobase.ID =1 ;");
        // This return leaves the lambda only: Read still closes the statement and, outside a
        // batch, commits.
        if (!st.Fetch())
            return;
        info.Version = text(st, 1);
        info.Number = integer(st, 2, -1);
        info.VersionConfig = text(st, 3);
        info.NomConfig = text(st, 4);
        info.NomInstallateur = text(st, 5);
        const auto creation = st.Date(6);
        const auto modification = st.Date(7);
        // Thrown inside the work, this takes the path of a database error: Read marks an open
        // batch as failed and rethrows, and the half-filled info never reaches the caller. During
        // a load, ReplaceContent catches it and the batch rolls back.
        if (!creation || !modification)
            throw fb::Error(QStringLiteral("Date de création ou de modification absente de la configuration"));
        info.CreationYear = creation->year();
        info.CreationMonth = creation->month();
        info.CreationDay = creation->day();
        info.CreationText = dateText(*creation);
        info.ModificationYear = modification->year();
        info.ModificationMonth = modification->month();
        info.ModificationDay = modification->day();
        info.ModificationText = dateText(*modification);
    });
    return info;
}

// An identifier without a row gives IDCMSI = -1, with no error; a caller tests that field before
// using the rest.
TInfoCMSI FireBEmbed::ReadCmsi(int id)
{
    TInfoCMSI info;
    info.IDCMSI = -1;
    Read([&](fb::Statement &st) {
        st.Execute("SELECT IDCMSI,Sortie12,BlocETEhiver,CodNiv2,CodNiv3,OptionLogo, ImageLogo, MaskDgt,MaskAno,"
                   "OPT1,OPT2,OPT3,OPT4,OPT5 FROM cmsi WHERE IdCMSI = " +
                   QByteArray::number(id) + ";");
        if (!st.Fetch())
            return;
        info.IDCMSI = integer(st, 1, -1);
        info.Sortie12 = integer(st, 2);
        info.BlocETEhiver = integer(st, 3);
        info.CodNiv2 = text(st, 4);
        info.CodNiv3 = text(st, 5);
        info.OptionLogo = integer(st, 6);
        info.ImageLogo = text(st, 7);
        info.MaskDgt = integer(st, 8);
        info.MaskAno = integer(st, 9);
        readOptions(st, 10, info);
    });
    return info;
}

// The join needs both rows: a function whose adresse row is gone reads as missing, with Adresse at
// -1.
TInfoFonct FireBEmbed::ReadFonction(int id)
{
    TInfoFonct info;
    info.Adresse = -1;
    Read([&](fb::Statement &st) {
        st.Execute("SELECT adresse.Adresse,fonction.IDTypeFonction,fonction.NumInterdiction,fonction.Synthese,"
                   "fonction.Mirroir,fonction.Duree,fonction.Temporisation,fonction.ComUGA,fonction.FDO,"
                   "fonction.OPT1,fonction.OPT2,fonction.OPT3,fonction.OPT4,fonction.OPT5, adresse.Libelle  "
                   "FROM fonction,adresse WHERE fonction.IDFonction =" +
                   QByteArray::number(id) + " AND fonction.IDFonction = adresse.IDAdresse;");
        if (!st.Fetch())
            return;
        // A NULL address also gives -1, so the caller sees it as it would a missing function,
        // although the other fields are then filled.
        info.Adresse = integer(st, 1, -1);
        info.IDTypeFonction = integer(st, 2);
        info.NumInterdiction = integer(st, 3);
        info.Synthese = integer(st, 4);
        info.Mirroir = integer(st, 5);
        info.Duree = integer(st, 6);
        info.Temporisation = integer(st, 7);
        info.ComUGA = integer(st, 8);
        info.FDO = integer(st, 9);
        readOptions(st, 10, info);
        // The options took columns 10 to 14. A column added to the SELECT before them shifts both
        // this number and the one given to readOptions.
        info.Libelle = text(st, 15);
    });
    return info;
}

namespace {

// A channel's record: its voietrans row joined to its adresse row, the columns in the order
// readVoie takes them. The record of one channel and those of a whole bus are read through both,
// so that the two never differ by a column.
constexpr char kVoieColumns[] =
    "voietrans.IDVOIETRANS,voietrans.IdMode,voietrans.TypeAdr,voietrans.EntreeNO,"
    "voietrans.Duree,voietrans.Temporisation,voietrans.Reboucle, voietrans.ModeSortie,"
    "voietrans.Filtrage,voietrans.NbKveb,voietrans.OPT1,voietrans.OPT2,voietrans.OPT3,"
    "voietrans.OPT4,voietrans.OPT5,adresse.Libelle";

// Positions follow kVoieColumns: the options fill 11 to 15 and the label is 16. A column added or
// moved there must be moved here too.
TInfoVoie readVoie(const fb::Statement &st)
{
    TInfoVoie info;
    info.IDVOIETRANS = integer(st, 1, -1);
    info.IdMode = integer(st, 2);
    info.TypeAdr = text(st, 3);
    info.EntreeNO = integer(st, 4);
    info.Duree = integer(st, 5);
    info.Temporisation = integer(st, 6);
    info.Reboucle = integer(st, 7);
    info.ModeSortie = text(st, 8);
    info.Filtrage = integer(st, 9);
    info.NbKveb = integer(st, 10);
    readOptions(st, 11, info);
    info.Libelle = text(st, 16);
    return info;
}

} // namespace

TInfoVoie FireBEmbed::ReadVoieTrans(int id)
{
    TInfoVoie info;
    info.IDVOIETRANS = -1;
    Read([&](fb::Statement &st) {
        st.Execute(QByteArray("SELECT ") + kVoieColumns +
                   " FROM VoieTrans,adresse WHERE voietrans.IDVoieTrans =" + QByteArray::number(id) +
                   " AND voietrans.IDVoieTrans = adresse.IDAdresse;");
        // The whole record is replaced, so the -1 set above survives only when there is no row, or
        // when the row's identifier is NULL.
        if (st.Fetch())
            info = readVoie(st);
    });
    return info;
}

// Reads a bus's channels in one statement instead of one per channel. An error part way throws, so
// a shortened list is never returned as complete.
std::vector<TInfoVoie> FireBEmbed::ReadBusVoieTrans(int busId)
{
    std::vector<TInfoVoie> channels;
    Read([&](fb::Statement &st) {
        // Channels sit two levels below the bus: adresse is the channel's row, m its parent, and
        // m's parent is busId. No ORDER BY is given, so callers can't count on the order.
        st.Execute(QByteArray("SELECT ") + kVoieColumns +
                   " FROM VoieTrans,adresse,adresse m WHERE voietrans.IDVoieTrans = adresse.IDAdresse"
                   " AND adresse.Parent = m.IDAdresse AND m.Parent = " +
                   QByteArray::number(busId) + ";");
        while (st.Fetch())
            channels.push_back(readVoie(st));
    });
    return channels;
}

// No field marks a missing row here: the record then comes back as constructed.
TInfoZone FireBEmbed::ReadZone(int id)
{
    TInfoZone info;
    Read([&](fb::Statement &st) {
        st.Execute("SELECT Zone.Tempo,Zone.NoBlocage, adresse.Libelle  FROM Zone,adresse WHERE Zone.IDZone =" +
                   QByteArray::number(id) + " AND Zone.IDZone = adresse.IDAdresse;");
        if (!st.Fetch())
            return;
        // Any non-zero value counts as true, and NULL as false.
        info.Tempo = integer(st, 1) != 0;
        info.NoBlocage = integer(st, 2) != 0;
        info.Libelle = text(st, 3);
    });
    return info;
}

// Fills the caller's array in IDModeDas order. Slots past the last row keep what they held, so the
// caller prepares them beforehand; rows beyond kModesDasSize are not fetched.
void FireBEmbed::SelectModesDas(const QByteArray &type, std::array<TmodeDas, kModesDasSize> &modes,
                                bool channel5Only)
{
    Read([&](fb::Statement &st) {
        // The type is text, so it is bound to the ? and not joined into the statement as the
        // integer identifiers are.
        st.Execute(QByteArray("SELECT * FROM modedas WHERE modedas.Type = ?") +
                       (channel5Only ? " AND modedas.Voie5 = 1" : "") + " ORDER BY modedas.IDModeDas;",
                   {type});
        for (TmodeDas &mode : modes) {
            if (!st.Fetch())
                return;
            mode.IDModeDas = integer(st, 1);
            // Name and text stay as the database's bytes, not decoded as text() would do; a caller
            // that shows them has to decode them.
            mode.ModeName = st.Text(2).value_or(QByteArray());
            mode.ModeText = st.Text(3).value_or(QByteArray());
            mode.ModeNumber = integer(st, 4);
        }
    });
}
