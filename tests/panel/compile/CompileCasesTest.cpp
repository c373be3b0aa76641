#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "CompileConfigurations.h"
#include "CompileLists.h"
#include "ImageCompiler.h"
#include "ConfigCompile.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString imagePath(const ModelFixture &f)
{
    return QDir(f.Folder()).filePath(QStringLiteral("Config.hex"));
}

QByteArray id(const TAdresse &node)
{
    return QByteArray::number(node.GetId());
}

std::uint8_t byteAt(const QByteArray &image, int offset)
{
    return static_cast<std::uint8_t>(image.at(offset));
}

TEST(CompileNumbering, FunctionNumbersFollowTheCardsOfTheRacksBefore)
{
    ModelFixture f;
    TCMSI *cmsi = f.Form().AddCmsi(1);
    ASSERT_TRUE(cmsi && cmsi->AddRack() && cmsi->AddRack());
    TRack *rack1 = cmsi->GetRack(1);
    TRack *rack2 = cmsi->GetRack(2);
    TRack *rack3 = cmsi->GetRack(3);
    ASSERT_TRUE(rack1->AddFonction(1) && rack1->AddFonction(3));
    ASSERT_TRUE(rack2->AddFonction(5) && rack2->AddFonction(9)); // two used cards
    ASSERT_TRUE(rack3->AddFonction(2));
    const CompileLists lists(*cmsi);
    EXPECT_EQ(lists.GlobalNumber(*rack1->GetChild(1)), 1);
    EXPECT_EQ(lists.GlobalNumber(*rack1->GetChild(3)), 3);
    EXPECT_EQ(lists.GlobalNumber(*rack2->GetChild(5)), 9);
    EXPECT_EQ(lists.GlobalNumber(*rack3->GetChild(2)), 22);
    EXPECT_EQ(CountRacks(*cmsi).Cards, 3);
}

// A function dropped in the second card of an empty rack: the rack still takes both cards, so
// that the next rack's numbers do not run into its own.
TEST(CompileNumbering, RackWhoseFirstCardIsEmptyKeepsItsNumbersApart)
{
    ModelFixture f;
    TCMSI *cmsi = f.Form().AddCmsi(1);
    ASSERT_TRUE(cmsi && cmsi->AddRack() && cmsi->AddRack());
    ASSERT_TRUE(cmsi->GetRack(2)->AddFonction(9));
    ASSERT_TRUE(cmsi->GetRack(3)->AddFonction(9));
    const CompileLists lists(*cmsi);
    EXPECT_EQ(lists.GlobalNumber(*cmsi->GetRack(2)->GetChild(9)), 13);
    EXPECT_EQ(lists.GlobalNumber(*cmsi->GetRack(3)->GetChild(9)), 29);

    const CompileResult result = ConfigCompile(*cmsi).Build();
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(byteAt(result.Image, 103), 4); // cards in use: two in each rack
}

TEST(CompileNumbering, ChannelNumbersCountAcrossBusesAndModules)
{
    ModelFixture f;
    TCMSI *cmsi = f.Form().AddCmsi(1);
    ASSERT_TRUE(cmsi);
    TBus *bus2 = cmsi->GetBus(2);
    ASSERT_TRUE(bus2->AddModule() && bus2->AddModule() && bus2->AddModule());
    EXPECT_EQ(GlobalChannelNumber(*bus2->GetModule(3)->GetChannel(4)), 173);
    ASSERT_TRUE(cmsi->GetBus(1)->AddModule());
    EXPECT_EQ(GlobalChannelNumber(*cmsi->GetBus(1)->GetModule(1)->GetChannel(1)), 0);
}

