#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "ModelFixture.h"
#include "ProjectRows.h"
#include "TexteMulti.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace projectrow;

class LoaderTest : public ::testing::Test {
protected:
    ModelFixture F;
    TForm1 &Form = F.Form();

    void LoadProject(const QByteArrayList &extra) { F.LoadProjectRows(extra); }
};

// The window may hold the tree back while it is replaced: it is told before the old tree goes and
// once the new one is built and its last root selected, exactly once each.
TEST_F(LoaderTest, TheWindowSeesTheWholeRebuildBracketed)
{
    F.Cmsi(1);
    QStringList seen;
    F.Window.OnRebuild = [&] {
        seen.append(QStringLiteral("%1: %2 views deleted, %3 selections")
                        .arg(F.Window.Rebuilds.last())
                        .arg(F.Views.Log.filter(QStringLiteral(": deleted")).size())
                        .arg(F.Window.Selections));
    };
    const int selectionsBefore = F.Window.Selections;
    ASSERT_NO_FATAL_FAILURE(LoadProject({Address(10, 2, 0, 1), Cmsi(10), Address(11, 5, 10, 1)}));
    const int deleted = F.Views.Log.filter(QStringLiteral(": deleted")).size();
    ASSERT_GT(deleted, 0);
    EXPECT_EQ(seen, QStringList({QStringLiteral("started: 0 views deleted, %1 selections").arg(selectionsBefore),
                                 QStringLiteral("ended: %1 views deleted, %2 selections")
                                     .arg(deleted)
                                     .arg(F.Window.Selections)}));
    EXPECT_GT(F.Window.Selections, selectionsBefore);
    ASSERT_NE(Form.GetCmsi(1), nullptr);
    EXPECT_NE(Form.GetCmsi(1)->GetBus(1), nullptr);
}

TEST_F(LoaderTest, AnEmptyDatabaseGivesAnEmptyLoadedTree)
{
    F.Cmsi(1);
    Form.SelectedTreeNodes.append(Form.GetCmsi(1)->GetTreeNode());
    Form.CurrentNode = Form.GetCmsi(1);
    ASSERT_TRUE(IsLoaded(F.Db().LoadProject(F.Data.DefaultScript(), false, "1.01")));
    Form.Saved = false;
    const int resets = F.Window.LinkListResets;
    EXPECT_TRUE(Form.LoadConfiguration());
    EXPECT_TRUE(Form.Loaded);
    EXPECT_TRUE(Form.Saved);
    EXPECT_FALSE(Form.TreeBusy);
    EXPECT_EQ(Form.GetCmsi(1), nullptr);
    EXPECT_EQ(Form.NbCMSI, 1);
    // Nothing of the old tree stays in the state.
    EXPECT_EQ(Form.CurrentNode, nullptr);
    EXPECT_TRUE(Form.SelectedTreeNodes.isEmpty());
    EXPECT_EQ(F.Window.LinkListResets, resets + 1);
    EXPECT_EQ(F.Window.Status.first(), TexteMulti(37));
    EXPECT_TRUE(F.Window.Enabled);
    EXPECT_TRUE(F.Window.Messages.isEmpty());
}

