// Rows of the per-kind tables (cmsi, ecs, zone, fonction, voietrans), the header row and the
// creation of nodes through the insert procedures.
#include "Classebd.h"

#include "OperationRun.h"
#include "StoredLogo.h"

namespace {

// Labels of new nodes, in Windows-1252 ("\xB0" is the degree sign).
QByteArray label(const char *kind, int n)
{
    // For kind "Zone" and n = 3 the result is "Zone-n", the single byte B0, then "3". Being raw
    // Windows-1252, it is bound as a parameter by the inserts below.
    return QByteArray(kind) + "-n\xB0" + SqlInteger(n);
}

} // namespace

bool FireBEmbed::SetNewConfigInfo(const QByteArray &installer, const QByteArray &name)
{
    // Values are bound in the order of the placeholders: name first, then installer, the reverse
    // of this method's own parameters. Swapping them would still run and store each text in the
    // other's column.
    return ExecuteSql("UPDATE infobase SET VersionConfig = '0', NomConfig = ?, NomInstallateur = ?, "
                      "Creation = current_date, Modification = current_date WHERE infobase.ID = 1 ;",
                      {name, installer});
}

bool FireBEmbed::StampModificationDate()
{
    // Creation stays as SetNewConfigInfo wrote it.
    return ExecuteSql("UPDATE infobase SET  Modification = current_date WHERE infobase.ID = 1 ;");
}

void FireBEmbed::ListFunctionTypeNames(QByteArrayList &list)
{
    // The identifiers only set the order and are not returned, so a position in the list equals an
    // identifier only as far as the table's numbering has no gaps.
    SelectTextList("SELECT NOMTYPEFONCTION FROM typefonction ORDER BY typefonction.IDTypeFonction;", {}, list);
}

int FireBEmbed::GetFonctionDuration(int id)
{
    return SelectInteger("SELECT fonction.Duree  FROM fonction WHERE fonction.IDFonction =" + SqlInteger(id) + " ;");
}

int FireBEmbed::GetCmsiLogoOption(int id)
{
    return SelectInteger("SELECT cmsi.OptionLogo FROM cmsi WHERE cmsi.IdCMSI=" + SqlInteger(id) + ";");
}

QByteArray FireBEmbed::GetCmsiLogoImage(int id)
{
    return SelectText("SELECT cmsi.ImageLogo FROM cmsi WHERE cmsi.IdCMSI=" + SqlInteger(id) + ";");
}

int FireBEmbed::GetEcsPort(int id)
{
    return SelectInteger("SELECT ecs.NumPort FROM ecs WHERE ecs.IdECS = " + SqlInteger(id) + ";");
}

QByteArray FireBEmbed::GetVoieModeType(int id)
{
    // An inner join: a row whose IdMode is null or matches no modedas row yields nothing, even
    // though the voietrans row exists.
    return SelectText("SELECT modedas.Type FROM modedas,voietrans WHERE voietrans.IDVoieTrans =" + SqlInteger(id) +
                      " AND voietrans.IdMode = modedas.IDModeDas;");
}

QByteArray FireBEmbed::GetVoieOutputMode(int id)
{
    return SelectText("SELECT voietrans.ModeSortie FROM voietrans WHERE voietrans.IDVoieTrans =" + SqlInteger(id) + ";");
}

int FireBEmbed::GetVoieModeId(int id)
{
    // The identifier is taken from modedas through the join, not straight from voietrans.IdMode,
    // so an IdMode without its modedas row is not returned.
    return SelectInteger("SELECT modedas.IDModeDas FROM modedas,voietrans WHERE voietrans.IDVoieTrans =" + SqlInteger(id) +
                         " AND voietrans.IdMode = modedas.IDModeDas;");
}

int FireBEmbed::CountElementRows(ElementTable table, int id)
{
    // Each case supplies the table and its key column up to the equals sign, and the identifier is
    // appended after it: Zone with 12 ends as "FROM zone WHERE zone.IdZone = 12;". A new
    // ElementTable value needs its own case, or the statement names no table.
    const char *from = "";
    switch (table) {
    case ElementTable::Adresse:
        from = "adresse WHERE adresse.IDAdresse = ";
        break;
    case ElementTable::Cmsi:
        from = "cmsi WHERE cmsi.IdCMSI = ";
        break;
    case ElementTable::Ecs:
        from = "ecs WHERE ecs.IdECS = ";
        break;
    case ElementTable::Zone:
        from = "zone WHERE zone.IdZone = ";
        break;
    case ElementTable::Fonction:
        from = "fonction WHERE fonction.IDFonction = ";
        break;
    case ElementTable::VoieTrans:
        from = "voietrans WHERE voietrans.IDVoieTrans = ";
        break;
    }
    return SelectInteger(QByteArray("SELECT COUNT(*) FROM ") + from + SqlInteger(id) + ";");
}