// The delay is read from the UGA's row: the remark does not wait for the function editor.
TEST(CompileRemarks, UgaDelayComesFromItsStoredRow)
{
    ModelFixture f;
    TCMSI *cmsi = f.Form().AddCmsi(1);
    ASSERT_TRUE(cmsi && cmsi->AddRack() && cmsi->GetRack(2)->AddUGA(1));
    auto *uga = nodeAs<TUGA>(cmsi->GetRack(2)->GetChild(1));
    ASSERT_TRUE(uga);
    const QString restricted = QStringLiteral("NON CONFORME UGA 2-1 TEMPO ALARME RESTREINTE");

    f.Execute("UPDATE fonction SET Temporisation = 31 WHERE IDFonction = " + id(*uga) + ";");
    ASSERT_FALSE(uga->IsNonConform());
    CompileResult result = ConfigCompile(*cmsi).Build();
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_TRUE(result.Lines.contains(restricted)) << result.Lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(result.HasNonConformLine());

    f.Execute("UPDATE fonction SET Temporisation = 30 WHERE IDFonction = " + id(*uga) + ";");
    uga->SetNonConform(true);
    result = ConfigCompile(*cmsi).Build();
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_FALSE(result.Lines.contains(restricted));
    EXPECT_FALSE(result.HasNonConformLine());
}

TEST(CompileLogo, KindByteAndAlways48Bytes)
{
    struct Case {
        const char *Name;
        int Kind;
        QByteArray Stored;
        std::vector<int> Expected; // first and last logo bytes
    };
    QByteArray numbers;
    for (int i = 0; i < 48; ++i)
        numbers += QByteArray::number(255 - i) + '-';
    const Case cases[] = {
        {"no logo", 0, numbers, {0, 0}},
        {"built-in logo, whatever is stored", 1, "rubbish", {0, 0}},
        {"imported logo", 2, numbers, {255, 208}},
    };
    for (const Case &c : cases) {
        ModelFixture f;
        TCMSI *cmsi = f.Form().AddCmsi(1);
        ASSERT_TRUE(cmsi);
        SetLabel(f, *cmsi, QString());
        f.Execute("UPDATE cmsi SET OptionLogo = " + QByteArray::number(c.Kind) + ", ImageLogo = '" + c.Stored +
              "' WHERE IdCMSI = " + id(*cmsi) + ";");
        const CompileResult result = ConfigCompile(*cmsi).Build();
        ASSERT_TRUE(result.Ok) << c.Name << ": " << result.Error.toStdString();
        EXPECT_EQ(byteAt(result.Image, 123), c.Kind) << c.Name;
        EXPECT_EQ(byteAt(result.Image, 124), c.Expected[0]) << c.Name;
        EXPECT_EQ(byteAt(result.Image, 171), c.Expected[1]) << c.Name;
        // The image of an empty CMSI: the logo never shifts what follows it.
        EXPECT_EQ(result.Image.size(), 283) << c.Name;
    }
}