TEST_F(LoaderTest, NodesLandInTheirSlotsWithLabelsOptionsAndKinds)
{
    ASSERT_NO_FATAL_FAILURE(LoadProject({
        Address(10, 2, 0, 1, "Hall"), Cmsi(10, 1, 0),
        Address(11, 4, 10, 0), Address(12, 4, 10, 1), Address(13, 4, 10, 3),
        Address(20, 8, 13, 2, "Porte"), Fonction(20, 1),
        Address(21, 8, 13, 5, "Alarme"), Fonction(21, 9, 31),
        Address(14, 5, 10, 1), Address(15, 6, 14, 1),
        Address(30, 7, 15, 1, "DM hall"), Voie(30, 9, "entree"),
        Address(31, 7, 15, 2, "Volets"), Voie(31, 1, "impulsionnel"),
        Address(32, 7, 15, 3), Voie(32, 16, "emission"),
        Address(33, 7, 15, 4), Voie(33, 40, "rupture"),
        Address(40, 10, 30, 1, "detecteur"),
        Address(50, 3, 0, 2, "Etage"), "INSERT INTO ecs (IdECS,NumPort) VALUES (50,1);",
        Address(51, 9, 50, 3, "Zone 3"), "INSERT INTO zone (IdZone,Tempo) VALUES (51,0);",
        "INSERT INTO modedas (IDModeDas,NomMode,TexteMode,NumeroMode,Type,Voie5) VALUES (40,'x','x',1,'Sortie',0);",
        Link(20, 31), Link(51, 20),
    }));
    EXPECT_TRUE(F.Window.Messages.isEmpty()) << F.Window.Messages.join(u'\n').toStdString();
    TCMSI &cmsi = *Form.GetCmsi(1);
    EXPECT_EQ(cmsi.GetNameSuffix(), QStringLiteral(" : Hall"));
    EXPECT_EQ(viewOf(cmsi).Text, TexteMulti(40) + QStringLiteral("1 : Hall"));
    EXPECT_EQ(cmsi.GetOptionBits(), TCMSI::kMaskAno);
    EXPECT_EQ(cmsi.GetAccessCode2(), QStringLiteral("ABCD"));
    EXPECT_EQ(cmsi.GetChild(5), cmsi.GetRack(0));
    EXPECT_EQ(cmsi.GetChild(6), cmsi.GetRack(1));
    EXPECT_EQ(cmsi.GetChild(7), nullptr);
    EXPECT_EQ(cmsi.GetChild(8), cmsi.GetRack(3));
    EXPECT_EQ(Form.NbCMSI, 2);

    TRack &rack = *cmsi.GetRack(3);
    EXPECT_EQ(rack.GetChild(1), nullptr);
    auto *function = nodeAs<TFonction>(rack.GetChild(2));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->GetKind(), 3);
    EXPECT_EQ(function->GetNameSuffix(), QStringLiteral(" : Porte"));
    auto *uga = nodeAs<TUGA>(rack.GetChild(5));
    ASSERT_NE(uga, nullptr);
    EXPECT_EQ(rack.GetChild(8), uga);
    EXPECT_TRUE(uga->IsNonConform());
    EXPECT_EQ(rack.GetCardCount(0), 5);

    TRTX4 &module = *cmsi.GetBus(1)->GetModule(1);
    const TVoieTrans &dm = *module.GetChannel(1);
    EXPECT_EQ(dm.GetDirection(), VoieDirection::Entree);
    EXPECT_EQ(dm.GetKind(), VoieKind::DM);
    EXPECT_EQ(viewOf(dm).Image, 6);
    EXPECT_EQ(dm.GetChildCount(), 0);
    const TVoieTrans &das = *module.GetChannel(2);
    EXPECT_EQ(das.GetDirection(), VoieDirection::Sortie);
    EXPECT_EQ(das.GetMode(), VoieMode::Impulsionnel);
    const TVoieTrans &system = *module.GetChannel(3);
    EXPECT_EQ(system.GetDirection(), VoieDirection::Systeme);
    EXPECT_EQ(system.GetMode(), VoieMode::Emission);
    EXPECT_EQ(system.GetKind(), VoieKind::Das);
    const TVoieTrans &capital = *module.GetChannel(4);
    EXPECT_EQ(capital.GetDirection(), VoieDirection::NotConfigured);
    EXPECT_EQ(viewOf(capital).Image, 5);

    TECS &ecs = *Form.GetEcs(2);
    EXPECT_EQ(ecs.GetPort(), 1);
    TZone &zone = *ecs.GetZone(3);
    EXPECT_FALSE(zone.IsTempo());
    EXPECT_EQ(function->GetOutputs(), std::vector<TAdresse *>{module.GetChannel(2)});
    EXPECT_EQ(das.GetLinks(), std::vector<TAdresse *>{function});
    EXPECT_EQ(function->GetInputs(), std::vector<TAdresse *>{&zone});
}

TEST_F(LoaderTest, FunctionKindsFollowTheirType)
{
    const std::pair<int, int> types[] = {{1, 3}, {2, 0}, {3, 1}, {4, 0}, {5, 5}, {6, 2}, {7, 4},
                                         {8, 6}, {10, 7}, {11, 0}, {12, 8}, {13, 9}, {77, 0}};
    QByteArrayList lines{Address(10, 2, 0, 1), Cmsi(10), Address(11, 4, 10, 2)};
    int p = 1;
    for (const auto &[type, kind] : types) {
        lines.append(Address(100 + p, 8, 11, p));
        lines.append(Fonction(100 + p, type));
        ++p;
    }
    ASSERT_NO_FATAL_FAILURE(LoadProject(lines));
    TRack &rack = *Form.GetCmsi(1)->GetRack(2);
    p = 1;
    for (const auto &[type, kind] : types) {
        EXPECT_EQ(nodeAs<TFonction>(rack.GetChild(p))->GetKind(), kind) << "type " << type;
        ++p;
    }
}

// The notice of a load that leaves out what the installer had configured, one line a thing.
QString notice(const QStringList &lines)
{
    return QStringLiteral("Ce fichier contient des éléments que la configuration ne peut pas recevoir ; ils sont laissés "
                          "de côté :\n- ") +
           lines.join(QStringLiteral("\n- ")) +
           QStringLiteral("\n\nLe fichier sur le disque les garde jusqu'au prochain enregistrement.");
}

// The rows of every table the load keeps or takes out, table by table, in key order.
QByteArrayList configurationRows(ModelFixture &f)
{
    QByteArrayList rows;
    for (const char *query :
         {"SELECT * FROM adresse ORDER BY 1", "SELECT * FROM cmsi ORDER BY 1", "SELECT * FROM fonction ORDER BY 1",
          "SELECT * FROM voietrans ORDER BY 1", "SELECT * FROM ecs ORDER BY 1", "SELECT * FROM zone ORDER BY 1",
          "SELECT * FROM matricage ORDER BY 1, 2"}) {
        rows.append(query);
        rows += f.Rows(query);
    }
    return rows;
}

