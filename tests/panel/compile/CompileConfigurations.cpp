/*
 * Builds the configurations the compile tests work on, creating the structure through the model
 * and writing most settings straight into the database rows. Nodes come first because the rows are
 * addressed by their ids; settings follow, then a reload lets the model read them, and links are
 * made last. A reload replaces the nodes, so pointers taken earlier must be fetched again.
 */
#include "CompileConfigurations.h"

#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "Cp1252.h"

#include <stdexcept>

namespace {

// Throws instead of using a GoogleTest ASSERT macro, which only works in functions returning void,
// while the builders return a reference. Leaving at once also keeps later lines from using a null
// node. A failure on the second rack reads "fixture: rack 2".
void require(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("fixture: ") + what);
}

} // namespace

void SetLabel(ModelFixture &f, const TAdresse &node, const QString &label)
{
    require(f.Db().UpdateAddressLabel(node.GetId(), toCp1252(label)), "label");
}

// The row has to exist before the update can change it, hence the insert first. The assignments
// are the column list of an SQL update, so text values must arrive already quoted.
void ConfigureChannel(ModelFixture &f, const TAdresse &channel, const QByteArray &assignments)
{
    require(f.Db().InsertVoieTrans(channel.GetId()), "channel row");
    require(f.Db().UpdateVoieTrans(channel.GetId(), assignments), "channel settings");
}

void Reload(ModelFixture &f)
{
    require(f.Form().LoadConfiguration(), "reload");
}