// Every way the rows can fail the tree: the compile stops with a message naming the element,
// and no "Config.hex" stays behind, not even the one of an earlier compile.
TEST(CompileFailure, MissingRowsAndValuesNoByteCanHold)
{
    struct Case {
        const char *Name;
        std::function<void(ModelFixture &, TCMSI &)> Break;
        QString Expected;
    };
    const auto channel1 = [](TCMSI &cmsi) { return cmsi.GetBus(1)->GetModule(1)->GetChannel(1); };
    const auto storedPort = [](int code) {
        return [code](ModelFixture &f, TCMSI &) {
            f.Execute("UPDATE ecs SET NumPort = " + QByteArray::number(code) + " WHERE IdECS = " +
                      id(*f.Form().GetEcs(1)) + ";");
        };
    };
    const Case cases[] = {
        {"function row",
         [](ModelFixture &f, TCMSI &cmsi) {
             f.Execute("DELETE FROM fonction WHERE IDFonction = " + id(*cmsi.GetRack(1)->GetChild(1)) + ";");
         },
         QStringLiteral("Fonction 1-1")},
        {"channel row",
         [&](ModelFixture &f, TCMSI &cmsi) {
             f.Execute("DELETE FROM voietrans WHERE IDVoieTrans = " + id(*channel1(cmsi)) + ";");
         },
         QStringLiteral("Voie n°1 (BUS 1  RTX4 1)")},
        {"zone row",
         [](ModelFixture &f, TCMSI &) {
             f.Execute("DELETE FROM zone WHERE IdZone = " + id(*f.Form().GetEcs(1)->GetZone(1)) + ";");
         },
         QStringLiteral("Zone n°1 (ECS n°1)")},
        {"ECS row",
         [](ModelFixture &f, TCMSI &) {
             f.Execute("DELETE FROM adresse WHERE IDAdresse = " + id(*f.Form().GetEcs(1)) + ";");
         },
         QStringLiteral("ECS n°1")},
        {"ECS port code 3", storedPort(3),
         QStringLiteral("code de port 3 hors limites (0 pour le port 1, 1 pour le port 2) : ECS n°1")},
        {"ECS port code -1", storedPort(-1),
         QStringLiteral("code de port -1 hors limites (0 pour le port 1, 1 pour le port 2) : ECS n°1")},
        {"ECS's own row",
         [](ModelFixture &f, TCMSI &) { f.Execute("DELETE FROM ecs WHERE IdECS = " + id(*f.Form().GetEcs(1)) + ";"); },
         QStringLiteral("élément absent de la base de données : ECS n°1")},
        {"CMSI row",
         [](ModelFixture &f, TCMSI &cmsi) { f.Execute("DELETE FROM cmsi WHERE IdCMSI = " + id(cmsi) + ";"); },
         QStringLiteral("CMSI n°1")},
        {"configuration header",
         [](ModelFixture &f, TCMSI &) { f.Execute("DELETE FROM infobase;"); },
         QStringLiteral("en-tête de la configuration")},
        {"logo of 47 numbers",
         [](ModelFixture &f, TCMSI &cmsi) {
             f.Execute("UPDATE cmsi SET OptionLogo = 2, ImageLogo = '" + QByteArray("1-").repeated(47) +
                   "' WHERE IdCMSI = " + id(cmsi) + ";");
         },
         QStringLiteral("logo")},
        {"logo of 49 numbers",
         [](ModelFixture &f, TCMSI &cmsi) {
             f.Execute("UPDATE cmsi SET OptionLogo = 2, ImageLogo = '" + QByteArray("1-").repeated(49) +
                   "' WHERE IdCMSI = " + id(cmsi) + ";");
         },
         QStringLiteral("logo")},
        {"logo number above a byte",
         [](ModelFixture &f, TCMSI &cmsi) {
             f.Execute("UPDATE cmsi SET OptionLogo = 2, ImageLogo = '256-" + QByteArray("1-").repeated(47) +
                   "' WHERE IdCMSI = " + id(cmsi) + ";");
         },
         QStringLiteral("logo")},
        {"logo kind",
         [](ModelFixture &f, TCMSI &cmsi) { f.Execute("UPDATE cmsi SET OptionLogo = 3 WHERE IdCMSI = " + id(cmsi) + ";"); },
         QStringLiteral("logo")},
        {"device count reaching the loop-back bit",
         [&](ModelFixture &f, TCMSI &cmsi) {
             f.Db().UpdateVoieTrans(channel1(cmsi)->GetId(), "TypeAdr = 'gorn112', NbKveb = 16");
         },
         QStringLiteral("Voie n°1 (BUS 1  RTX4 1) : nombre d'équipements de ligne")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ModelFixture f;
        TCMSI &cmsi = BuildCleanConfiguration(f);
        ASSERT_TRUE(ConfigCompile(cmsi).Compile(f.Folder()).Ok);
        ASSERT_TRUE(QFile::exists(imagePath(f)));
        c.Break(f, cmsi);
        const CompileResult result = ConfigCompile(cmsi).Compile(f.Folder());
        EXPECT_FALSE(result.Ok);
        EXPECT_TRUE(result.Error.contains(c.Expected)) << result.Error.toStdString();
        EXPECT_TRUE(result.Lines.isEmpty());
        EXPECT_FALSE(QFile::exists(imagePath(f)));
    }
}

// "Active sur anomalie PA" and "PS" are system outputs the channel editor offers, but the panel
// has no function code for them: the channel would reach it inert. The compile stops on them,
// as on any mode beyond 28 a project may bring in its modedas rows, and the image of an earlier
// compile does not stay behind.
TEST(CompileFailure, ChannelInAModeThePanelHasNoCodeFor)
{
    struct Case {
        int IdMode;
        QString Expected;
    };
    const Case cases[] = {
        {29, QStringLiteral("Voie n°2 (BUS 1  RTX4 1) : mode 29 (Active sur anomalie PA) inconnu de la centrale : "
                            "la voie y resterait inactive")},
        {30, QStringLiteral("Voie n°2 (BUS 1  RTX4 1) : mode 30 (Active sur anomalie PS) inconnu de la centrale : "
                            "la voie y resterait inactive")},
        {31, QStringLiteral("Voie n°2 (BUS 1  RTX4 1) : mode 31 (Active sur essai) inconnu de la centrale : "
                            "la voie y resterait inactive")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.IdMode);
        ModelFixture f;
        f.Execute("INSERT INTO modedas (IDModeDas, NomMode, TexteMode, NumeroMode, Type, Voie5) "
                  "VALUES (31, 'Active sur essai', 'Sortie système de projet', 12, 'systeme', 0);");
        TCMSI *cmsi = &BuildCleanConfiguration(f);
        // A system output on reset first, as the channel editor writes it: that one compiles.
        const TAdresse &channel2 = *cmsi->GetBus(1)->GetModule(1)->GetChannel(2);
        const QByteArray channel2Id = id(channel2); // the node goes with each reload
        ConfigureChannel(f, channel2, "IdMode = 14, ModeSortie = 'impulsionnel', TypeAdr = 'collectif', Duree = 1");
        Reload(f);
        cmsi = f.Form().GetCmsi(1);
        ASSERT_TRUE(ConfigCompile(*cmsi).Compile(f.Folder()).Ok);
        ASSERT_TRUE(QFile::exists(imagePath(f)));

        f.Execute("UPDATE voietrans SET IdMode = " + QByteArray::number(c.IdMode) + ", Duree = 0 WHERE IDVoieTrans = " +
                  channel2Id + ";");
        Reload(f);
        cmsi = f.Form().GetCmsi(1);
        ASSERT_EQ(cmsi->GetBus(1)->GetModule(1)->GetChannel(2)->GetDirection(), VoieDirection::Systeme);
        const CompileResult result = ConfigCompile(*cmsi).Compile(f.Folder());
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Error.toStdString(), c.Expected.toStdString());
        EXPECT_TRUE(result.Lines.isEmpty());
        EXPECT_TRUE(result.Image.isEmpty());
        EXPECT_FALSE(QFile::exists(imagePath(f)));
        EXPECT_EQ(QDir(f.Folder()).entryList({QStringLiteral("Config.hex*")}, QDir::Files), QStringList());
    }
}