bool FireBEmbed::UpdateFonction(int id, const QByteArray &assignments)
{
    // The assignments go into the statement as they are, with nothing bound, so the caller must
    // give a complete SET list whose values are already in SQL form.
    return ExecuteSql("UPDATE fonction SET " + assignments + " WHERE fonction.IDFonction = " + SqlInteger(id) + ";");
}

bool FireBEmbed::UpdateVoieTrans(int id, const QByteArray &assignments)
{
    return ExecuteSql("UPDATE voietrans SET " + assignments + " WHERE voietrans.IDVoieTrans = " + SqlInteger(id) + ";");
}

bool FireBEmbed::UpdateCmsi(int id, bool sortie12, bool blocETEhiver, bool maskAno, bool maskDgt,
                            const QByteArray &code2, const QByteArray &code3, int optionLogo,
                            const std::array<unsigned char, 48> &logo)
{
    QByteArray sql = "UPDATE cmsi SET Sortie12 = " + SqlInteger(sortie12) + ", BlocETEhiver = " + SqlInteger(blocETEhiver) +
                     ", MaskAno = " + SqlInteger(maskAno) + ", MaskDgt = " + SqlInteger(maskDgt);
    // Filled in step with the placeholders: code2, code3, then the logo. With code2 "NULL" and
    // code3 "1234", the statement has two placeholders, for CodNiv3 and ImageLogo, and two values.
    SqlParams params;
    // The text "NULL" means that the column is left out and keeps its stored value; it does not
    // write an SQL null. An empty code is written.
    if (code2 != "NULL") {
        sql += ", CodNiv2 = ?";
        params.emplace_back(code2);
    }
    if (code3 != "NULL") {
        sql += ", CodNiv3 = ?";
        params.emplace_back(code3);
    }
    sql += ", OptionLogo = " + SqlInteger(optionLogo) + ", ImageLogo = ? WHERE cmsi.IdCMSI = " + SqlInteger(id) + ";";
    params.emplace_back(StoredLogoText(logo));
    return ExecuteSql(sql, params);
}

bool FireBEmbed::UpdateEcsPort(int id, int port)
{
    return ExecuteSql("UPDATE ecs SET NumPort = " + SqlInteger(port) + " WHERE ecs.IdECS =" + SqlInteger(id) + ";");
}

bool FireBEmbed::UpdateZone(int id, int tempo, int noBlocage)
{
    return ExecuteSql("UPDATE zone SET Tempo=" + SqlInteger(tempo) + ", NoBLOCAGE =" + SqlInteger(noBlocage) +
                      " WHERE zone.IdZone =" + SqlInteger(id) + ";");
}

bool FireBEmbed::InsertVoieTrans(int id)
{
    // Only the key is given here; UpdateVoieTrans can set the other columns afterwards.
    return ExecuteSql("INSERT INTO voietrans(IDVoieTrans) VALUES (" + SqlInteger(id) + ");");
}

bool FireBEmbed::DeleteVoieTrans(int id)
{
    return ExecuteSql("DELETE FROM voietrans WHERE voietrans.IDVoieTrans = " + SqlInteger(id) + ";");
}

bool FireBEmbed::DeleteCmsi(int id)
{
    Batch batch(*this);
    // The && stops at the first step that fails, so the address is not deleted when the cmsi row
    // could not be. The chain's own value is dropped: the caller learns the outcome from Commit.
    ExecuteSql("DELETE FROM cmsi WHERE cmsi.IdCMSI = " + SqlInteger(id) + ";") && DeleteAddress(id);
    return batch.Commit();
}

bool FireBEmbed::DeleteEcs(int id)
{
    Batch batch(*this);
    ExecuteSql("DELETE FROM ecs WHERE ecs.IdECS = " + SqlInteger(id) + ";") && DeleteAddress(id);
    return batch.Commit();
}

bool FireBEmbed::DeleteZone(int id)
{
    Batch batch(*this);
    // The links go first, a step that DeleteCmsi and DeleteEcs do not have; if it fails, neither
    // the zone row nor its address is touched.
    DeleteLinks(id) && ExecuteSql("DELETE FROM zone WHERE zone.IdZone = " + SqlInteger(id) + ";") && DeleteAddress(id);
    return batch.Commit();
}

bool FireBEmbed::DeleteFonction(int id)
{
    Batch batch(*this);
    DeleteLinks(id) && ExecuteSql("DELETE FROM fonction WHERE fonction.IDFonction = " + SqlInteger(id) + ";") &&
        DeleteAddress(id);
    return batch.Commit();
}

