// Project files: check line, all-or-nothing loads, atomic saves, awkward labels.
#include "Cp1252.h"
#include "DatabaseFixture.h"
#include "ProjectText.h"
#include "ProjectWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

class RecordingWindow : public ProjectWindow {
public:
    void SetCaption(const QString &caption) override { Caption = caption; }
    void SetBusyCursor(bool busy) override { Busy = busy; }
    void SetSaved(bool saved) override { Saved = saved; }
    QString Caption;
    bool Busy = false;
    bool Saved = false;
};

// The statement lines of the built default configuration, without its check line.
QByteArrayList defaultLines()
{
    QByteArray content = readFile(BuildBinFolder() + QStringLiteral("000.sql"));
    content.replace("\r\n", "\n");
    QByteArrayList lines;
    for (const QByteArray &line : content.split('\n')) {
        if (!line.isEmpty() && !line.startsWith('|'))
            lines.append(line);
    }
    return lines;
}

const QByteArray kMarkerRow = "INSERT INTO matricage (AdresseMaitre, AdresseEsclave) VALUES (11, 22);";

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        F.Db().SetWindow(&Window);
        ASSERT_TRUE(F.Db().Connected());
        ASSERT_TRUE(F.Db().LoadProject(F.DefaultScript(), false, "1.01"));
        Lines = defaultLines();
        ASSERT_FALSE(Lines.isEmpty());
        F.Messages.Shown.clear();
    }

    bool load(const QByteArray &content, bool asDefault = false)
    {
        const QString path = asDefault ? F.DefaultScript() : F.File(QStringLiteral("projet.slv"));
        EXPECT_TRUE(writeFile(path, content));
        return F.Db().LoadProject(path, false, "1.01");
    }

    bool markerRowLoaded() { return F.Rows("SELECT * FROM matricage") == QByteArrayList{"11|22"}; }

    // A configuration beside the default one: a CMSI with a rack and a function, an ECS with a zone,
    // and a link.
    void buildConfiguration(const QByteArray &zoneLabel = "Zone-n\xB0" "1")
    {
        const int cmsi = F.Db().InsertCmsi(1);
        const int rack = F.Db().InsertRack(1, cmsi);
        const int fonction = F.Db().InsertFonction(1, rack, 1, false);
        const int ecs = F.Db().InsertEcs(2);
        const int zone = F.Db().InsertZone(1, ecs);
        ASSERT_TRUE(F.Db().UpdateAddressLabel(zone, zoneLabel));
        ASSERT_TRUE(F.Db().AddLink(zone, fonction));
    }

    DatabaseFixture F;
    RecordingWindow Window;
    QByteArrayList Lines;
};

TEST_F(ProjectFile, CheckLineAcceptance)
{
    QByteArrayList lines = Lines;
    lines.append(kMarkerRow);
    const QByteArray sealed = SealProjectLines(lines);
    const QByteArray trailer = FormatCrcTrailer(ProjectLinesCrc(lines));
    QByteArray statements;
    for (const QByteArray &line : lines)
        statements += line + "\r\n";
    QByteArray leadingZero = trailer;
    leadingZero.replace("crc=", "crc=0");
    QByteArray wrongCrc = FormatCrcTrailer(ProjectLinesCrc(lines) ^ 1);
    QByteArray lfOnly = sealed;
    lfOnly.replace("\r\n", "\n");
    QByteArray barAfterSemicolon = statements;
    barAfterSemicolon.chop(2);
    barAfterSemicolon += trailer + "\r\n";

    struct Case {
        const char *what;
        QByteArray content;
        bool asDefault;
        bool accepted;
    };
    const Case cases[] = {
        {"CR LF as saved", sealed, false, true},
        {"LF only", lfOnly, false, true},
        {"closing bar missing at the end of the file", statements + trailer.chopped(1), false, true},
        {"text after the closing bar", statements + trailer + "\r\nnotes\r\n", false, true},
        {"number with a leading zero", statements + leadingZero + "\r\n", false, false},
        {"wrong check value", statements + wrongCrc + "\r\n", false, false},
        {"no check line", statements, false, false},
        {"fixed marker in a project file", statements + "|KALDOREN|\r\n", false, false},
        {"fixed marker in the default configuration", statements + "|KALDOREN|\r\n", true, true},
        {"bar right after a semicolon is lost", barAfterSemicolon, false, false},
        {"check line alone", trailer + "\r\n", false, false},
    };
    const QByteArray builtDefault = readFile(BuildBinFolder() + QStringLiteral("000.sql"));
    for (const Case &c : cases) {
        ASSERT_TRUE(writeFile(F.DefaultScript(), builtDefault));
        ASSERT_TRUE(F.Db().LoadProject(F.DefaultScript(), false, "1.01"));
        EXPECT_EQ(load(c.content, c.asDefault), c.accepted) << c.what;
        EXPECT_EQ(markerRowLoaded(), c.accepted) << c.what;
        EXPECT_FALSE(F.Rows("SELECT * FROM infobase").isEmpty()) << c.what; // never left empty
    }
}