// The blocking group, delay and duration of a function or UGA take one byte each of its record
// (record 1, the function of rack 1, at 278: bytes 283, 284, 285; record 2, the UGA of rack 2,
// at 306: bytes 311, 312, 313). The editors stop at 255 for the group and at 120 steps for the
// others; a damaged or altered project holding more stops the compile, where the byte would have
// wrapped (300 written as 44, a UGA delay of 286 as a conform 30).
TEST(CompileFailure, FunctionSettingsBeyondWhatTheEditorsAllow)
{
    struct Case {
        bool Uga;
        const char *Column;
        int Value;
        int Offset;       // of the byte, for an accepted value
        QString Expected; // the error, empty when the value is accepted
    };
    const Case cases[] = {
        {false, "NumInterdiction", 255, 283, {}},
        {false, "NumInterdiction", 256, 0, QStringLiteral("Fonction 1-1 : groupe de blocage hors limites (256 ; de 0 à 255)")},
        {false, "NumInterdiction", -1, 0, QStringLiteral("Fonction 1-1 : groupe de blocage hors limites (-1 ; de 0 à 255)")},
        {false, "Temporisation", 120, 284, {}},
        {false, "Temporisation", 121, 0, QStringLiteral("Fonction 1-1 : temporisation hors limites (121 ; de 0 à 120)")},
        {false, "Temporisation", 300, 0, QStringLiteral("Fonction 1-1 : temporisation hors limites (300 ; de 0 à 120)")},
        {false, "Temporisation", -1, 0, QStringLiteral("Fonction 1-1 : temporisation hors limites (-1 ; de 0 à 120)")},
        {false, "Duree", 120, 285, {}},
        {false, "Duree", 121, 0, QStringLiteral("Fonction 1-1 : durée hors limites (121 ; de 0 à 120)")},
        {false, "Duree", -3, 0, QStringLiteral("Fonction 1-1 : durée hors limites (-3 ; de 0 à 120)")},
        {true, "NumInterdiction", 255, 311, {}},
        {true, "NumInterdiction", 256, 0, QStringLiteral("UGA 2-1 : groupe de blocage hors limites (256 ; de 0 à 255)")},
        {true, "Temporisation", 120, 312, {}},
        {true, "Temporisation", 121, 0, QStringLiteral("UGA 2-1 : temporisation hors limites (121 ; de 0 à 120)")},
        {true, "Temporisation", 286, 0, QStringLiteral("UGA 2-1 : temporisation hors limites (286 ; de 0 à 120)")},
        {true, "Temporisation", -1, 0, QStringLiteral("UGA 2-1 : temporisation hors limites (-1 ; de 0 à 120)")},
        {true, "Duree", 120, 313, {}},
        {true, "Duree", 121, 0, QStringLiteral("UGA 2-1 : durée hors limites (121 ; de 0 à 120)")},
    };
    ModelFixture f;
    TCMSI *cmsi = f.Form().AddCmsi(1);
    ASSERT_TRUE(cmsi && cmsi->AddRack() && cmsi->GetRack(1)->AddFonction(1) && cmsi->GetRack(2)->AddUGA(1));
    const QByteArray function = id(*cmsi->GetRack(1)->GetChild(1));
    const QByteArray uga = id(*cmsi->GetRack(2)->GetChild(1));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Uga ? "UGA " : "function ") + c.Column + " " + std::to_string(c.Value));
        f.Execute("UPDATE fonction SET NumInterdiction = 0, Temporisation = 0, Duree = 0;");
        f.Execute(QByteArray("UPDATE fonction SET ") + c.Column + " = " + QByteArray::number(c.Value) +
                  " WHERE IDFonction = " + (c.Uga ? uga : function) + ";");
        const CompileResult result = ConfigCompile(*cmsi).Compile(f.Folder());
        if (c.Expected.isEmpty()) {
            ASSERT_TRUE(result.Ok) << result.Error.toStdString();
            EXPECT_EQ(byteAt(result.Image, c.Offset), c.Value);
            EXPECT_TRUE(QFile::exists(imagePath(f)));
        } else {
            EXPECT_FALSE(result.Ok);
            EXPECT_EQ(result.Error.toStdString(), c.Expected.toStdString());
            EXPECT_TRUE(result.Lines.isEmpty());
            EXPECT_FALSE(QFile::exists(imagePath(f)));
        }
    }
}