// Every new element takes the next value of the counter of identifiers, which ends at the largest
// integer. Once that one is given, the engine would refuse every insert with its own words on a
// numeric overflow: the add is refused before it runs instead, said in French, and the batch it
// belongs to fails whole, so that no element lands without its children.
int FireBEmbed::InsertElement(const QByteArray &sql, const SqlParams &params)
{
    // Set inside the lambda and read after Run, to tell a refusal from an engine failure: Run may
    // succeed in both the refused and the normal case.
    bool exhausted = false;
    int id = -1;
    const bool ran = Run([&](fb::Statement &st) {
        // A step of 0 reads the counter without using up a value. The comparison is made by the
        // engine, so the counter itself never has to fit in an int. At kLastIdentifier - 1 the
        // answer is 0 and the insert may take the last identifier; at kLastIdentifier it is 1.
        st.Execute("SELECT CASE WHEN GEN_ID(GEN_ADRESSE_ID, 0) < " + SqlInteger(kLastIdentifier) +
                   " THEN 0 ELSE 1 END FROM RDB$DATABASE;");
        // A null answer counts as exhausted.
        exhausted = st.Fetch() && st.Int(1).value_or(1) != 0;
        if (exhausted)
            return;
        st.Execute(sql, params);
        // Fetches to the end of the result; the last value that is not null becomes the
        // identifier, and id stays -1 when there is none.
        while (st.Fetch()) {
            if (const auto v = st.Int(1))
                id = *v;
        }
    });
    if (!exhausted)
        return ran ? id : -1;
    // The refusal raised no engine error, so the enclosing batch has to be marked as failed by
    // hand; otherwise the elements added before this one could be committed.
    if (BatchDepth > 0)
        BatchFailed = true;
    Report(QStringLiteral("Rien n'est ajouté : la base de données n'a plus d'identifiant libre pour un nouvel élément "
                          "(le plus grand, %1, est atteint).")
               .arg(kLastIdentifier));
    return -1;
}

int FireBEmbed::InsertCmsi(int n, const QByteArray &code2, const QByteArray &code3)
{
    // The procedures differ in where they take the label: first here, in the middle for
    // INSERT_BUS, last for INSERT_RACK. The bound values must follow the placeholders of each
    // call.
    return InsertElement("select IDADRESSE from INSERT_CMSI(?," + SqlInteger(n) + ",?,?);", {label("CMSI", n), code2, code3});
}

int FireBEmbed::InsertEcs(int n)
{
    return InsertElement("select ID_ECS from INSERT_ECS(" + SqlInteger(n) + ",?);", {label("ECS", n)});
}

int FireBEmbed::InsertBus(int n, int cmsiId)
{
    return InsertElement("select ID_BUS from INSERT_BUS(" + SqlInteger(n) + ",?," + SqlInteger(cmsiId) + ");", {label("BUS", n)});
}

int FireBEmbed::InsertRack(int n, int cmsiId)
{
    return InsertElement("select IDRACK from INSERT_RACK(" + SqlInteger(n) + "," + SqlInteger(cmsiId) + ",?);", {label("Rack", n)});
}

// With n = 3 and busId = 41 the label ends in "41-3", whatever busNumber is.
int FireBEmbed::InsertRTX4(int n, int busId, int /*busNumber*/)
{
    // The module's label carries the bus's identifier, not its number.
    return InsertElement("select ID_RTX4 from INSERT_RTX4(" + SqlInteger(n) + "," + SqlInteger(busId) + ",?);",
                         {"RTX4-n\xB0" + SqlInteger(busId) + "-" + SqlInteger(n)});
}

int FireBEmbed::InsertVoie(int n, int moduleId, int /*moduleNumber*/)
{
    // The label holds n alone, so channels with the same number under different modules carry the
    // same label.
    return InsertElement("select ID_VOIE from INSERT_VOIE(" + SqlInteger(n) + "," + SqlInteger(moduleId) + ",?);",
                         {label("Voie", n)});
}

int FireBEmbed::InsertZone(int n, int ecsId)
{
    return InsertElement("select ID_ZONE from INSERT_ZONE(" + SqlInteger(n) + "," + SqlInteger(ecsId) + ",?);", {label("Zone", n)});
}

int FireBEmbed::InsertFonction(int n, int rackId, int rackNumber, bool isUGA)
{
    QByteArray text = "Fonction";
    // A rack number of 0 selects type 10 and any other selects 4, but isUGA overrides both. For n
    // = 5 and rackId = 22 on rack 0, the call is INSERT_FONCTION(5,22,?,10,0), or (5,22,?,9,30)
    // for a UGA.
    int type = rackNumber == 0 ? 10 : 4;
    int value = 0;
    if (isUGA) {
        text = "UGA";
        type = 9;
        value = 30;
    }
    return InsertElement("select ID_FONCTION from INSERT_FONCTION(" + SqlInteger(n) + "," + SqlInteger(rackId) + ",?," + SqlInteger(type) +
                             "," + SqlInteger(value) + ");",
                         {text});
}

int FireBEmbed::InsertKVEB(int n, int channelId, const QByteArray &text)
{
    // The text is the caller's own, bound as given without going through label.
    return InsertElement("select IDKVEB from INSERTKVEB(" + SqlInteger(n) + "," + SqlInteger(channelId) + ",?);", {text});
}
