/*
 * Checks the text report written for a CMSI, by writing it into a temporary directory and
 * comparing the lines read back. The detailed cases store nodes, labels and links in the database,
 * load the configuration again and only then write the report, so the expected text reflects what
 * was stored. The remaining cases cover the padded mode texts, the replacement of an older file,
 * and failures, which must return false, show one message and leave the target as it was.
 */
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "CmsiReport.h"
#include "Cp1252.h"
#include "ModelFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// Padding is compared to the character, so a shift of one column in the report fails a test.
QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString stars(int n)
{
    return QString(n, QLatin1Char('*'));
}

// Hyphens close a channel or one list of a function; asterisks close the whole function.
const QString kHyphens = sp(14) + QString(23, QLatin1Char('-'));
const QString kAsterisks = sp(14) + stars(23);

class ReportTest : public ::testing::Test {
protected:
    ModelFixture F;
    // Bound to the form inside F, so F has to be declared, and thereby constructed, first.
    TForm1 &Form = F.Form();
    TempDir Out;

    // One CMSI with a module of three configured channels, a CatB function driving a UGA, a
    // function on a zone, saved and loaded back so that every label is in place.
    TCMSI &Build()
    {
        TCMSI &cmsi = F.Cmsi(1);
        TRTX4 &module = F.Module(cmsi, 1);
        TVoieTrans &dm = *module.GetChannel(1);
        TVoieTrans &das = *module.GetChannel(2);
        TVoieTrans &cp = *module.GetChannel(3);
        F.Configure(dm, VoieDirection::Entree, VoieKind::DM);
        F.Configure(das, VoieDirection::Sortie, VoieKind::Das, VoieMode::Rupture);
        F.Configure(cp, VoieDirection::Entree, VoieKind::CP);
        // Filtrage = 2 is printed as 30 seconds, while the Duree and Temporisation of the next
        // channel are printed times ten: 3 as 30 and 1 as 10. EntreeNO = 1 gives NO, where channel
        // 3, left alone, gives NF.
        Write(F.Db().UpdateVoieTrans(dm.GetId(), "TypeAdr = 'dm', NbKveb = 3, Filtrage = 2, EntreeNO = 1"));
        Write(F.Db().UpdateVoieTrans(das.GetId(), "Duree = 3, Temporisation = 1"));
        Label(dm, "DM hall");
        Label(das, "Volets");
        Label(cp, "CP");

        TFonction &catB = F.Function(*cmsi.GetRack(1), 1, 2);
        Write(F.Db().UpdateFonction(catB.GetId(), "ComUGA = 1, NumInterdiction = 4, Synthese = 1, Duree = 2"));
        Label(catB, "Cat B");
        TRack &two = F.Rack(cmsi, 2);
        TUGA &uga = F.Uga(two, 1);
        // Printed as 310 seconds of restricted alarm. The 300 seconds expected as this UGA's
        // duration are not written here.
        Write(F.Db().UpdateFonction(uga.GetId(), "Temporisation = 31"));
        Label(uga, "UGA hall");
        TFonction &sirens = F.Function(two, 5, 0);
        Label(sirens, "Sirenes");
        TZone &zone = F.Zone(F.Ecs(1), 3);
        Label(zone, "Accueil");

        // The side tells what the second node is to the first: dm becomes an input of Cat B, and
        // the UGA an output. One link serves both ends, so the UGA's block lists Cat B among its
        // inputs without a second call.
        Write(TAdresse::Link(catB, &dm, kInputSide));
        Write(TAdresse::Link(catB, &uga, kOutputSide));
        Write(TAdresse::Link(uga, &zone, kInputSide));
        Write(TAdresse::Link(sirens, &zone, kInputSide));
        Write(TAdresse::Link(sirens, &das, kOutputSide));
        // This input has no line in the expected Sirenes block, which names only the zone: the
        // report leaves the position control channel out.
        Write(TAdresse::Link(sirens, &cp, kInputSide));
        Write(Form.LoadConfiguration());
        // Fetched anew by its number, because the references taken above belong to the tree as it
        // was before the load.
        return *Form.GetCmsi(1);
    }