// A channel's delay and duration take bytes 2 and 3 of its block (channel 1 of the clean
// configuration's module: the module record at 278 + 28 x 1 record + 4 counts = 310, so bytes 312
// and 313), whose bit 7 is a flag. The channel editor stops both at 120 steps; a project holding
// more stops the compile with the channel and the value, as for functions and UGA.
TEST(CompileFailure, ChannelSettingsBeyondWhatTheEditorAllows)
{
    struct Case {
        const char *Column;
        int Value;
        int Offset;       // of the byte, for an accepted value
        QString Expected; // the error, empty when the value is accepted
    };
    const Case cases[] = {
        {"Temporisation", 120, 312, {}},
        {"Temporisation", 121, 0, QStringLiteral("Voie n°1 (BUS 1  RTX4 1) : temporisation hors limites (121 ; de 0 à 120)")},
        {"Temporisation", 127, 0, QStringLiteral("Voie n°1 (BUS 1  RTX4 1) : temporisation hors limites (127 ; de 0 à 120)")},
        {"Temporisation", -1, 0, QStringLiteral("Voie n°1 (BUS 1  RTX4 1) : temporisation hors limites (-1 ; de 0 à 120)")},
        {"Duree", 120, 313, {}},
        {"Duree", 121, 0, QStringLiteral("Voie n°1 (BUS 1  RTX4 1) : durée hors limites (121 ; de 0 à 120)")},
        {"Duree", 127, 0, QStringLiteral("Voie n°1 (BUS 1  RTX4 1) : durée hors limites (127 ; de 0 à 120)")},
    };
    ModelFixture f;
    TCMSI &cmsi = BuildCleanConfiguration(f);
    const int channel = cmsi.GetBus(1)->GetModule(1)->GetChannel(1)->GetId();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Column) + " " + std::to_string(c.Value));
        ASSERT_TRUE(f.Db().UpdateVoieTrans(channel, "Temporisation = 0, Duree = 0"));
        ASSERT_TRUE(f.Db().UpdateVoieTrans(channel, QByteArray(c.Column) + " = " + QByteArray::number(c.Value)));
        const CompileResult result = ConfigCompile(cmsi).Compile(f.Folder());
        if (c.Expected.isEmpty()) {
            ASSERT_TRUE(result.Ok) << result.Error.toStdString();
            EXPECT_EQ(byteAt(result.Image, c.Offset), c.Value);
        } else {
            EXPECT_FALSE(result.Ok);
            EXPECT_EQ(result.Error.toStdString(), c.Expected.toStdString());
            EXPECT_FALSE(QFile::exists(imagePath(f)));
        }
    }
}

