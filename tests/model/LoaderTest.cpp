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
#include "ProjectText.h"
#include "TexteMulti.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class LoaderTest : public ::testing::Test {
protected:
    ModelFixture F;
    TForm1 &Form = F.Form();

    // Loads the default configuration followed by the given lines, as a project file.
    void LoadProject(const QByteArrayList &extra)
    {
        QFile defaults(F.Data.DefaultScript());
        ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
        QByteArrayList lines;
        for (QByteArray line : defaults.readAll().split('\n')) {
            line = line.trimmed();
            if (line.startsWith("INSERT"))
                lines.append(line);
        }
        lines += extra;
        const QString path = F.Folder() + QStringLiteral("test.slv");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SealProjectLines(lines));
        file.close();
        ASSERT_TRUE(IsLoaded(F.Db().LoadProject(path, false, "1.01")));
        F.Window.Messages.clear();
        ASSERT_TRUE(Form.LoadConfiguration());
    }

    static QByteArray Address(int id, int type, int parent, int number, const QByteArray &label = "x")
    {
        return "INSERT INTO adresse (IDAdresse,IdType,Parent,Adresse,Libelle) VALUES (" + QByteArray::number(id) + "," +
               QByteArray::number(type) + "," + QByteArray::number(parent) + "," + QByteArray::number(number) + ",'" +
               label + "');";
    }
    static QByteArray Fonction(int id, int type, int temporisation = 0)
    {
        return "INSERT INTO fonction (IDFonction,IDTypeFonction,Temporisation) VALUES (" + QByteArray::number(id) + "," +
               QByteArray::number(type) + "," + QByteArray::number(temporisation) + ");";
    }
    static QByteArray Voie(int id, int mode, const QByteArray &output)
    {
        return "INSERT INTO voietrans (IDVoieTrans,IdMode,ModeSortie) VALUES (" + QByteArray::number(id) + "," +
               QByteArray::number(mode) + ",'" + output + "');";
    }
    static QByteArray Link(int master, int slave)
    {
        return "INSERT INTO matricage (AdresseMaitre,AdresseEsclave) VALUES (" + QByteArray::number(master) + "," +
               QByteArray::number(slave) + ");";
    }
    static QByteArray Cmsi(int id, int maskAno = 0, int maskDgt = 0)
    {
        return "INSERT INTO cmsi (IdCMSI,CodNiv2,CodNiv3,MaskAno,MaskDgt) VALUES (" + QByteArray::number(id) +
               ",'ABCD','DCBA'," + QByteArray::number(maskAno) + "," + QByteArray::number(maskDgt) + ");";
    }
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

TEST_F(LoaderTest, HostileRowsAreSkippedWithOneWarning)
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
        Link(112, 112), Link(-5, 130),
    }));
    ASSERT_EQ(F.Window.Messages.size(), 1);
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
}

// Every row left out is counted in the one warning, whatever the reason: the rows of the per-kind
// tables that belong to no node of their kind (the rows of a file grown with thousands of ecs
// rows load as nothing and were left out without a word) and line devices that hang from no
// channel, as much as rows out of range or links that cannot be made.
TEST_F(LoaderTest, TheWarningCountsEveryRowLeftOut)
{
    const QString warning = QStringLiteral("%1 ligne(s) incohérente(s) de la configuration ont été ignorées "
                                           "(numéro hors limites, doublon, élément absent ou liaison impossible).");
    // A CMSI with bus 1, module 1 and its channel 1, rack 2 with a function, an ECS with zone 1.
    const QByteArrayList sound = {
        Address(10, 2, 0, 1), Cmsi(10), Address(11, 5, 10, 1), Address(12, 6, 11, 1),
        Address(13, 7, 12, 1), Voie(13, 2, "rupture"), Address(14, 10, 13, 1, "KVEB 1"),
        Address(20, 4, 10, 2), Address(21, 8, 20, 1), Fonction(21, 1),
        Address(30, 3, 0, 1), "INSERT INTO ecs (IdECS,NumPort) VALUES (30,0);",
        Address(31, 9, 30, 1), "INSERT INTO zone (IdZone,Tempo) VALUES (31,1);",
    };
    const auto ecsRow = [](int id) {
        return "INSERT INTO ecs (IdECS,NumPort) VALUES (" + QByteArray::number(id) + ",0);";
    };
    QByteArrayList manyEcsRows;
    for (int id = 1000; id < 1040; ++id)
        manyEcsRows.append(ecsRow(id));
    struct Case {
        const char *what;
        QByteArrayList extra;
        int skipped; // counted by hand; 0: no warning
    };
    const Case cases[] = {
        {"a sound configuration", {}, 0},
        {"forty ecs rows of no ECS", manyEcsRows, 40},
        {"a row of each per-kind table with no node",
         {Cmsi(500), ecsRow(501), Fonction(502, 1), Voie(503, 2, "rupture"), "INSERT INTO zone (IdZone,Tempo) VALUES (504,0);"},
         5},
        {"per-kind rows of another kind's node: cmsi of the ECS, zone of the function, voietrans of the zone",
         {Cmsi(30), "INSERT INTO zone (IdZone,Tempo) VALUES (21,0);", Voie(31, 2, "rupture")}, 3},
        {"line devices under a rack, under a module and under nothing",
         {Address(40, 10, 20, 1), Address(41, 10, 12, 2), Address(42, 10, 999, 1)}, 3},
        {"an ECS out of range with its ecs row and its zone with its zone row",
         {Address(50, 3, 0, 11), ecsRow(50), Address(51, 9, 50, 1), "INSERT INTO zone (IdZone,Tempo) VALUES (51,0);"}, 4},
        {"a link to nowhere beside an ecs row of no ECS", {Link(21, 999), ecsRow(600)}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LoadProject(sound + c.extra);
        ASSERT_NE(Form.GetEcs(1), nullptr);
        ASSERT_NE(Form.GetCmsi(1), nullptr);
        if (c.skipped == 0)
            EXPECT_TRUE(F.Window.Messages.isEmpty()) << F.Window.Messages.join(u'\n').toStdString();
        else
            EXPECT_EQ(F.Window.Messages, QStringList{warning.arg(c.skipped)});
    }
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
        ASSERT_TRUE(cmsi.RemoveRackZero());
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