    void Write(bool ok)
    {
        // A fatal assertion would only leave this helper and let the test go on with half a
        // configuration. The exception ends the test, and gtest reports it as a failure.
        if (!ok)
            throw std::runtime_error("fixture write refused");
    }
    void Label(TAdresse &node, const QByteArray &label) { Write(F.Db().UpdateAddressLabel(node.GetId(), label)); }

    static QStringList Lines(const QByteArray &file)
    {
        // The last line needs its CR LF too. Splitting then leaves one empty string after the
        // final separator, which removeLast drops; without that ending, a real line would be lost.
        EXPECT_TRUE(file.endsWith("\r\n"));
        QStringList lines = fromCp1252(file).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
};

TEST_F(ReportTest, SmallConfigurationLineForLine)
{
    TCMSI &cmsi = Build();
    const QString path = Out.file(QStringLiteral("rapport.txt"));
    ASSERT_TRUE(cmsi.WriteReport(path));
    const QStringList busHeading = {sp(20) + stars(65), sp(53) + QStringLiteral("Bus n° %1"), sp(20) + stars(65)};
    // Widths add up: the title row has 1 + 19 + 18 + 26 + 1 = 65 characters, like the star rows
    // around it.
    QStringList expected = {
        sp(47) + stars(65),
        sp(47) + QStringLiteral("*") + sp(19) + QStringLiteral("CONFIGURATION CMSI") + sp(26) + QStringLiteral("*"),
        sp(47) + stars(65),
        sp(47) + QStringLiteral("CMSI n° 1 : CMSI-n°1"),
        QString(),
        QString(),
        sp(47) + stars(65),
        sp(73) + QStringLiteral("BUS"),
        sp(47) + stars(65),
        busHeading[0], busHeading[1].arg(1), busHeading[2],
        stars(65),
        sp(27) + QStringLiteral("RTX4 n° 1"),
        stars(65),
        QString(),
        sp(10) + QStringLiteral("Voie n° 1 Entrée"),
        QStringLiteral(" | Nom de la voie = DM hall"),
        QStringLiteral(" | Mode = DM Adressable") + sp(20) + QStringLiteral(" | Type = dm | Nb d'adresse = 3"),
        QStringLiteral(" | Filtrage(sec) = 30"),
        QStringLiteral(" | Mode Entrée = NO"),
        kHyphens,
        QString(),
        sp(10) + QStringLiteral("Voie n° 2 Sortie"),
        QStringLiteral(" | Nom de la voie = Volets"),
        QStringLiteral(" | Mode = DAS") + sp(30) + QStringLiteral(" | Type = collectif | Nb d'adresse = 0"),
        QStringLiteral(" | Durée d'activation(sec) = 30 | Retard à l'activation (sec) =10"),
        QStringLiteral(" | Mode Alimentation = rupture"),
        kHyphens,
        QString(),
        sp(10) + QStringLiteral("Voie n° 3 Entrée"),
        QStringLiteral(" | Nom de la voie = CP"),
        QStringLiteral(" | Mode = Controle Position adressable") + sp(5) +
            QStringLiteral(" | Type = collectif | Nb d'adresse = 0"),
        QStringLiteral(" | Filtrage(sec) = 0"),
        QStringLiteral(" | Mode Entrée = NF"),
        kHyphens,
        sp(10) + QStringLiteral("Voie n° 4 Non Utilisée"),
        kHyphens,
        sp(10) + QStringLiteral("Voie n° 5 Non Utilisée"),
        kHyphens,
        stars(65),
    };
    // Buses 2 to 4 hold no module, so nothing but their headings is expected.
    for (int bus = 2; bus <= 4; ++bus)
        expected += {busHeading[0], busHeading[1].arg(bus), busHeading[2]};
    // An empty list prints no heading but keeps its ruler. Cat B has a DM and no other input,
    // hence two rows of hyphens in succession before its outputs.
    expected += {
        sp(47) + stars(65),
        sp(58) + QStringLiteral("Rack"),
        sp(47) + stars(65),
        sp(20) + stars(65),
        sp(53) + QStringLiteral("Rack n° 1"),
        sp(20) + stars(65),
        QString(),
        sp(10) + QStringLiteral("Fonction n° 1 | Nom de la fonction = Cat B"),
        QStringLiteral(" | Type = Catégorie B | Numero d'interdiction = 4 | Synthèse = Oui"),
        QStringLiteral(" | Durée d'activation(sec) = 20 | Retard à l'activation (sec) =0"),
        QStringLiteral(" | Commande UGA Temporisée |"),
        QStringLiteral("Liste DM"),
        QStringLiteral("BUS 1  RTX4 1  Voie n°1 : DM hall"),
        kHyphens,
        kHyphens,
        QStringLiteral("Scenario Sortie:UGA"),
        QStringLiteral("UGA 2-1 : UGA hall"),
        kAsterisks,
        sp(20) + stars(65),
        sp(53) + QStringLiteral("Rack n° 2"),
        sp(20) + stars(65),
        QString(),
        sp(10) + QStringLiteral("Fonction n° 1 | Nom de la fonction = UGA hall"),
        QStringLiteral(" | Type = UGA | Numero d'interdiction = 0 | Synthèse = Non"),
        QStringLiteral(" | Durée d'activation(sec) = 300 | Temporisation d'alarme restreinte (sec) =310"),
        kHyphens,
        QStringLiteral("Scenario Entrée:Zone"),
        QStringLiteral("ECS 1  Zone n°3 : Accueil"),
        QStringLiteral("Scenario Entrée:Fonction"),
        QStringLiteral("Fonction 1-1 : Cat B"),
        kHyphens,
        kAsterisks,
        QString(),
        sp(10) + QStringLiteral("Fonction n° 5 | Nom de la fonction = Sirenes"),
        QStringLiteral(" | Type = Commande avec contrôle de position | Numero d'interdiction = 0 | Synthèse = Non"),
        QStringLiteral(" | Durée d'activation(sec) = 0 | Retard à l'activation (sec) =0"),
        kHyphens,
        QStringLiteral("Scenario Entrée:Zone"),
        QStringLiteral("ECS 1  Zone n°3 : Accueil"),
        kHyphens,
        QStringLiteral("Scenario Sortie:Voie"),
        QStringLiteral("BUS 1  RTX4 1  Voie n°2 : Volets"),
        kAsterisks,
    };
    const QStringList actual = Lines(readFile(path));
    // Fatal, because the loop below indexes both lists and would run past the end of a shorter
    // report. The whole text is printed on a mismatch.
    ASSERT_EQ(actual.size(), expected.size()) << actual.join(u'\n').toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
    EXPECT_TRUE(F.Window.Messages.isEmpty());
}

// A report function holds the output channel it reports to among its inputs; the report lists it
// with what the function drives.
TEST_F(ReportTest, AReportFunctionListsTheChannelItReportsToAsAnOutput)
{
    TCMSI &cmsi = F.Cmsi(1);
    TRTX4 &module = F.Module(cmsi, 1);
    TVoieTrans &cp = *module.GetChannel(1);
    TVoieTrans &relais = *module.GetChannel(2);
    F.Configure(cp, VoieDirection::Entree, VoieKind::CP);
    F.Configure(relais, VoieDirection::Sortie, VoieKind::Relais, VoieMode::Rupture);
    Label(relais, "Report");
    TFonction &report = F.Function(*cmsi.GetRack(1), 1, FonctionKind::RepInf);
    Label(report, "Report porte");
    Write(TAdresse::Link(report, &cp, kInputSide));
    // The link starts from the channel, with the function on its output side; this is what places
    // the channel among the function's inputs.
    Write(TAdresse::Link(relais, &report, kOutputSide));
    Write(Form.LoadConfiguration());

    const QString path = Out.file(QStringLiteral("rapport.txt"));
    ASSERT_TRUE(Form.GetCmsi(1)->WriteReport(path));
    const QStringList lines = Lines(readFile(path));
    const qsizetype block = lines.indexOf(sp(10) + QStringLiteral("Fonction n° 1 | Nom de la fonction = Report porte"));
    // indexOf gives -1 when the function is absent, and the offsets below would then point at
    // unrelated lines.
    ASSERT_GE(block, 0);
    const QStringList expected = {
        kHyphens,
        kHyphens,
        QStringLiteral("Scenario Sortie:Voie"),
        QStringLiteral("BUS 1  RTX4 1  Voie n°2 : Report"),
        kAsterisks,
    };
    // The name, type and duration lines fill block to block + 2, so the first ruler is at block +
    // 3. Two rulers in a row show that no input list was printed, neither for the CP channel nor
    // for the relay.
    EXPECT_EQ(lines.mid(block + 3, expected.size()), expected);
}

TEST_F(ReportTest, ModeTextsKeepTheirWidth)
{
    // The report puts the next column straight after this text, so its padding is part of the
    // layout: "DAS" and 30 spaces make 33 characters. Mode 11 is one shorter, and modes 29 and 30
    // contain a tab.
    EXPECT_EQ(CmsiReport::ModeText(1).size(), 33);
    EXPECT_EQ(CmsiReport::ModeText(11).size(), 32);
    EXPECT_EQ(CmsiReport::ModeText(12), QStringLiteral("Entrée non Surveillée Collective"));
    EXPECT_EQ(CmsiReport::ModeText(29), QStringLiteral("Actif sur anomalie PA \t") + sp(8));
    EXPECT_EQ(CmsiReport::ModeText(30), QStringLiteral("Actif sur anomalie PS\t") + sp(8));
    // Ids without a text give an empty string, 13 among them although it lies between ids that
    // have one.
    for (int id : {0, 13, 31, -1})
        EXPECT_TRUE(CmsiReport::ModeText(id).isEmpty()) << id;
}

TEST_F(ReportTest, AReportReplacesAnOlderFile)
{
    TCMSI &cmsi = F.Cmsi(1);
    const QString path = Out.file(QStringLiteral("rapport.txt"));
    // Far longer than the new report, so a write that did not truncate would leave x characters at
    // the end and fail the checks on the last lines.
    ASSERT_TRUE(writeFile(path, QByteArray(100000, 'x')));
    ASSERT_TRUE(cmsi.WriteReport(path));
    const QStringList lines = Lines(readFile(path));
    EXPECT_EQ(lines.first(), sp(47) + stars(65));
    // Without rack 0 the rack banner is followed by rack 1, which is empty.
    EXPECT_EQ(lines.last(), sp(20) + stars(65));
    EXPECT_EQ(lines[lines.size() - 2], sp(53) + QStringLiteral("Rack n° 1"));
}

TEST_F(ReportTest, AnUnwritableTargetIsReportedAndLeavesNoFile)
{
    TCMSI &cmsi = F.Cmsi(1);
    // The directory "missing" is not created, so the target cannot be opened.
    const QString path = Out.file(QStringLiteral("missing/rapport.txt"));
    EXPECT_FALSE(cmsi.WriteReport(path));
    EXPECT_EQ(F.Window.Messages.size(), 1);
    EXPECT_FALSE(QFile::exists(path));
    // Comes after the message count, which therefore says nothing about an empty path.
    EXPECT_FALSE(cmsi.WriteReport(QString()));
}

TEST_F(ReportTest, ADatabaseErrorLeavesTheOldReportWhole)
{
    TCMSI &cmsi = F.Cmsi(1);
    F.Function(*cmsi.GetRack(1), 1);
    const QString path = Out.file(QStringLiteral("rapport.txt"));
    ASSERT_TRUE(writeFile(path, "older report\r\n"));
    // The procedures go before the table, as Firebird refuses to drop a table that stored
    // procedures still refer to.
    F.Execute("DROP PROCEDURE DUMPFCT");
    F.Execute("DROP PROCEDURE INSERT_FONCTION");
    F.Execute("DROP TABLE fonction");
    // Cleared so that the count below covers the report alone.
    F.Window.Messages.clear();
    EXPECT_FALSE(cmsi.WriteReport(path));
    EXPECT_EQ(F.Window.Messages.size(), 1);
    // Byte for byte the old content: the target may not be emptied before the database has been
    // read successfully.
    EXPECT_EQ(readFile(path), QByteArray("older report\r\n"));
}

} // namespace