TEST_F(ProjectFile, SaveThenLoadGivesTheSameRowsWithAwkwardLabels)
{
    const QByteArray awkward = "l'\xE9tage \"B\"; sortie | \xB0 \x80";
    buildConfiguration(awkward);
    ASSERT_TRUE(F.Db().SetNewConfigInfo("J. \"Jo\" O'Neil;", "H\xF4pital | aile \x80"));
    const QByteArrayList before = F.AllRows();

    const QString path = F.File(QStringLiteral("awkward.slv"));
    Window.Saved = false;
    ASSERT_TRUE(F.Db().SaveProject(path));
    EXPECT_TRUE(Window.Saved);
    const QByteArray saved = readFile(path);
    EXPECT_FALSE(saved.contains('"'));
    EXPECT_TRUE(saved.endsWith("|\r\n"));
    EXPECT_EQ(saved.count('\n'), saved.count("\r\n"));

    ASSERT_TRUE(F.Db().LoadProject(F.DefaultScript(), false, "1.01"));
    ASSERT_NE(F.AllRows(), before);
    ASSERT_TRUE(F.Db().LoadProject(path, false, "1.01")) << F.Messages.Shown.join('\n').toStdString();
    EXPECT_EQ(F.AllRows(), before);
    EXPECT_EQ(Window.Caption, QStringLiteral("Solvane-PC : ") + path);
    EXPECT_FALSE(Window.Busy);
    EXPECT_TRUE(F.Messages.Shown.isEmpty());

    // New identifiers come after the loaded ones.
    const int maxId = F.Db().GetMaxAddressId();
    EXPECT_GT(F.Db().InsertEcs(9), maxId);
}

TEST_F(ProjectFile, RefusedFilesLeaveTheContentBeforeThemIntact)
{
    buildConfiguration();
    const QByteArrayList before = F.AllRows();
    // Without a default configuration to fall back on, a refused file must change nothing at all.
    ASSERT_TRUE(QFile::remove(F.DefaultScript()));

    QByteArrayList failingThird = Lines;
    failingThird.insert(2, "INSERT INTO adresse (IDAdresse, IdType) VALUES ('not a number', 2);");
    QByteArrayList dropTable = Lines;
    dropTable.append("DROP TABLE adresse;");
    QByteArrayList update = Lines;
    update.append("UPDATE adresse SET Libelle = 'x';");
    QByteArrayList procedure = Lines;
    procedure.append("EXECUTE PROCEDURE INSERT_CMSI('x', 1);");
    QByteArrayList otherVersion = Lines;
    for (QByteArray &line : otherVersion)
        line.replace("'1.01'", "'9.99'");
    ASSERT_NE(otherVersion, Lines);
    QByteArray wrongCheck = SealProjectLines(Lines);
    wrongCheck.replace("|crc=", "|crc=1");

    struct Case {
        const char *what;
        QByteArray content;
    };
    const Case cases[] = {
        {"third statement fails", SealProjectLines(failingThird)},
        {"wrong check line", wrongCheck},
        {"DROP TABLE", SealProjectLines(dropTable)},
        {"UPDATE", SealProjectLines(update)},
        {"EXECUTE PROCEDURE", SealProjectLines(procedure)},
        {"another version", SealProjectLines(otherVersion)},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(load(c.content)) << c.what;
        EXPECT_EQ(F.AllRows(), before) << c.what;
    }
}