TCMSI &BuildGoldenConfiguration(ModelFixture &f)
{
    TForm1 &form = f.Form();
    // The header is written as raw bytes, with 0xF4 for the accented o in code page 1252. The
    // escape ends there only because "p" is not a hexadecimal digit; a letter from a to f would be
    // taken into it.
    f.Execute("UPDATE infobase SET Version = '1.01', VersionConfig = '200', NomConfig = 'H\xF4pital Nord', "
          "NomInstallateur = 'Ets Martin', Creation = '2025-03-11', Modification = '2025-04-02' WHERE ID = 1;");

    // Rack 1 and bus 1 come with the CMSI, so the first AddRack makes rack 2. Rack 0 needs its own
    // call.
    TCMSI *cmsi = form.AddCmsi(1);
    require(cmsi, "CMSI");
    require(cmsi->AddRack(), "rack 2");
    require(cmsi->CreateRackZero(), "rack 0");
    TRack *rack1 = cmsi->GetRack(1);
    TRack *rack2 = cmsi->GetRack(2);
    require(rack1->AddFonction(1) && rack2->AddUGA(1) && rack2->AddFonction(5), "functions");
    require(cmsi->GetBus(1)->AddModule(), "module");
    TECS *ecs = form.AddEcs(1);
    require(ecs && ecs->AddZone(1) && ecs->AddZone(3), "ECS and zones");

    SetLabel(f, *cmsi, QStringLiteral("CMSI principal"));
    f.Execute("UPDATE cmsi SET Sortie12 = 1, BlocETEhiver = 0, MaskAno = 1, MaskDgt = 0, CodNiv2 = 'DCAD', "
          "CodNiv3 = 'ADAB', OptionLogo = 2, ImageLogo = '" +
          [] {
              // Gives "0-5-10-" and so on up to "235-": 48 numbers, each fitting a byte. With logo
              // kind 2 the compile refuses 47 or 49 numbers, or one above 255.
              QByteArray logo;
              for (int i = 0; i < 48; ++i)
                  logo += QByteArray::number(5 * i) + '-';
              return logo;
          }() +
          "' WHERE IdCMSI = " + QByteArray::number(cmsi->GetId()) + ";");

    TAdresse *cote = rack1->GetChild(1);
    TAdresse *uga = rack2->GetChild(1);
    TAdresse *fct2 = rack2->GetChild(5);
    SetLabel(f, *cote, QStringLiteral("Côté est"));
    SetLabel(f, *uga, QStringLiteral("UGA hall"));
    SetLabel(f, *fct2, QStringLiteral("Fct rack 2"));
    const QByteArray id = "WHERE IDFonction = ";
    f.Execute("UPDATE fonction SET IDTypeFonction = 4, NumInterdiction = 2, Synthese = 1, Mirroir = 0, Duree = 6, "
          "Temporisation = 3, ComUGA = 1, FDO = 0 " + id + QByteArray::number(cote->GetId()) + ";");
    // A UGA delay of 31 is one step past the 30 that compiles without remark, so this
    // configuration yields a non-conform line that has to be accepted before sending.
    f.Execute("UPDATE fonction SET Mirroir = 1, Duree = 12, Temporisation = 31 " + id + QByteArray::number(uga->GetId()) + ";");
    f.Execute("UPDATE fonction SET IDTypeFonction = 4, FDO = 1 " + id + QByteArray::number(fct2->GetId()) + ";");

    TRTX4 *module = cmsi->GetBus(1)->GetModule(1);
    ConfigureChannel(f, *module->GetChannel(1), "IdMode = 1, TypeAdr = 'kveb', ModeSortie = 'emission', Reboucle = 1, "
                                               "NbKveb = 2, Temporisation = 4, Duree = 5");
    ConfigureChannel(f, *module->GetChannel(2), "IdMode = 2, ModeSortie = 'impulsionnel'");
    ConfigureChannel(f, *module->GetChannel(3), "IdMode = 5, TypeAdr = 'kveb', Filtrage = 1");
    ConfigureChannel(f, *module->GetChannel(5), "IdMode = 9, TypeAdr = 'collectif'");
    SetLabel(f, *module->GetChannel(1), QStringLiteral("Volets hall"));
    SetLabel(f, *module->GetChannel(2), QStringLiteral("Sirène hall"));
    SetLabel(f, *module->GetChannel(3), QStringLiteral("Entrée porte"));
    SetLabel(f, *module->GetChannel(5), QStringLiteral("DM escalier"));
    // Two device rows match the NbKveb = 2 set on channel 1. Zero counts as success here, so the
    // results are compared with 0 instead of being used as booleans.
    require(f.Db().InsertKVEB(1, module->GetChannel(1)->GetId(), "D1") >= 0 &&
                f.Db().InsertKVEB(2, module->GetChannel(1)->GetId(), "D2") >= 0,
            "line devices");

    SetLabel(f, *ecs, QStringLiteral("ECS nord"));
    SetLabel(f, *ecs->GetZone(1), QStringLiteral("Hall"));
    SetLabel(f, *ecs->GetZone(3), QStringLiteral("Parking"));
    require(f.Db().UpdateEcsPort(ecs->GetId(), 1), "port");
    require(f.Db().UpdateZone(ecs->GetZone(1)->GetId(), 1, 0) && f.Db().UpdateZone(ecs->GetZone(3)->GetId(), 0, 1),
            "zones");

    // The model mirrors the rows once the project is read again; the links go through its rules.
    Reload(f);
    // The ids and numbers survive the reload but the nodes do not, so every pointer used below is
    // looked up again by its number.
    cmsi = form.GetCmsi(1);
    ecs = form.GetEcs(1);
    rack1 = cmsi->GetRack(1);
    rack2 = cmsi->GetRack(2);
    cote = rack1->GetChild(1);
    uga = rack2->GetChild(1);
    fct2 = rack2->GetChild(5);
    TAdresse *masked1 = cmsi->GetRack(0)->GetChild(1);
    module = cmsi->GetBus(1)->GetModule(1);
    TAdresse *zone1 = ecs->GetZone(1);
    // The side is seen from the first node: "zone 1 -> Cote est" is made on the function, with the
    // zone as partner on its input side. A refused link throws with the given text.
    const auto link = [](TAdresse &node, TAdresse *partner, int side, const char *what) {
        require(TAdresse::Link(node, partner, side), what);
    };
    link(*cote, zone1, kInputSide, "zone 1 -> Cote est");
    link(*cote, module->GetChannel(3), kInputSide, "channel 3 -> Cote est");
    link(*cote, module->GetChannel(1), kOutputSide, "Cote est -> channel 1");
    link(*cote, fct2, kOutputSide, "Cote est -> Fct rack 2");
    link(*uga, zone1, kInputSide, "zone 1 -> UGA");
    link(*uga, module->GetChannel(2), kOutputSide, "UGA -> channel 2");
    link(*uga, fct2, kOutputSide, "UGA -> Fct rack 2");
    // Channel 1 ends up with three sources: Cote est, Fct rack 2 and masked 1. Fct rack 2 is
    // itself driven by both Cote est and the UGA.
    link(*fct2, module->GetChannel(1), kOutputSide, "Fct rack 2 -> channel 1");
    link(*masked1, module->GetChannel(1), kOutputSide, "masked 1 -> channel 1");
    return *cmsi;
}

// The smallest complete chain, zone 1 to function 1-1 to channel 1, which compiles without any
// remark. The returned reference holds only until the next reload; after one, callers must ask the
// form for the CMSI again.
TCMSI &BuildCleanConfiguration(ModelFixture &f)
{
    TForm1 &form = f.Form();
    TCMSI *cmsi = form.AddCmsi(1);
    require(cmsi && cmsi->GetRack(1)->AddFonction(1) && cmsi->GetBus(1)->AddModule(), "CMSI");
    TECS *ecs = form.AddEcs(1);
    require(ecs && ecs->AddZone(1), "ECS");
    const TAdresse *channel = cmsi->GetBus(1)->GetModule(1)->GetChannel(1);
    // The count of 2 stands in the channel row alone; no device rows are inserted for it.
    ConfigureChannel(f, *channel, "IdMode = 1, TypeAdr = 'kveb', NbKveb = 2");
    Reload(f);
    cmsi = form.GetCmsi(1);
    TAdresse *function = cmsi->GetRack(1)->GetChild(1);
    require(TAdresse::Link(*function, form.GetEcs(1)->GetZone(1), kInputSide) &&
                TAdresse::Link(*function, cmsi->GetBus(1)->GetModule(1)->GetChannel(1), kOutputSide),
            "links");
    return *cmsi;
}
