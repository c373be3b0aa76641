// Project files as the earlier system left them: rows the tree leaves out (settings of deleted
// channels, links whose end is gone, links across two CMSI, rows the configuration cannot hold)
// must never reach the panel. Each file is opened, edited as an installer would, saved, opened
// again and compiled: its image is the one the same file without those rows gives.
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "ConfigCompile.h"
#include "ModelFixture.h"
#include "ProjectRows.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace projectrow;

using Edit = std::function<void(TForm1 &)>;

// Opens the rows as a project, edits, saves, opens the saved file again and compiles CMSI 1.
void imageAfterEdits(const QByteArrayList &rows, const Edit &edit, QByteArray &image)
{
    ModelFixture f;
    ASSERT_NO_FATAL_FAILURE(f.LoadProjectRows(rows));
    edit(f.Form());
    const QString saved = f.Folder() + QStringLiteral("saved.slv");
    ASSERT_TRUE(f.Db().SaveProject(saved));
    ASSERT_TRUE(IsLoaded(f.Db().LoadProject(saved, false, "1.01")));
    f.Window.Messages.clear();
    ASSERT_TRUE(f.Form().LoadConfiguration());
    // The saved file holds nothing the tree leaves out.
    EXPECT_TRUE(f.Window.Messages.isEmpty()) << f.Window.Messages.join(u'\n').toStdString();
    // The save stamped today's date, which the image carries: the two runs compared may straddle
    // midnight.
    f.Execute("UPDATE infobase SET Creation = '2024-01-15', Modification = '2024-06-30' WHERE ID = 1;");
    TCMSI *cmsi = f.Form().GetCmsi(1);
    ASSERT_NE(cmsi, nullptr);
    const CompileResult result = ConfigCompile(*cmsi).Build();
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    image = result.Image;
}

// A module added to bus 1 and a function to rack 1, where the new elements take the next
// identifiers.
void addModuleAndFunction(TForm1 &form)
{
    TCMSI &cmsi = *form.GetCmsi(1);
    ASSERT_TRUE(cmsi.GetBus(1)->AddModule());
    ASSERT_TRUE(cmsi.GetRack(1)->AddFonction(2));
}

// CMSI 1 with "Fonction 1-1" in rack 1, "UGA 2-1" in rack 2, and two modules on bus 1 whose
// channels 1 (a DAS driven by the function) and 4 (a siren driven by the UGA) of module 1 are set:
// identifiers 10 to 30.
QByteArrayList installation(int moduleOneBus = 11)
{
    QByteArrayList rows = {
        Address(10, 2, 0, 1, "Centrale"), Cmsi(10),
        Address(11, 5, 10, 1), Address(12, 5, 10, 2), Address(13, 5, 10, 3), Address(14, 5, 10, 4),
        Address(15, 4, 10, 1), Address(16, 8, 15, 1, "Désenfumage"), Fonction(16, 1),
        Address(17, 4, 10, 2), Address(18, 8, 17, 1, "Evacuation"), Fonction(18, 9, 12),
        Address(19, 6, moduleOneBus, 1), Address(25, 6, 11, 2),
    };
    const QByteArray settings[] = {
        "INSERT INTO voietrans (IDVoieTrans,IdMode,TypeAdr,ModeSortie,NbKveb) VALUES (20,1,'kveb','emission',1);",
        Voie(21, 0, "entree"), Voie(22, 0, "entree"), Voie(23, 2, "rupture"), Voie(24, 0, "entree")};
    for (int n = 1; n <= 5; ++n) {
        rows += {Address(19 + n, 7, 19, n, "Voie " + QByteArray::number(n)), settings[n - 1]};
        rows += {Address(25 + n, 7, 25, n), Voie(25 + n, 0, "entree")};
    }
    rows += {Link(16, 20), Link(18, 23)};
    return rows;
}

TEST(LeftOutRowsImage, RowsTheTreeLeavesOutNeverReachThePanel)
{
    const QByteArrayList sound = installation();
    // Module 1 left under CMSI 2's bus 1 by a move of the earlier system, its channels still
    // linked to the function and the UGA of CMSI 1.
    QByteArrayList moved = installation(41);
    moved.removeAll(Link(16, 20));
    moved.removeAll(Link(18, 23));
    moved += {Address(40, 2, 0, 2), Cmsi(40), Address(41, 5, 40, 1)};
    const Edit moveBack = [](TForm1 &form) {
        TAdresse &module = *form.GetCmsi(2)->GetBus(1)->GetModule(1);
        ASSERT_TRUE(TAdresse::MoveTo(module, 1, *form.GetCmsi(1)->GetBus(1)));
    };

    struct Case {
        const char *what;
        QByteArrayList without; // the file without the rows left out
        QByteArrayList leftOut;
        Edit edit;
    };
    const Case cases[] = {
        {"voietrans rows of channels deleted long ago: the new module's channels 1 and 4 take their identifiers",
         sound,
         {Voie(31, 9, "entree"),
          "INSERT INTO voietrans (IDVoieTrans,IdMode,TypeAdr,ModeSortie,NbKveb) VALUES (32,1,'kveb','impulsionnel',2);",
          Voie(35, 2, "rupture")},
         addModuleAndFunction},
        {"links whose end is gone and element rows above the highest identifier",
         sound,
         {Link(16, 32), Link(33, 16), Fonction(37, 1), Zone(38, 1), Cmsi(39), Ecs(40, 1)},
         [](TForm1 &form) {
             addModuleAndFunction(form);
             TECS *ecs = form.AddEcs(1);
             ASSERT_NE(ecs, nullptr);
             ASSERT_TRUE(ecs->AddZone(1));
         }},
        {"links across two CMSI, the module then moved back", moved, {Link(16, 20), Link(18, 23)}, moveBack},
        {"elements the configuration cannot hold, a duplicate link and links against their kinds",
         sound,
         {Address(50, 3, 0, 11), Ecs(50), Address(51, 9, 50, 1), Zone(51), Address(52, 6, 11, 33),
          Address(53, 7, 19, 1), Voie(53, 2, "rupture"), Address(54, 8, 17, 2), Fonction(54, 9),
          Address(55, 3, 0, 2), Ecs(55, 2), Link(16, 20), Link(20, 16), Link(23, 23)},
         addModuleAndFunction},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray expected;
        ASSERT_NO_FATAL_FAILURE(imageAfterEdits(c.without, c.edit, expected));
        QByteArray image;
        ASSERT_NO_FATAL_FAILURE(imageAfterEdits(c.without + c.leftOut, c.edit, image));
        EXPECT_EQ(image.size(), expected.size());
        EXPECT_TRUE(image == expected);
    }
}

} // namespace