TEST_F(ProjectFile, RefusedFileGivesWayToTheWholeDefaultConfiguration)
{
    const QByteArrayList defaults = F.AllRows();
    buildConfiguration();
    QByteArrayList failing = Lines;
    failing.append(kMarkerRow);
    failing.append("INSERT INTO nowhere VALUES (1);");
    EXPECT_FALSE(load(SealProjectLines(failing)));
    EXPECT_EQ(F.Messages.Shown.size(), 1); // the engine's message for the failed statement
    EXPECT_EQ(F.AllRows(), defaults);
    EXPECT_EQ(Window.Caption, QStringLiteral("Solvane-PC"));
}

TEST_F(ProjectFile, UnreadableFileLoadsTheDefaultConfiguration)
{
    const QByteArrayList defaults = F.AllRows();
    buildConfiguration();
    EXPECT_FALSE(F.Db().LoadProject(F.File(QStringLiteral("absent.slv")), false, "1.01"));
    EXPECT_EQ(F.AllRows(), defaults);
}

TEST_F(ProjectFile, MissingDefaultConfigurationIsTriedOnce)
{
    ASSERT_TRUE(QFile::remove(F.DefaultScript()));
    EXPECT_FALSE(F.Db().LoadProject(F.DefaultScript(), false, "1.01"));
    EXPECT_FALSE(load("garbage without statements"));
}

TEST_F(ProjectFile, LoadWithBackupKeepsTheReplacedContent)
{
    buildConfiguration();
    const QByteArrayList before = F.AllRows();
    const QString backup = F.File(QStringLiteral("oldconfig.bak"));
    ASSERT_TRUE(writeFile(backup, "previous backup"));
    ASSERT_TRUE(F.Db().LoadProject(F.DefaultScript(), true, "1.01"));
    EXPECT_EQ(readFile(backup + QStringLiteral(".sav")), QByteArray("previous backup"));
    ASSERT_TRUE(F.Db().LoadProject(backup, false, "1.01"));
    EXPECT_EQ(F.AllRows().mid(2), before.mid(2)); // all but the header, whose save date moved
}

TEST_F(ProjectFile, LoadWhoseBackupCannotBeWrittenChangesNothing)
{
    buildConfiguration();
    const QString project = F.File(QStringLiteral("site.slv"));
    ASSERT_TRUE(F.Db().SaveProject(project));
    ASSERT_TRUE(F.Db().LoadProject(F.DefaultScript(), false, "1.01"));
    buildConfiguration("unsaved work");
    const QByteArrayList before = F.AllRows();
    F.Messages.Shown.clear();

    // A folder where the backup file should go: the backup cannot be written.
    ASSERT_TRUE(QDir(F.Folder()).mkdir(QStringLiteral("oldconfig.bak")));
    EXPECT_FALSE(F.Db().LoadProject(project, true, "1.01"));
    EXPECT_EQ(F.Messages.Shown.size(), 1);
    EXPECT_EQ(F.AllRows().mid(2), before.mid(2)); // all but the header, whose save date may move
}

TEST_F(ProjectFile, SaveKeepsTheFirstBackupOnly)
{
    const QString path = F.File(QStringLiteral("site.slv"));
    ASSERT_TRUE(writeFile(path, "version 0"));
    ASSERT_TRUE(F.Db().SaveProject(path));
    const QByteArray first = readFile(path);
    buildConfiguration();
    ASSERT_TRUE(F.Db().SaveProject(path));
    EXPECT_EQ(readFile(path + QStringLiteral(".sav")), QByteArray("version 0"));
    EXPECT_NE(readFile(path), first);
}

TEST_F(ProjectFile, FailedSaveIsReportedAndLeavesTheOldFile)
{
    const QString unreachable = F.File(QStringLiteral("no-such-folder/site.slv"));
    Window.Saved = false;
    EXPECT_FALSE(F.Db().SaveProject(unreachable));
    EXPECT_EQ(F.Messages.Shown.size(), 1);
    EXPECT_FALSE(QFile::exists(unreachable));

    // A database error in the middle of the dump: the previous file stays whole.
    const QString path = F.File(QStringLiteral("site.slv"));
    ASSERT_TRUE(writeFile(path, "the previous project"));
    ASSERT_TRUE(F.Db().ExecuteSql("DROP PROCEDURE DUMPZONE;"));
    EXPECT_FALSE(F.Db().SaveProject(path));
    EXPECT_EQ(readFile(path), QByteArray("the previous project"));
    EXPECT_FALSE(Window.Saved);
    EXPECT_EQ(F.Messages.Shown.size(), 2);
}

} // namespace