TEST_F(LoaderTest, HostileRowsAreLeftOutAndNamedOnce)
{
    ASSERT_NO_FATAL_FAILURE(LoadProject({
        Address(100, 2, 0, 1, "ok"), Cmsi(100),
        Address(101, 2, 0, 7, "seven"), Cmsi(101),
        Address(102, 2, 0, 1, "twin"),
        Address(110, 3, 0, 1), "INSERT INTO ecs (IdECS,NumPort) VALUES (110,0);",
        Address(111, 9, 110, 100000), "INSERT INTO zone (IdZone,Tempo) VALUES (111,1);",
        Address(112, 9, 110, 5), "INSERT INTO zone (IdZone,Tempo) VALUES (112,1);",
        Address(113, 9, 110, 5),
        Address(120, 4, 100, 1), Address(121, 4, 100, 31), Address(122, 4, 100, -2),
        Address(130, 8, 120, 2), Fonction(130, 1),
        Address(131, 8, 120, 3), Fonction(131, 9),
        Address(132, 8, 120, 5), Fonction(132, 4),
        Address(140, 5, 100, 5), Address(141, 5, 100, 1),
        Address(150, 6, 141, 1), Address(151, 6, 141, 33),
        Address(160, 7, 150, 1), Voie(160, 2, "rupture"), Address(161, 7, 150, 6),
        Address(170, 4, 0, 1),
        Address(171, 9, 130, 1),
        Address(0, 2, 0, 2),
        Link(130, 160), Link(130, 120), Link(130, 160), Link(112, 130), Link(999, 130), Link(160, 160),
        Link(112, 112), Link(-5, 130), Link(112, 112),
    }));
    // By hand, in the order the tree is walked (by ascending identifier under each parent), the
    // links last; a link to nowhere, a link to a rack and the second copy of a link go unsaid.
    EXPECT_EQ(F.Window.Messages,
              QStringList{notice({
                  QStringLiteral("CMSI n°2 « x » : identifiant invalide"),
                  QStringLiteral("Zone n°1 « x » (CMSI n°1, Rack n°1, Fonction 1-1) : ne peut pas se trouver à cet "
                                 "endroit"),
                  QStringLiteral("UGA à la place 3 « x » (CMSI n°1, Rack n°1) : numéro hors limites"),
                  QStringLiteral("Fonction à la place 5 « x » (CMSI n°1, Rack n°1) : numéro hors limites"),
                  QStringLiteral("Rack n°31 « x » (CMSI n°1) : numéro hors limites"),
                  QStringLiteral("Rack n°-2 « x » (CMSI n°1) : numéro hors limites"),
                  QStringLiteral("Bus n°5 « x » (CMSI n°1) : numéro hors limites"),
                  QStringLiteral("Voie n°6 « x » (CMSI n°1, Bus n°1, RTX4 n°1) : numéro hors limites"),
                  QStringLiteral("RTX4 n°33 « x » (CMSI n°1, Bus n°1) : numéro hors limites"),
                  QStringLiteral("CMSI n°7 « seven » : numéro hors limites"),
                  QStringLiteral("CMSI n°1 « twin » : place déjà prise par un autre élément"),
                  QStringLiteral("Zone n°100000 « x » (ECS n°1) : numéro hors limites"),
                  QStringLiteral("Zone n°5 « x » (ECS n°1) : place déjà prise par un autre élément"),
                  QStringLiteral("Rack n°1 « x » : ne peut pas se trouver à cet endroit"),
                  QStringLiteral("liaison de Voie n°1 (CMSI n°1, Bus n°1, RTX4 n°1) vers Voie n°1 (CMSI n°1, Bus "
                                 "n°1, RTX4 n°1) : liaison impossible entre ces éléments"),
                  QStringLiteral("liaison de Zone n°5 (ECS n°1) vers Zone n°5 (ECS n°1) : liaison impossible entre "
                                 "ces éléments"),
              })});
    TCMSI *cmsi = Form.GetCmsi(1);
    ASSERT_NE(cmsi, nullptr);
    EXPECT_EQ(cmsi->GetNameSuffix(), QStringLiteral(" : ok"));
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(Form.GetCmsi(n), nullptr);
    EXPECT_EQ(Form.NbCMSI, 2);
    EXPECT_EQ(cmsi->GetChildCount(), 6); // bus 1, rack 1
    TRack &rack = *cmsi->GetRack(1);
    EXPECT_EQ(rack.GetChildCount(), 2);
    TECS &ecs = *Form.GetEcs(1);
    EXPECT_EQ(ecs.GetChildCount(), 5);
    TRTX4 &module = *cmsi->GetBus(1)->GetModule(1);
    EXPECT_EQ(cmsi->GetBus(1)->GetChildCount(), 1);
    EXPECT_EQ(module.GetChildCount(), 1);
    auto *function = nodeAs<TFonction>(rack.GetChild(2));
    EXPECT_EQ(function->GetOutputs(), std::vector<TAdresse *>{module.GetChannel(1)});
    EXPECT_EQ(function->GetInputs(), std::vector<TAdresse *>{ecs.GetZone(5)});
    EXPECT_EQ(module.GetChannel(1)->GetLinks(), std::vector<TAdresse *>{function});

    // The database holds what the tree shows, and one copy of the link held twice.
    EXPECT_EQ(F.Rows("SELECT IDAdresse FROM adresse ORDER BY 1"),
              QByteArrayList({"100", "110", "112", "120", "130", "141", "150", "160"}));
    EXPECT_EQ(F.Rows("SELECT IdCMSI FROM cmsi"), QByteArrayList{"100"});
    EXPECT_EQ(F.Rows("SELECT IdZone FROM zone"), QByteArrayList{"112"});
    EXPECT_EQ(F.Rows("SELECT IDFonction FROM fonction ORDER BY 1"), QByteArrayList{"130"});
    EXPECT_EQ(F.Rows("SELECT * FROM matricage ORDER BY 1, 2"), QByteArrayList({"112|130", "130|160"}));
    const QStringList problems = checkConsistency(Form, F);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// What the tree leaves out leaves the database too, so that nothing a later add, move or save
// makes can bring it back: after the load the database holds exactly what the same file without
// those rows gives. Leftovers of the earlier system's deletions go without a word; what the
// installer had configured and the configuration cannot hold is named, each thing once.
TEST_F(LoaderTest, WhatTheTreeLeavesOutLeavesTheDatabase)
{
    // A CMSI with bus 1, module 1 and its channel 1 (a siren, a device), rack 2 with a function, an
    // ECS with zone 1 driving the function.
    const QByteArrayList sound = {
        Address(10, 2, 0, 1), Cmsi(10), Address(11, 5, 10, 1), Address(12, 6, 11, 1),
        Address(13, 7, 12, 1), Voie(13, 2, "rupture"), Address(14, 10, 13, 1, "KVEB 1"),
        Address(20, 4, 10, 2), Address(21, 8, 20, 1), Fonction(21, 1),
        Address(30, 3, 0, 1), Ecs(30),
        Address(31, 9, 30, 1), Zone(31, 1),
        Link(31, 21),
    };
    QByteArrayList manyEcsRows;
    for (int id = 1000; id < 1040; ++id)
        manyEcsRows.append(Ecs(id));
    const QByteArrayList secondCmsi = {Address(70, 2, 0, 2), Cmsi(70), Address(71, 4, 70, 2), Address(72, 8, 71, 1),
                                       Fonction(72, 1)};
    struct Case {
        const char *what;
        QByteArrayList extra;
        QByteArrayList kept;  // the rows of extra that the tree shows
        QStringList named;    // by hand; empty: no notice
    };
    const Case cases[] = {
        {"a sound configuration", {}, {}, {}},
        {"voietrans rows of channels deleted long ago, above every adresse row (a DM, a DAS, a siren)",
         {Voie(40, 9, "entree"), Voie(41, 1, "impulsionnel"), Voie(44, 2, "rupture")}, {}, {}},
        {"links whose end is gone", {Link(21, 999), Link(998, 13), Link(31, 997)}, {}, {}},
        {"element rows above the highest identifier",
         {Fonction(50, 1), Cmsi(51), Zone(52), Ecs(53), Voie(54, 2, "rupture")}, {}, {}},
        {"forty ecs rows of no ECS", manyEcsRows, {}, {}},
        {"per-kind rows of another kind's node: cmsi of the ECS, zone of the function, voietrans of the zone",
         {Cmsi(30), Zone(21), Voie(31, 2, "rupture")}, {}, {}},
        {"line devices under a rack, under a module and under nothing",
         {Address(40, 10, 20, 1), Address(41, 10, 12, 2), Address(42, 10, 999, 1)}, {}, {}},
        {"rows under a parent that does not exist", {Address(43, 6, 996, 1), Address(44, 7, 43, 1), Voie(44, 1, "")},
         {}, {}},
        {"an exact duplicate link", {Link(31, 21)}, {}, {}},
        {"an ECS out of range with its ecs row and its zone with its zone row",
         {Address(50, 3, 0, 11), Ecs(50), Address(51, 9, 50, 1), Zone(51)}, {},
         {QStringLiteral("ECS n°11 « x » : numéro hors limites, avec tout ce qu'il contient")}},
        {"an ECS whose port is neither 0 nor 1", {Address(50, 3, 0, 2), Ecs(50, 2)}, {},
         {QStringLiteral("ECS n°2 « x » : port de raccordement inconnu")}},
        {"a module out of range", {Address(60, 6, 11, 33)}, {},
         {QStringLiteral("RTX4 n°33 « x » (CMSI n°1, Bus n°1) : numéro hors limites")}},
        {"a channel whose place is taken by one of a lower identifier",
         {Address(61, 7, 12, 1, "second"), Voie(61, 1, "impulsionnel"), Address(62, 10, 61, 1)}, {},
         {QStringLiteral("Voie n°1 « second » (CMSI n°1, Bus n°1, RTX4 n°1) : place déjà prise par un autre élément, "
                         "avec tout ce qu'il contient")}},
        {"a bus under a rack", {Address(62, 5, 20, 1)}, {},
         {QStringLiteral("Bus n°1 « x » (CMSI n°1, Rack n°2) : ne peut pas se trouver à cet endroit")}},
        {"a UGA off its slots", {Address(63, 8, 20, 2), Fonction(63, 9)}, {},
         {QStringLiteral("UGA à la place 2 « x » (CMSI n°1, Rack n°2) : une UGA commence à la place 1, 5, 9, 13...")}},
        {"a link of the wrong direction, held twice", {Link(21, 31), Link(21, 31)}, {},
         {QStringLiteral("liaison de Fonction 2-1 (CMSI n°1, Rack n°2) vers Zone n°1 (ECS n°1) : liaison dans le "
                         "mauvais sens")}},
        {"a link of a wrong kind", {Link(31, 31)}, {},
         {QStringLiteral("liaison de Zone n°1 (ECS n°1) vers Zone n°1 (ECS n°1) : liaison impossible entre ces "
                         "éléments")}},
        {"a link across two CMSI", secondCmsi + QByteArrayList{Link(72, 13)}, secondCmsi,
         {QStringLiteral("liaison de Fonction 2-1 (CMSI n°2, Rack n°2) vers Voie n°1 (CMSI n°1, Bus n°1, RTX4 n°1) : "
                         "liaison entre deux CMSI")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(LoadProject(sound + c.kept));
        const QByteArrayList expected = configurationRows(F);
        ASSERT_NO_FATAL_FAILURE(LoadProject(sound + c.extra));
        if (c.named.isEmpty())
            EXPECT_TRUE(F.Window.Messages.isEmpty()) << F.Window.Messages.join(u'\n').toStdString();
        else
            EXPECT_EQ(F.Window.Messages, QStringList{notice(c.named)});
        EXPECT_EQ(configurationRows(F), expected);
        ASSERT_NE(Form.GetEcs(1), nullptr);
        ASSERT_NE(Form.GetCmsi(1), nullptr);
    }
}

// The rows an older file kept of deleted elements (a channel's settings, links, a function's and
// a zone's rows) go with the load, and new identifiers follow the highest that stays: a new
// element takes their identifiers and never starts from them.
TEST_F(LoaderTest, NoNewElementStartsFromAnotherOnesRows)
{
    ASSERT_NO_FATAL_FAILURE(LoadProject({
        Address(10, 2, 0, 1), Cmsi(10), Address(11, 5, 10, 1), Address(20, 4, 10, 2), Address(21, 8, 20, 1),
        Fonction(21, 1), Address(30, 3, 0, 1), Ecs(30),
        Voie(31, 9, "entree"), Voie(32, 1, "impulsionnel"), Link(21, 33), Link(34, 21), Fonction(40, 1), Zone(41),
    }));
    TCMSI &cmsi = *Form.GetCmsi(1);
    ASSERT_TRUE(cmsi.GetBus(1)->AddModule());
    TRTX4 &module = *cmsi.GetBus(1)->GetModule(1);
    TFonction &function = F.Function(*cmsi.GetRack(2), 2);
    TZone &zone = F.Zone(*Form.GetEcs(1), 1);
    // 30 is the highest identifier that stays: the module 31, its channels 32 to 36, the function
    // 37, the zone 38.
    EXPECT_EQ(module.GetId(), 31);
    EXPECT_EQ(function.GetId(), 37);
    EXPECT_EQ(zone.GetId(), 38);
    EXPECT_TRUE(function.GetInputs().empty());
    EXPECT_TRUE(function.GetOutputs().empty());
    EXPECT_TRUE(F.Db().ReadZone(zone.GetId()).Tempo);
    for (int n = 1; n <= TRTX4::kChannelCount; ++n) {
        const TVoieTrans &channel = *module.GetChannel(n);
        EXPECT_EQ(channel.GetId(), 31 + n);
        EXPECT_TRUE(channel.GetLinks().empty());
        EXPECT_EQ(F.Db().ReadVoieTrans(channel.GetId()).IdMode, 0) << "channel " << n;
    }
    const QStringList problems = checkConsistency(Form, F);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// A leftover that holds the largest identifier there is goes without a word and leaves the counter
// where the rows that stay put it: the adds that follow take the identifiers just above the
// highest of them. Nothing left: the counter starts again at 1.
TEST_F(LoaderTest, ALeftoverAtTheLastIdentifierLeavesTheAddsTheirIdentifiers)
{
    constexpr int kLast = 2147483647;
    // CMSI 1 with bus 1 and rack 2 holding a function, ECS 1 with zone 1: 31 is the highest.
    const QByteArrayList sound = {Address(10, 2, 0, 1), Cmsi(10), Address(11, 5, 10, 1), Address(20, 4, 10, 2),
                                  Address(21, 8, 20, 1), Fonction(21, 1), Address(30, 3, 0, 1), Ecs(30),
                                  Address(31, 9, 30, 1), Zone(31, 1)};
    struct Case {
        const char *what;
        QByteArrayList extra;
        int messages; // the load's notice of what it leaves out
    };
    const Case cases[] = {
        {"a link from an element that is gone", {Link(kLast, 21)}, 0},
        {"a link to an element that is gone", {Link(31, kLast)}, 0},
        {"a link between two elements that are gone", {Link(kLast, 24)}, 0},
        {"a channel's settings", {Voie(kLast, 9, "entree")}, 0},
        {"a function's row", {Fonction(kLast, 1)}, 0},
        {"a zone's row", {Zone(kLast)}, 0},
        {"an ECS's row", {Ecs(kLast)}, 0},
        {"a CMSI's row", {Cmsi(kLast)}, 0},
        {"a module under no element", {Address(kLast, 6, 999, 1)}, 0},
        {"a line device of no channel", {Address(kLast, 10, 998, 1)}, 0},
        {"a CMSI the configuration cannot hold", {Address(kLast, 2, 0, 6), Cmsi(kLast)}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(LoadProject(sound + c.extra));
        EXPECT_EQ(F.Window.Messages.size(), c.messages) << F.Window.Messages.join(u'\n').toStdString();
        F.Window.Messages.clear();
        TCMSI &cmsi = *Form.GetCmsi(1);
        ASSERT_TRUE(cmsi.GetBus(1)->AddModule());
        ASSERT_TRUE(cmsi.GetRack(2)->AddFonction(0));
        ASSERT_TRUE(Form.GetEcs(1)->AddZone(0));
        ASSERT_NE(Form.AddEcs(2), nullptr);
        ASSERT_NE(Form.AddCmsi(2), nullptr);
        EXPECT_TRUE(F.Window.Messages.isEmpty()) << F.Window.Messages.join(u'\n').toStdString();

        std::vector<int> ids;
        const TRTX4 &module = *cmsi.GetBus(1)->GetModule(1);
        ids.push_back(module.GetId());
        for (int n = 1; n <= TRTX4::kChannelCount; ++n)
            ids.push_back(module.GetChannel(n)->GetId());
        ids.push_back(cmsi.GetRack(2)->GetChild(2)->GetId());
        ids.push_back(Form.GetEcs(1)->GetZone(2)->GetId());
        ids.push_back(Form.GetEcs(2)->GetId());
        const TCMSI &second = *Form.GetCmsi(2);
        ids.push_back(second.GetId());
        for (int b = 1; b <= TCMSI::kBusCount; ++b)
            ids.push_back(second.GetBus(b)->GetId());
        ids.push_back(second.GetRack(1)->GetId());
        // The module and its channels, the function, the zone, the ECS, then the CMSI, its four
        // buses and rack 1.
        EXPECT_EQ(ids, std::vector<int>({32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46}));
        const QStringList problems = checkConsistency(Form, F);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }

    ASSERT_NO_FATAL_FAILURE(LoadProject({Link(kLast, kLast - 1), Voie(kLast, 1, "rupture")}));
    EXPECT_TRUE(F.Rows("SELECT * FROM adresse").isEmpty());
    TCMSI *cmsi = Form.AddCmsi(1);
    ASSERT_NE(cmsi, nullptr);
    EXPECT_EQ(cmsi->GetId(), 2);
}

// What the cleanup does after a load lands with it or not at all: rows left out that cannot leave
// the database would come back with the next save, and a counter that cannot be placed below them
// would stay above them. Either way the default configuration takes the file's place, as after a
// statement of the file that failed. The failing write is switched on through a table that the
// default configuration's load empties before it writes.
TEST_F(LoaderTest, ACleanupThatCannotLandGivesWayToTheDefaultConfiguration)
{
    struct Case {
        const char *what;
        QByteArrayList rows; // the last one is left out, then put back for the next load to meet
        QByteArray alsoBefore;
        QByteArray failing;
        QString headline;
    };
    const Case cases[] = {
        {"a link that cannot be deleted",
         {Address(10, 2, 0, 1), Cmsi(10), Address(20, 4, 10, 2), Address(21, 8, 20, 1), Fonction(21, 1),
          Link(21, 999)},
         {},
         "link",
         QStringLiteral("Les éléments que la configuration laisse de côté n'ont pas pu être retirés de la base de "
                        "données : le fichier n'est pas chargé.\n\n")},
        {"a counter that cannot be placed after the cleanup",
         {Address(10, 2, 0, 1), Cmsi(10), Address(11, 5, 10, 1), Link(2147483647, 24)},
         "SET GENERATOR GEN_ADRESSE_ID TO 2147483647;",
         "counter",
         QStringLiteral("Le compteur des identifiants n'a pas pu être placé au-dessus des identifiants du fichier : le "
                        "fichier n'est pas chargé.\n\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        F.FailWrites("");
        ASSERT_NO_FATAL_FAILURE(LoadProject(c.rows));
        ASSERT_NE(Form.GetCmsi(1), nullptr);
        ASSERT_TRUE(F.Db().ExecuteSql(c.rows.last()));
        if (!c.alsoBefore.isEmpty()) {
            ASSERT_TRUE(F.Db().ExecuteSql(c.alsoBefore));
        }
        F.FailWrites(c.failing);
        F.Window.Messages.clear();
        EXPECT_TRUE(Form.LoadConfiguration());
        EXPECT_TRUE(Form.DefaultTookOver);
        EXPECT_EQ(Form.GetCmsi(1), nullptr);
        EXPECT_TRUE(F.Rows("SELECT * FROM adresse").isEmpty());
        EXPECT_TRUE(F.Rows("SELECT * FROM matricage").isEmpty());
        ASSERT_EQ(F.Window.Messages.size(), 1);
        EXPECT_TRUE(F.Window.Messages.first().startsWith(c.headline)) << F.Window.Messages.first().toStdString();
        EXPECT_EQ(F.Window.Caption, QStringLiteral("Solvane-PC"));
        // The default configuration's counter: a new CMSI is the first identifier after 1.
        const TCMSI *cmsi = Form.AddCmsi(1);
        ASSERT_NE(cmsi, nullptr);
        EXPECT_EQ(cmsi->GetId(), 2);
    }

    // A load that needs no cleaning is not affected.
    F.FailWrites("");
    ASSERT_NO_FATAL_FAILURE(LoadProject({Address(10, 2, 0, 1), Cmsi(10)}));
    EXPECT_FALSE(Form.DefaultTookOver);
    EXPECT_NE(Form.GetCmsi(1), nullptr);
}

// ecs.NumPort holds 0 for port 1 and 1 for port 2; any other code is a hostile row.
TEST_F(LoaderTest, AnEcsOnAPortOtherThanOneOrTwoIsSkippedWithItsZones)
{
    struct Case {
        int Port;
        bool Loaded;
    };
    const Case cases[] = {{-1, false}, {0, true}, {1, true}, {2, false}, {3, false}};
    QByteArrayList lines;
    int n = 1;
    for (const Case &c : cases) {
        const int ecs = 100 * n;
        lines += {Address(ecs, 3, 0, n), "INSERT INTO ecs (IdECS,NumPort) VALUES (" + QByteArray::number(ecs) + "," +
                                             QByteArray::number(c.Port) + ");",
                  Address(ecs + 1, 9, ecs, 1), "INSERT INTO zone (IdZone,Tempo) VALUES (" + QByteArray::number(ecs + 1) +
                                                   ",1);"};
        ++n;
    }
    ASSERT_NO_FATAL_FAILURE(LoadProject(lines));
    EXPECT_EQ(F.Window.Messages.size(), 1);
    n = 1;
    for (const Case &c : cases) {
        const TECS *ecs = Form.GetEcs(n++);
        ASSERT_EQ(ecs != nullptr, c.Loaded) << "port code " << c.Port;
        if (ecs) {
            EXPECT_EQ(ecs->GetPort(), c.Port);
            EXPECT_NE(ecs->GetZone(1), nullptr);
        }
    }
    EXPECT_EQ(Form.NbECS, 3);
}

// A CMSI stored without rack rows (or without bus rows) still has the places of its buses and of
// rack 0, so that racks can be added to it, also after rack 0 came and went.
TEST_F(LoaderTest, ACmsiStoredWithoutRacksCanTakeRacks)
{
    const QByteArrayList buses = {Address(11, 5, 10, 1), Address(12, 5, 10, 2), Address(13, 5, 10, 3),
                                  Address(14, 5, 10, 4)};
    for (const bool withBuses : {true, false}) {
        SCOPED_TRACE(withBuses ? "with buses" : "without buses");
        ASSERT_NO_FATAL_FAILURE(
            LoadProject(QByteArrayList{Address(10, 2, 0, 1), Cmsi(10)} + (withBuses ? buses : QByteArrayList{})));
        EXPECT_TRUE(F.Window.Messages.isEmpty()) << F.Window.Messages.join(u'\n').toStdString();
        TCMSI &cmsi = *Form.GetCmsi(1);
        EXPECT_EQ(cmsi.GetChildCount(), TCMSI::kRackZeroSlot);
        ASSERT_TRUE(cmsi.CreateRackZero());
        ASSERT_TRUE(removeRackZero(cmsi));
        ASSERT_TRUE(cmsi.AddRack());
        TRack *one = cmsi.GetRack(1);
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(cmsi.GetChild(TCMSI::kRackZeroSlot + 1), one);
        EXPECT_EQ(one->GetCapacity(), 4);
        ASSERT_TRUE(cmsi.AddRack());
        EXPECT_NE(cmsi.GetRack(2), nullptr);
        const QStringList problems = checkConsistency(Form, F);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
}

TEST_F(LoaderTest, LinksAcrossTwoCmsiAreSkipped)
{
    ASSERT_NO_FATAL_FAILURE(LoadProject({
        Address(10, 2, 0, 1), Cmsi(10), Address(11, 4, 10, 2), Address(12, 8, 11, 1), Fonction(12, 6),
        Address(20, 2, 0, 2), Cmsi(20), Address(21, 4, 20, 2), Address(22, 8, 21, 1), Fonction(22, 3),
        Link(12, 22),
    }));
    EXPECT_EQ(F.Window.Messages.size(), 1);
    EXPECT_TRUE(nodeAs<TFonction>(Form.GetCmsi(1)->GetRack(2)->GetChild(1))->GetOutputs().empty());
}

TEST_F(LoaderTest, AHugeIdentifierLoadsWithoutATableOfThatSize)
{
    // Identifiers are whatever the file says: the largest integer must not size anything.
    ASSERT_NO_FATAL_FAILURE(LoadProject({
        Address(2147483647, 2, 0, 1), Cmsi(2147483647), Address(2147483646, 4, 2147483647, 2),
        Address(2147483645, 8, 2147483646, 1), Fonction(2147483645, 1),
        Address(2000000000, 3, 0, 1), "INSERT INTO ecs (IdECS,NumPort) VALUES (2000000000,0);",
        Address(2000000001, 9, 2000000000, 1), "INSERT INTO zone (IdZone,Tempo) VALUES (2000000001,1);",
        Link(2000000001, 2147483645),
    }));
    EXPECT_TRUE(F.Window.Messages.isEmpty()) << F.Window.Messages.join(u'\n').toStdString();
    TCMSI *cmsi = Form.GetCmsi(1);
    ASSERT_NE(cmsi, nullptr);
    auto *function = nodeAs<TFonction>(cmsi->GetRack(2)->GetChild(1));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->GetId(), 2147483645);
    EXPECT_EQ(function->GetInputs(), std::vector<TAdresse *>{Form.GetEcs(1)->GetZone(1)});
}

// A row against the direction its two kinds give: held in memory it would make a second row of
// the right direction possible and leave a partner twice in a channel's list.
TEST_F(LoaderTest, LinkRowsAgainstTheDirectionOfTheirKindsAreSkipped)
{
    ASSERT_NO_FATAL_FAILURE(LoadProject({
        Address(10, 2, 0, 1), Cmsi(10), Address(11, 4, 10, 2),
        Address(12, 8, 11, 1), Fonction(12, 1), // kind 3
        Address(13, 8, 11, 2), Fonction(13, 8), // kind 6, driven by output channels
        Address(14, 5, 10, 1), Address(15, 6, 14, 1),
        Address(30, 7, 15, 1), Voie(30, 9, "entree"),       // input channel
        Address(31, 7, 15, 2), Voie(31, 1, "impulsionnel"), // output channel
        Link(12, 30), // a function driving an input channel
        Link(31, 12), // an output channel driving a function of kind 3
        Link(13, 31), // a kind-6 function driving an output channel
        Link(31, 13), // right: the output channel drives the kind-6 function
    }));
    ASSERT_EQ(F.Window.Messages.size(), 1);
    TRack &rack = *Form.GetCmsi(1)->GetRack(2);
    auto &function = *nodeAs<TFonction>(rack.GetChild(1));
    auto &driven = *nodeAs<TFonction>(rack.GetChild(2));
    TRTX4 &module = *Form.GetCmsi(1)->GetBus(1)->GetModule(1);
    EXPECT_TRUE(function.GetInputs().empty());
    EXPECT_TRUE(function.GetOutputs().empty());
    EXPECT_TRUE(module.GetChannel(1)->GetLinks().empty());
    EXPECT_EQ(module.GetChannel(2)->GetLinks(), std::vector<TAdresse *>{&driven});
    EXPECT_EQ(driven.GetInputs(), std::vector<TAdresse *>{module.GetChannel(2)});
    EXPECT_TRUE(driven.GetOutputs().empty());
}

TEST_F(LoaderTest, AnUnreadableDatabaseAbortsTheLoadWithAMessage)
{
    F.Cmsi(1);
    // A table the load reads is gone.
    F.Execute("DROP PROCEDURE DUMPZONE");
    F.Execute("DROP PROCEDURE INSERT_ZONE");
    F.Execute("DROP TABLE zone");
    F.Window.Messages.clear();
    EXPECT_FALSE(Form.LoadConfiguration());
    EXPECT_FALSE(Form.Loaded);
    EXPECT_FALSE(F.Window.Messages.isEmpty());
    EXPECT_EQ(Form.GetCmsi(1), nullptr);
    EXPECT_TRUE(F.Window.Enabled);
    EXPECT_FALSE(F.Window.Busy);
}

TEST_F(LoaderTest, AReloadGivesBackTheTreeThatWasBuilt)
{
    TCMSI &cmsi = F.Cmsi(3);
    ASSERT_TRUE(cmsi.CreateRackZero());
    F.Rack(cmsi, 4);
    F.Uga(*cmsi.GetRack(2), 5);
    F.Function(*cmsi.GetRack(4), 3, 5);
    TRTX4 &module = F.Module(cmsi, 2);
    F.Configure(*module.GetChannel(1), VoieDirection::Sortie, VoieKind::Sirene, VoieMode::Emission);
    F.Configure(*module.GetChannel(5), VoieDirection::Commande, VoieKind::Alimentation);
    F.Zone(F.Ecs(4), 9);
    const QStringList before = describeTree(Form);
    ASSERT_TRUE(Form.LoadConfiguration());
    EXPECT_EQ(treeDifference(before, describeTree(Form)), QString());
    const QStringList problems = checkConsistency(Form, F);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