TEST(CompileFailure, ImageThatCannotBeWrittenIsReported)
{
    ModelFixture f;
    TCMSI &cmsi = BuildCleanConfiguration(f);
    const CompileResult result = ConfigCompile(cmsi).Compile(f.Folder() + QStringLiteral("/missing/folder"));
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Error.contains(QStringLiteral("Config.hex"))) << result.Error.toStdString();
}

TEST(CompileImage, ReplacesAnEarlierImageWhole)
{
    ModelFixture f;
    TCMSI &cmsi = BuildCleanConfiguration(f);
    ASSERT_TRUE(writeFile(imagePath(f), QByteArray(5000, 'x')));
    const CompileResult result = ConfigCompile(cmsi).Compile(f.Folder());
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_TRUE(result.Lines.isEmpty()) << result.Lines.join(QLatin1Char('|')).toStdString();
    QFile file(imagePath(f));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), result.Image);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(f.Folder()).entryList({QStringLiteral("Config.hex*")}, QDir::Files),
              QStringList{QStringLiteral("Config.hex")});
}

class RecordingProgress : public CompileView {
public:
    void AddLine(const QString &line) override { Lines.append(line); }
    void SetMemoAlert(bool) override {}
    void SetCompileProgress(int position, int maximum) override
    {
        Positions.push_back(position);
        Maximum = maximum;
    }
    QStringList Lines;
    int Maximum = -1;
    std::vector<int> Positions;
};

// A save stamps today's date as the modification date, and the compile that follows carries it
// into the image's information table: bytes 265 to 267 hold the year - 2000, the month and the
// day, after the creation date at 262 to 264, which the save leaves alone.
TEST(CompileImage, ASaveDatesTheNextImage)
{
    ModelFixture f;
    TCMSI &cmsi = BuildCleanConfiguration(f);
    f.Execute("UPDATE infobase SET Creation = '2001-02-03', Modification = '2001-02-03' WHERE ID = 1;");
    const QDate before = QDate::currentDate();
    ASSERT_TRUE(f.Db().SaveProject(QDir(f.Folder()).filePath(QStringLiteral("site.slv"))));
    const QDate after = QDate::currentDate();
    const QByteArray stamped = f.Rows("SELECT Modification FROM infobase").value(0);
    EXPECT_TRUE(stamped == before.toString(Qt::ISODate).toLatin1() || stamped == after.toString(Qt::ISODate).toLatin1())
        << stamped.constData();

    const CompileResult result = ConfigCompile(cmsi).Build();
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    const auto dateAt = [&result](int offset) {
        return QDate(2000 + byteAt(result.Image, offset), byteAt(result.Image, offset + 1),
                     byteAt(result.Image, offset + 2));
    };
    EXPECT_EQ(dateAt(262), QDate(2001, 2, 3));
    const QDate modified = dateAt(265);
    EXPECT_TRUE(modified == before || modified == after) << modified.toString(Qt::ISODate).toStdString();
}

TEST(CompileImage, ProgressRunsToItsMaximum)
{
    ModelFixture f;
    TCMSI &cmsi = BuildCleanConfiguration(f);
    RecordingProgress progress;
    ASSERT_TRUE(ConfigCompile(cmsi, &progress).Build().Ok);
    ASSERT_FALSE(progress.Positions.empty());
    EXPECT_EQ(progress.Positions.front(), 1);
    EXPECT_EQ(progress.Positions.back(), progress.Maximum);
    EXPECT_TRUE(std::is_sorted(progress.Positions.begin(), progress.Positions.end()));
    EXPECT_TRUE(progress.Lines.isEmpty()); // the compile proper writes nothing in the memo
}

} // namespace
