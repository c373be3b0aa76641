// Project files: check line, the data-only rule, all-or-nothing loads and how they end, saves that
// change nothing until they succeed, files that run out of room, awkward and widest values.
#include "Cp1252.h"
#include "Crc16.h"
#include "DatabaseFixture.h"
#include "FileSizeLimit.h"
#include "ProjectReader.h"
#include "ProjectText.h"
#include "ProjectWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <clocale>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Found by the test framework beside the enum, to print an outcome by name.
static void PrintTo(LoadOutcome outcome, std::ostream *os)
{
    switch (outcome) {
    case LoadOutcome::Loaded:
        *os << "Loaded";
        break;
    case LoadOutcome::KeptPrevious:
        *os << "KeptPrevious";
        break;
    case LoadOutcome::ReplacedByDefault:
        *os << "ReplacedByDefault";
        break;
    case LoadOutcome::NotWritten:
        *os << "NotWritten";
        break;
    }
}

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

// The lines as a file whose check line is right by the loader's own reading, whatever the lines
// hold: a file refused with it is refused for its statements, not for its check value.
QByteArray sealAsRead(const QByteArrayList &lines)
{
    QByteArray content;
    for (const QByteArray &line : lines)
        content += line + "\r\n";
    ProjectReader reader(content);
    QByteArray statement;
    int crc = 0;
    while (reader.Next(statement))
        crc = Crc16Text(fromCp1252(statement), crc);
    return content + FormatCrcTrailer(crc) + "\r\n";
}


class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        F.Db().SetWindow(&Window);
        ASSERT_TRUE(F.Db().Connected());
        ASSERT_EQ(F.Db().LoadProject(F.DefaultScript(), false, "1.01"), LoadOutcome::Loaded);
        Lines = defaultLines();
        ASSERT_FALSE(Lines.isEmpty());
        F.Messages.Shown.clear();
    }

    LoadOutcome load(const QByteArray &content, bool asDefault = false)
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
        const int cmsi = F.Db().InsertCmsi(1, "DCAD", "ADAB");
        const int rack = F.Db().InsertRack(1, cmsi);
        const int fonction = F.Db().InsertFonction(1, rack, 1, false);
        const int ecs = F.Db().InsertEcs(2);
        const int zone = F.Db().InsertZone(1, ecs);
        ASSERT_TRUE(F.Db().UpdateAddressLabel(zone, zoneLabel));
        ASSERT_TRUE(F.Db().AddLink(zone, fonction));
    }

    // Puts the header's modification date back in time, so that a save that stamps it shows.
    void ageModificationDate()
    {
        ASSERT_TRUE(F.Db().ExecuteSql("UPDATE infobase SET Modification = '2001-02-03' WHERE ID = 1;"));
    }
    QByteArrayList modificationDate() { return F.Rows("SELECT Modification FROM infobase"); }

    // Enough rows that their project file is larger than the database file: the database grows
    // little for them (long runs of one byte pack small) while each line carries 384 hex digits.
    void growPastTheDatabaseFile()
    {
        ASSERT_TRUE(F.Db().ExecuteSql("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 6000) DO BEGIN "
                                      "INSERT INTO cmsi (IdCMSI, ImageLogo) VALUES (100000 + :i, "
                                      "RPAD('', 192, ';')); i = i + 1; END END"));
    }
    qint64 databaseSize() const { return QFileInfo(F.File(QLatin1String(kDatabaseFileName))).size(); }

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
        {"check line of no statement, as a save of nothing writes it", "|crc=0-0|\r\n", false, false},
    };
    const QByteArray builtDefault = readFile(BuildBinFolder() + QStringLiteral("000.sql"));
    for (const Case &c : cases) {
        ASSERT_TRUE(writeFile(F.DefaultScript(), builtDefault));
        ASSERT_EQ(F.Db().LoadProject(F.DefaultScript(), false, "1.01"), LoadOutcome::Loaded);
        EXPECT_EQ(load(c.content, c.asDefault), c.accepted ? LoadOutcome::Loaded : LoadOutcome::ReplacedByDefault)
            << c.what;
        EXPECT_EQ(markerRowLoaded(), c.accepted) << c.what;
        EXPECT_FALSE(F.Rows("SELECT * FROM infobase").isEmpty()) << c.what; // never left empty
    }
}

TEST_F(ProjectFile, SaveThenLoadGivesTheSameRowsWithAwkwardLabels)
{
    const QByteArray awkward = "l'\xE9tage \"B\"; sortie | \xB0 \x80";
    ASSERT_NO_FATAL_FAILURE(buildConfiguration(awkward));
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

    ASSERT_EQ(F.Db().LoadProject(F.DefaultScript(), false, "1.01"), LoadOutcome::Loaded);
    ASSERT_NE(F.AllRows(), before);
    ASSERT_EQ(F.Db().LoadProject(path, false, "1.01"), LoadOutcome::Loaded) << F.Messages.Shown.join('\n').toStdString();
    EXPECT_EQ(F.AllRows(), before);
    EXPECT_EQ(Window.Caption, QStringLiteral("Solvane-PC : ") + path);
    EXPECT_FALSE(Window.Busy);
    EXPECT_TRUE(F.Messages.Shown.isEmpty());

    // New identifiers come after the loaded ones.
    const int maxId = F.Db().GetMaxAddressId();
    EXPECT_GT(F.Db().InsertEcs(9), maxId);
}

// Every text column full of bytes that force the hex form, every integer at its widest: the
// widest row each table can hold must save, and the saved file must load back to the same rows.
TEST_F(ProjectFile, WidestRowsOfEveryTableSaveAndLoadBack)
{
    const QByteArrayList columns = F.Rows(
        "SELECT TRIM(r.RDB$RELATION_NAME), TRIM(r.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$FIELD_LENGTH "
        "FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
        "WHERE r.RDB$SYSTEM_FLAG = 0 AND r.RDB$VIEW_CONTEXT IS NULL "
        "ORDER BY r.RDB$RELATION_NAME, r.RDB$FIELD_POSITION");
    ASSERT_FALSE(columns.isEmpty());
    QMap<QByteArray, QPair<QByteArrayList, QByteArrayList>> rows; // table -> names, values
    int texts = 0;
    for (const QByteArray &column : columns) {
        const QByteArrayList parts = column.split('|');
        ASSERT_EQ(parts.size(), 4);
        const QByteArray &table = parts[0];
        const QByteArray &name = parts[1];
        const int type = parts[2].toInt();
        QByteArray value;
        if (type == 37 || type == 14) { // VARCHAR, CHAR
            value = "'" + QByteArray(parts[3].toInt(), ';') + "'";
            ++texts;
        } else if (type == 12) { // DATE
            value = "'9999-12-31'";
        } else if (table == "INFOBASE" && name == "ID") {
            value = "1"; // the header is the row whose ID is 1
        } else {
            value = "-2147483648";
        }
        rows[table].first.append(name);
        rows[table].second.append(value);
    }
    EXPECT_GE(texts, 15); // every text column of the schema, the logo's 192 bytes among them
    ASSERT_TRUE(rows.contains("CMSI"));

    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        ASSERT_TRUE(F.Db().ExecuteSql("DELETE FROM " + it.key() + ";"));
        ASSERT_TRUE(F.Db().ExecuteSql("INSERT INTO " + it.key() + " (" + it.value().first.join(',') + ") VALUES (" +
                                      it.value().second.join(',') + ");"))
            << it.key().constData();
    }
    const QByteArrayList widest = F.AllRows();
    const QByteArray version(10, ';');

    const QString path = F.File(QStringLiteral("widest.slv"));
    ASSERT_TRUE(F.Db().SaveProject(path)) << F.Messages.Shown.join('\n').toStdString();
    ASSERT_EQ(F.Db().LoadProject(F.DefaultScript(), false, "1.01"), LoadOutcome::Loaded);
    ASSERT_EQ(F.Db().LoadProject(path, false, version), LoadOutcome::Loaded)
        << F.Messages.Shown.join('\n').toStdString();
    // The save stamps today's date as the modification date; everything else is as it was.
    QByteArrayList loaded = F.AllRows();
    ASSERT_EQ(loaded.size(), widest.size());
    EXPECT_EQ(loaded.mid(2), widest.mid(2));
    EXPECT_TRUE(F.Messages.Shown.isEmpty()) << F.Messages.Shown.join('\n').toStdString();

    // And again: what this load accepted saves once more.
    EXPECT_TRUE(F.Db().SaveProject(path)) << F.Messages.Shown.join('\n').toStdString();
}

TEST_F(ProjectFile, HostileStatementsReachNothingOfTheDatabase)
{
    const QByteArray evilRow = "INSERT INTO adresse (IDAdresse,IdType,Parent,Adresse,Libelle) VALUES (990,3,0,7,'evil')";
    struct Case {
        const char *what;
        QByteArray line;
    };
    const Case cases[] = {
        {"the rows of a procedure", "INSERT INTO matricage SELECT IDADRESSE,0 FROM INSERT_CMSI('evil',3);"},
        {"a procedure in a sub-select",
         "INSERT INTO matricage (AdresseMaitre, AdresseEsclave) VALUES ((SELECT IDADRESSE FROM INSERT_CMSI('evil',3)), 0);"},
        {"a function call in VALUES",
         "INSERT INTO adresse (IDAdresse,IdType,Parent,Adresse,Libelle) VALUES (GEN_ID(GEN_ADRESSE_ID,500),3,0,7,'evil');"},
        {"a procedure name as the table", "INSERT INTO INSERT_CMSI VALUES ('evil', 3);"},
        {"a comment hiding a second statement", evilRow + " /* ; DELETE FROM typeadresse; */;"},
        {"a line comment", evilRow + " -- the rest;"},
        {"a NUL byte before the end", evilRow + '\0' + " and what the check value covers too;"},
        {"a second statement", "EXECUTE PROCEDURE INSERT_CMSI('evil', 3);"},
    };

    // With the default configuration to fall back on, and without.
    const QByteArrayList defaults = F.AllRows();
    for (const bool withDefault : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            const QByteArray builtDefault = readFile(BuildBinFolder() + QStringLiteral("000.sql"));
            ASSERT_TRUE(writeFile(F.DefaultScript(), builtDefault));
            ASSERT_EQ(F.Db().LoadProject(F.DefaultScript(), false, "1.01"), LoadOutcome::Loaded);
            ASSERT_NO_FATAL_FAILURE(buildConfiguration());
            const QByteArrayList before = F.AllRows();
            if (!withDefault) {
                ASSERT_TRUE(QFile::remove(F.DefaultScript()));
            }
            F.Messages.Shown.clear();

            QByteArrayList lines = Lines;
            lines.append(kMarkerRow);
            lines.append(c.line);
            EXPECT_EQ(load(sealAsRead(lines)), withDefault ? LoadOutcome::ReplacedByDefault : LoadOutcome::KeptPrevious);
            EXPECT_EQ(F.AllRows(), withDefault ? defaults : before);
            EXPECT_TRUE(F.Rows("SELECT IDAdresse FROM adresse WHERE Libelle = 'evil'").isEmpty());
            ASSERT_EQ(F.Messages.Shown.size(), 1);
            EXPECT_TRUE(F.Messages.Shown.first().startsWith(
                QStringLiteral("Fichier refusé : seules des insertions de données sont admises.")));
        }
    }
}

// A value its column cannot hold is refused before the database is touched, with the table, the
// column and the value in French: the engine itself refuses each of them, halfway through a load
// and in English.
TEST_F(ProjectFile, ValueItsColumnCannotHoldIsRefusedBeforeTheDatabaseIsTouched)
{
    ASSERT_NO_FATAL_FAILURE(buildConfiguration());
    ASSERT_TRUE(QFile::remove(F.DefaultScript())); // nothing to fall back on: the content must stay
    const QByteArrayList before = F.AllRows();
    const QByteArray header = "INSERT INTO infobase (Version,Numero,VersionConfig,NomConfig,NomInstallateur,Creation,"
                              "Modification,ID) VALUES ('1.01',1,'0','','',";
    const auto gathered = [](const QByteArray &value) {
        return "INSERT INTO matricage (AdresseMaitre, AdresseEsclave) VALUES (" + value + ", 24);";
    };
    const QString gatheredWhy = QStringLiteral(
        "la colonne ADRESSEMAITRE de la table MATRICAGE tient un nombre entier de -2147483648 à 2147483647 ; la base "
        "de données lit d'abord les chiffres de la valeur %1 sans le point ni l'exposant, soit %2, et n'en lit pas "
        "plus de 2147483647 : écrivez ce nombre sans décimales ni exposant.");
    struct Case {
        const char *what;
        QByteArray row;
        QString why;
    };
    const Case cases[] = {
        {"a label of 41 characters",
         "INSERT INTO adresse (IDAdresse,IdType,Parent,Adresse,Libelle) VALUES (900,3,0,7,'" + QByteArray(41, 'L') +
             "');",
         QStringLiteral("la colonne LIBELLE de la table ADRESSE tient au plus 40 caractères ; la valeur '%1' en a 41.")
             .arg(QString(41, QLatin1Char('L')))},
        {"an integer of 23 digits",
         "INSERT INTO adresse (IDAdresse,IdType,Parent,Adresse,Libelle) VALUES (900,12345678901234567890123,0,7,'x');",
         QStringLiteral("la colonne IDTYPE de la table ADRESSE tient un nombre entier de -2147483648 à 2147483647 ; "
                        "la valeur 12345678901234567890123 en sort.")},
        {"a malformed date", header + "'2026-13-45','2026-12-17',2);",
         QStringLiteral("la colonne CREATION de la table INFOBASE tient une date (AAAA-MM-JJ) ; la valeur "
                        "'2026-13-45' n'en est pas une.")},
        {"a NULL where none is allowed", header + "NULL,'2026-12-17',2);",
         QStringLiteral("la colonne CREATION de la table INFOBASE ne peut pas rester vide ; la ligne lui donne NULL.")},
        {"a key given twice", "INSERT INTO typeadresse (IdType,Libelle) VALUES (2,'CMSI');",
         QStringLiteral("la table TYPEADRESSE reçoit deux lignes de même clé : IDTYPE = 2.")},
        {"text in a number column", "INSERT INTO adresse (IDAdresse, IdType) VALUES (900, 'not a number');",
         QStringLiteral("la colonne IDTYPE de la table ADRESSE tient un nombre entier ; la valeur 'not a number' "
                        "n'en est pas un.")},
        // Dates in another order than the year's first, and numbers whose digits the engine gathers
        // before their point: the engine refused these halfway through the load.
        {"a day that is no day, read day first", header + "'32.12.2026','2026-12-17',2);",
         QStringLiteral("la colonne CREATION de la table INFOBASE tient une date (AAAA-MM-JJ) ; la valeur "
                        "'32.12.2026' n'en est pas une : la base de données la lit jour, mois, année.")},
        {"a month that is no month, read month first", header + "'13/13/2026','2026-12-17',2);",
         QStringLiteral("la colonne CREATION de la table INFOBASE tient une date (AAAA-MM-JJ) ; la valeur "
                        "'13/13/2026' n'en est pas une : la base de données la lit mois, jour, année.")},
        {"a word that names no month", header + "'Foo-12-2026','2026-12-17',2);",
         QStringLiteral("la colonne CREATION de la table INFOBASE tient une date (AAAA-MM-JJ) ; la valeur "
                        "'Foo-12-2026' n'en est pas une.")},
        {"decimals whose digits pass the integer", gathered("'2147483647.4'"),
         gatheredWhy.arg("'2147483647.4'", "21474836474")},
        {"a zero decimal whose digits pass the integer", gathered("'2147483646.0'"),
         gatheredWhy.arg("'2147483646.0'", "21474836460")},
        {"a small number with many decimals", gathered("'100000.00000'"), gatheredWhy.arg("'100000.00000'", "10000000000")},
        {"a small number with a negative exponent", gathered("'5000000000e-9'"),
         gatheredWhy.arg("'5000000000e-9'", "5000000000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Lines.contains("INSERT INTO typeadresse (IdType,Libelle) VALUES (2,'CMSI');"));
        QByteArrayList lines = Lines;
        lines.append(c.row);
        F.Messages.Shown.clear();
        EXPECT_EQ(load(sealAsRead(lines)), LoadOutcome::KeptPrevious);
        EXPECT_EQ(F.AllRows(), before);
        EXPECT_EQ(F.Messages.Shown, QStringList{QStringLiteral("Fichier refusé : ") + c.why});

        // The fault is one: the engine refuses the row too.
        EXPECT_FALSE(F.Db().ExecuteSql(c.row));
        EXPECT_EQ(F.AllRows(), before);
    }
}

// Values the engine reads in a spelling other than the save's are no fault: the file loads.
TEST_F(ProjectFile, ValuesInAnotherSpellingTheEngineReadsLoad)
{
    QByteArrayList lines = Lines;
    ASSERT_TRUE(lines.first().startsWith("INSERT INTO infobase"));
    lines.first().replace("'2026-12-17'", "'17.12.2026'");
    ASSERT_NE(lines.first(), Lines.first());
    lines.append("INSERT INTO matricage (AdresseMaitre, AdresseEsclave) VALUES (' 11 ', '0x16');");
    lines.append("INSERT INTO matricage (AdresseMaitre, AdresseEsclave) VALUES (30.5, '-1.2e1');");
    // Decimals and exponents whose digits the engine gathers within the integer.
    lines.append("INSERT INTO matricage (AdresseMaitre, AdresseEsclave) VALUES ('214748364.0', '1e9');");
    lines.append("INSERT INTO matricage (AdresseMaitre, AdresseEsclave) VALUES ('1.5', 2);");
    ASSERT_EQ(load(SealProjectLines(lines)), LoadOutcome::Loaded) << F.Messages.Shown.join('\n').toStdString();
    EXPECT_EQ(F.Rows("SELECT * FROM matricage ORDER BY AdresseMaitre"),
              (QByteArrayList{"2|2", "11|22", "31|-12", "214748364|1000000000"}));
    EXPECT_EQ(F.Rows("SELECT Creation FROM infobase"), QByteArrayList{"2026-12-17"});
    EXPECT_TRUE(F.Messages.Shown.isEmpty()) << F.Messages.Shown.join('\n').toStdString();
}

// A table of the database's own whose name only quotes reach (lower case, a blank, quotes) is
// emptied by a load like any other: the load of the default configuration and of a project.
TEST_F(ProjectFile, TableWhoseNameNeedsQuotesIsEmptiedByTheLoad)
{
    const QByteArray notes = "\"mes \"\"notes\"\"\"";
    ASSERT_TRUE(F.Db().ExecuteSql("CREATE TABLE " + notes + " (n INTEGER);"));
    ASSERT_TRUE(F.Db().ExecuteSql("INSERT INTO " + notes + " VALUES (1);"));
    ASSERT_EQ(F.Db().LoadProject(F.DefaultScript(), false, "1.01"), LoadOutcome::Loaded)
        << F.Messages.Shown.join('\n').toStdString();
    EXPECT_TRUE(F.Rows("SELECT n FROM " + notes).isEmpty());

    ASSERT_TRUE(F.Db().ExecuteSql("INSERT INTO " + notes + " VALUES (2);"));
    QByteArrayList lines = Lines;
    lines.append(kMarkerRow);
    EXPECT_EQ(load(SealProjectLines(lines)), LoadOutcome::Loaded);
    EXPECT_TRUE(markerRowLoaded());
    EXPECT_TRUE(F.Rows("SELECT n FROM " + notes).isEmpty());
    EXPECT_TRUE(F.Messages.Shown.isEmpty()) << F.Messages.Shown.join('\n').toStdString();
}

TEST_F(ProjectFile, RefusedFilesLeaveTheContentBeforeThemIntact)
{
    ASSERT_NO_FATAL_FAILURE(buildConfiguration());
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
        EXPECT_EQ(load(c.content), LoadOutcome::KeptPrevious) << c.what;
        EXPECT_EQ(F.AllRows(), before) << c.what;
    }
}

TEST_F(ProjectFile, RefusedFileGivesWayToTheWholeDefaultConfiguration)
{
    const QByteArrayList defaults = F.AllRows();
    ASSERT_NO_FATAL_FAILURE(buildConfiguration());
    QByteArrayList failing = Lines;
    failing.append(kMarkerRow);
    failing.append("INSERT INTO adresse (IDAdresse, IdType) VALUES ('not a number', 2);");
    EXPECT_EQ(load(SealProjectLines(failing)), LoadOutcome::ReplacedByDefault);
    EXPECT_EQ(F.Messages.Shown.size(), 1); // why the statement is refused
    EXPECT_EQ(F.AllRows(), defaults);
    EXPECT_EQ(Window.Caption, QStringLiteral("Solvane-PC"));
}

// The counter of new identifiers is part of the load: when it can be neither read nor set, the file
// is not loaded (no add may run on a wrong counter), the reason is said in French, and what the
// database held stays.
TEST_F(ProjectFile, ACounterThatCannotBePlacedFailsTheLoad)
{
    const QByteArray intro = "Le compteur des identifiants n'a pas pu être placé au-dessus des identifiants du "
                             "fichier : le fichier n'est pas chargé.\n\n";
    struct Case {
        const char *what;
        QByteArrayList damage;
    };
    const Case cases[] = {
        {"a table it reads is gone", {"DROP PROCEDURE DUMPZONE", "DROP PROCEDURE INSERT_ZONE", "DROP TABLE zone"}},
        {"the counter is gone",
         {"DROP PROCEDURE INSERT_CMSI", "DROP PROCEDURE INSERT_ECS", "DROP PROCEDURE INSERT_BUS",
          "DROP PROCEDURE INSERT_RACK", "DROP PROCEDURE INSERT_RTX4", "DROP PROCEDURE INSERT_VOIE",
          "DROP PROCEDURE INSERTKVEB", "DROP PROCEDURE INSERT_ZONE", "DROP PROCEDURE INSERT_FONCTION",
          "DROP PROCEDURE NEW_ADRESSE", "DROP SEQUENCE GEN_ADRESSE_ID"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseFixture db;
        ASSERT_EQ(db.Db().LoadProject(db.DefaultScript(), false, "1.01"), LoadOutcome::Loaded);
        for (const QByteArray &statement : c.damage)
            ASSERT_TRUE(db.Db().ExecuteSql(statement));
        ASSERT_TRUE(db.Db().ExecuteSql(kMarkerRow));
        // Not every table: one of them is gone.
        const auto rows = [&db] { return db.Rows("SELECT * FROM infobase") + db.Rows("SELECT * FROM matricage"); };
        const QByteArrayList before = rows();
        db.Messages.Shown.clear();
        const QString path = db.File(QStringLiteral("projet.slv"));
        ASSERT_TRUE(writeFile(path, SealProjectLines(Lines)));
        EXPECT_EQ(db.Db().LoadProject(path, false, "1.01"), LoadOutcome::KeptPrevious);
        EXPECT_EQ(rows(), before);
        ASSERT_FALSE(db.Messages.Shown.isEmpty());
        for (const QString &shown : db.Messages.Shown)
            EXPECT_TRUE(shown.startsWith(QString::fromUtf8(intro))) << shown.toStdString();
    }
}

// A row the check leaves to the engine and the engine refuses: said once, a French line before the
// engine's own text, and the default configuration put in its place as for any refused file. The
// check judges every column of the configuration; a table whose column is of a kind it leaves to
// the engine, a time, is added for the case.
TEST_F(ProjectFile, RowTheEngineRefusesIsSaidInFrenchBeforeTheEnginesText)
{
    ASSERT_TRUE(F.Db().ExecuteSql("CREATE TABLE releve (Moment TIMESTAMP);"));
    const QByteArrayList defaults = F.AllRows();
    ASSERT_NO_FATAL_FAILURE(buildConfiguration());
    QByteArrayList lines = Lines;
    lines.append("INSERT INTO releve (Moment) VALUES ('2026-12-17 25:00');");
    EXPECT_EQ(load(SealProjectLines(lines)), LoadOutcome::ReplacedByDefault);
    EXPECT_EQ(F.AllRows(), defaults);
    ASSERT_EQ(F.Messages.Shown.size(), 1) << F.Messages.Shown.join("\n----\n").toStdString();
    EXPECT_TRUE(F.Messages.Shown.first().startsWith(
        QStringLiteral("Le fichier %1 n'a pas été chargé : la base de données a refusé son contenu.\n\nMessage du "
                       "moteur de base de données :\nconversion "
                       "error from string \"2026-12-17 25:00\"")
            .arg(F.File(QStringLiteral("projet.slv")))))
        << F.Messages.Shown.first().toStdString();
}

// The load places the counter inside its transaction and relies on the engine to take the change
// back with a transaction that does not land: a refused file must leave the counter of the content
// that stays.
TEST_F(ProjectFile, TheCounterChangesOnlyWithATransactionThatLands)
{
    ASSERT_TRUE(F.Db().ExecuteSql("SET GENERATOR GEN_ADRESSE_ID TO 500;"));
    {
        FireBEmbed::Batch batch(F.Db());
        ASSERT_TRUE(F.Db().ExecuteInOpenTransaction("SET GENERATOR GEN_ADRESSE_ID TO 100;"));
        // Ends without a commit.
    }
    EXPECT_EQ(F.Db().InsertEcs(1), 501);
}

// Which way a load ended, for each way it can end.
TEST_F(ProjectFile, OutcomeSaysWhatTheDatabaseNowHolds)
{
    const QByteArrayList defaults = F.AllRows();
    const QString project = F.File(QStringLiteral("site.slv"));
    ASSERT_NO_FATAL_FAILURE(buildConfiguration());
    ASSERT_TRUE(F.Db().SaveProject(project));
    const QByteArray builtDefault = readFile(F.DefaultScript());
    QByteArrayList otherVersion = Lines;
    for (QByteArray &line : otherVersion)
        line.replace("'1.01'", "'9.99'");
    QByteArrayList bad = Lines;
    bad.append("DELETE FROM adresse;");

    enum class Holds { File, Previous, Default };
    struct Case {
        const char *what;
        QString file;
        QByteArray content; // written to the file when not empty
        QByteArray defaultScript; // the default configuration, empty for none
        LoadOutcome outcome;
        Holds holds;
    };
    const QString other = F.File(QStringLiteral("other.slv"));
    const Case cases[] = {
        {"a sound file", project, {}, builtDefault, LoadOutcome::Loaded, Holds::File},
        {"another version", other, SealProjectLines(otherVersion), builtDefault, LoadOutcome::KeptPrevious, Holds::Previous},
        {"a refused file", other, SealProjectLines(bad), builtDefault, LoadOutcome::ReplacedByDefault, Holds::Default},
        {"a file that cannot be read", F.File(QStringLiteral("absent.slv")), {}, builtDefault,
         LoadOutcome::ReplacedByDefault, Holds::Default},
        {"a refused file, no default", other, SealProjectLines(bad), {}, LoadOutcome::KeptPrevious, Holds::Previous},
        {"a refused file, refused default", other, SealProjectLines(bad), SealProjectLines(bad),
         LoadOutcome::KeptPrevious, Holds::Previous},
        {"the default configuration", F.DefaultScript(), {}, builtDefault, LoadOutcome::Loaded, Holds::Default},
        {"the default configuration refused", F.DefaultScript(), {}, SealProjectLines(bad), LoadOutcome::KeptPrevious,
         Holds::Previous},
        {"the default configuration missing", F.DefaultScript(), {}, {}, LoadOutcome::KeptPrevious, Holds::Previous},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(F.DefaultScript(), builtDefault));
        ASSERT_EQ(F.Db().LoadProject(F.DefaultScript(), false, "1.01"), LoadOutcome::Loaded);
        const QString zone = QStringLiteral("previous content");
        ASSERT_NO_FATAL_FAILURE(buildConfiguration(zone.toLatin1()));
        const QByteArrayList previous = F.AllRows();
        if (c.defaultScript.isEmpty()) {
            ASSERT_TRUE(QFile::remove(F.DefaultScript()));
        } else {
            ASSERT_TRUE(writeFile(F.DefaultScript(), c.defaultScript));
        }
        if (!c.content.isEmpty()) {
            ASSERT_TRUE(writeFile(c.file, c.content));
        }

        EXPECT_EQ(F.Db().LoadProject(c.file, false, "1.01"), c.outcome);
        const QByteArrayList now = F.AllRows();
        switch (c.holds) {
        case Holds::File:
            EXPECT_TRUE(F.Rows("SELECT IDAdresse FROM adresse WHERE Libelle = 'previous content'").isEmpty());
            EXPECT_FALSE(F.Rows("SELECT IDAdresse FROM adresse WHERE IdType = 2").isEmpty());
            break;
        case Holds::Previous:
            EXPECT_EQ(now, previous);
            break;
        case Holds::Default:
            EXPECT_EQ(now, defaults);
            break;
        }
    }
}

// A path that names a pipe, a device or a folder is refused without being read: a pipe would hold
// the editor at the open until some writer came, and a device such as /dev/zero never ends.
TEST_F(ProjectFile, PathThatIsNoRegularFileIsRefusedWithoutWaitingOnIt)
{
    ASSERT_NO_FATAL_FAILURE(buildConfiguration());
    ASSERT_TRUE(QFile::remove(F.DefaultScript())); // nothing to fall back on: the content must stay
    const QByteArrayList before = F.AllRows();
    const QString pipe = F.File(QStringLiteral("pipe.slv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = F.File(QStringLiteral("folder.slv"));
    ASSERT_TRUE(QDir(F.Folder()).mkdir(QStringLiteral("folder.slv")));

    for (const QString &path : {pipe, folder}) {
        SCOPED_TRACE(path.toStdString());
        F.Messages.Shown.clear();
        auto load = std::async(std::launch::async, [&] { return F.Db().LoadProject(path, false, "1.01"); });
        if (load.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            // A writer lets the waiting open go on, so that the test ends.
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            ADD_FAILURE() << "the load waits on the pipe";
        }
        EXPECT_EQ(load.get(), LoadOutcome::KeptPrevious);
        EXPECT_EQ(F.Messages.Shown.size(), 1);
        EXPECT_EQ(F.AllRows(), before);
    }
}

// A save over a pipe would wait at the open of its backup copy until some reader came.
TEST_F(ProjectFile, SaveOverAPathThatIsNoRegularFileIsRefusedWithoutWaitingOnIt)
{
    ASSERT_NO_FATAL_FAILURE(ageModificationDate());
    const QString pipe = F.File(QStringLiteral("pipe.slv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    Window.Saved = false;
    auto save = std::async(std::launch::async, [&] { return F.Db().SaveProject(pipe); });
    if (save.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the save waits on the pipe";
        // Writers let each waiting open go on, so that the test ends.
        while (save.wait_for(std::chrono::milliseconds(100)) == std::future_status::timeout) {
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
    }
    EXPECT_FALSE(save.get());
    EXPECT_EQ(F.Messages.Shown.size(), 1);
    EXPECT_FALSE(Window.Saved);
    EXPECT_FALSE(QFileInfo::exists(pipe + QStringLiteral(".sav")));
    EXPECT_EQ(modificationDate(), QByteArrayList{"2001-02-03"});
}

// A file far larger than any project is refused as it stands, before it is read: it costs neither
// memory nor time, and the load changes nothing, not even the load backup; a message says why.
// The file is a sound project grown past its check line to the limit or just past it, without
// writing (a sparse file): only its size can refuse it.
TEST_F(ProjectFile, FileLargerThanAnyProjectIsRefusedUnreadAndChangesNothing)
{
    QByteArrayList lines = Lines;
    lines.append(kMarkerRow);
    const QByteArray sound = SealProjectLines(lines);
    const QString project = F.File(QStringLiteral("grown.slv"));
    const QString backup = F.File(QStringLiteral("oldconfig.bak"));
    struct Case {
        const char *what;
        qint64 size;
        LoadOutcome outcome;
    };
    const Case cases[] = {
        {"64 MiB, the limit", 64LL << 20, LoadOutcome::Loaded},
        {"one byte past the limit", (64LL << 20) + 1, LoadOutcome::KeptPrevious},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(F.Db().LoadProject(F.DefaultScript(), false, "1.01"), LoadOutcome::Loaded);
        ASSERT_NO_FATAL_FAILURE(buildConfiguration());
        const QByteArrayList before = F.AllRows();
        QFile::remove(backup);
        ASSERT_TRUE(writeFile(project, sound));
        ASSERT_TRUE(QFile::resize(project, c.size));
        F.Messages.Shown.clear();
        Window.Caption = QStringLiteral("Solvane-PC : before");

        EXPECT_EQ(F.Db().LoadProject(project, true, "1.01"), c.outcome);
        if (c.outcome == LoadOutcome::Loaded) {
            EXPECT_TRUE(markerRowLoaded());
            continue;
        }
        EXPECT_EQ(F.AllRows(), before);
        EXPECT_FALSE(QFileInfo::exists(backup));
        // Said with the limit: the generic "could not be opened" that follows it tells no reason.
        EXPECT_EQ(F.Messages.Shown, QStringList{QStringLiteral("Fichier trop volumineux : %1\nUn fichier de "
                                                               "configuration fait au plus 64 Mo ; celui-ci en fait 65.")
                                                    .arg(project)});
        EXPECT_EQ(Window.Caption, QStringLiteral("Solvane-PC : before"));
    }
}

TEST_F(ProjectFile, MissingDefaultConfigurationIsTriedOnce)
{
    ASSERT_TRUE(QFile::remove(F.DefaultScript()));
    EXPECT_EQ(F.Db().LoadProject(F.DefaultScript(), false, "1.01"), LoadOutcome::KeptPrevious);
    EXPECT_EQ(load("garbage without statements"), LoadOutcome::KeptPrevious);
}

TEST_F(ProjectFile, LoadWithBackupKeepsTheReplacedContent)
{
    ASSERT_NO_FATAL_FAILURE(buildConfiguration());
    const QByteArrayList before = F.AllRows();
    const QString backup = F.File(QStringLiteral("oldconfig.bak"));
    ASSERT_TRUE(writeFile(backup, "previous backup"));
    ASSERT_EQ(F.Db().LoadProject(F.DefaultScript(), true, "1.01"), LoadOutcome::Loaded);
    EXPECT_EQ(readFile(backup + QStringLiteral(".sav")), QByteArray("previous backup"));
    ASSERT_EQ(F.Db().LoadProject(backup, false, "1.01"), LoadOutcome::Loaded);
    EXPECT_EQ(F.AllRows().mid(2), before.mid(2)); // all but the header, whose save date moved
}

// The load backup is itself a project file the user may open, with a backup first like any other:
// it must give back what it held, not what the backup step has just written over it.
TEST_F(ProjectFile, OpeningTheLoadBackupWithABackupRestoresWhatItHeld)
{
    const QString backup = F.File(QStringLiteral("oldconfig.bak"));
    ASSERT_TRUE(writeFile(backup + QStringLiteral(".sav"), "an older backup")); // the copy rule is spent
    ASSERT_NO_FATAL_FAILURE(buildConfiguration("unsaved work"));
    const QByteArrayList work = F.AllRows();
    ASSERT_EQ(F.Db().LoadProject(F.DefaultScript(), true, "1.01"), LoadOutcome::Loaded); // "new" by mistake
    const QByteArrayList defaults = F.AllRows();
    ASSERT_NE(defaults.mid(2), work.mid(2));

    ASSERT_EQ(F.Db().LoadProject(backup, true, "1.01"), LoadOutcome::Loaded);
    EXPECT_EQ(F.AllRows().mid(2), work.mid(2)); // all but the header, whose save date moved
    // What that load replaced is the backup now.
    ASSERT_EQ(F.Db().LoadProject(backup, false, "1.01"), LoadOutcome::Loaded);
    EXPECT_EQ(F.AllRows().mid(2), defaults.mid(2));
    EXPECT_EQ(readFile(backup + QStringLiteral(".sav")), QByteArray("an older backup"));
}

TEST_F(ProjectFile, LoadWhoseBackupCannotBeWrittenChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(buildConfiguration());
    const QString project = F.File(QStringLiteral("site.slv"));
    ASSERT_TRUE(F.Db().SaveProject(project));
    ASSERT_EQ(F.Db().LoadProject(F.DefaultScript(), false, "1.01"), LoadOutcome::Loaded);
    ASSERT_NO_FATAL_FAILURE(buildConfiguration("unsaved work"));
    ASSERT_NO_FATAL_FAILURE(ageModificationDate());
    const QByteArrayList before = F.AllRows();
    F.Messages.Shown.clear();

    // A folder where the backup file should go: the backup cannot be written.
    ASSERT_TRUE(QDir(F.Folder()).mkdir(QStringLiteral("oldconfig.bak")));
    EXPECT_EQ(F.Db().LoadProject(project, true, "1.01"), LoadOutcome::KeptPrevious);
    EXPECT_EQ(F.Messages.Shown.size(), 1);
    EXPECT_EQ(F.AllRows(), before);
}

TEST_F(ProjectFile, LoadWhoseBackupRunsOutOfRoomChangesNothing)
{
    const QString project = F.File(QStringLiteral("site.slv"));
    ASSERT_NO_FATAL_FAILURE(buildConfiguration());
    ASSERT_TRUE(F.Db().SaveProject(project));
    ASSERT_NO_FATAL_FAILURE(growPastTheDatabaseFile());
    ASSERT_NO_FATAL_FAILURE(ageModificationDate());
    const QByteArrayList before = F.AllRows();
    const QString backup = F.File(QStringLiteral("oldconfig.bak"));
    ASSERT_TRUE(writeFile(backup, "previous backup"));
    F.Messages.Shown.clear();
    {
        const FileSizeLimit limit(databaseSize() + 256 * 1024);
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(F.Db().LoadProject(project, true, "1.01"), LoadOutcome::KeptPrevious);
    }
    EXPECT_EQ(readFile(backup), QByteArray("previous backup"));
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral(".sav")));
    EXPECT_EQ(F.Messages.Shown.size(), 1);
    EXPECT_EQ(F.AllRows(), before);
}

// A disk that fills while a load writes the database: one message in French that says why, and
// everything stored before the load still there. The file-size limit stands in for the full disk.
TEST_F(ProjectFile, LoadThatRunsOutOfRoomSaysWhyOnceAndLosesNothing)
{
    ASSERT_NO_FATAL_FAILURE(buildConfiguration());
    ASSERT_NO_FATAL_FAILURE(ageModificationDate());
    const QByteArrayList before = F.AllRows();
    // More rows than the database has ever held, of bytes that do not pack: loading them must grow
    // the database file.
    QByteArrayList lines = Lines;
    lines += RowsThatGrowTheDatabase(20000);
    const QString project = F.File(QStringLiteral("grand.slv"));
    ASSERT_TRUE(writeFile(project, SealProjectLines(lines)));
    F.Messages.Shown.clear();
    Window.Caption = QStringLiteral("Solvane-PC : before");
    {
        const FileSizeLimit limit(databaseSize() + 64 * 1024);
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(F.Db().LoadProject(project, false, "1.01"), LoadOutcome::NotWritten);
    }
    EXPECT_EQ(F.AllRows(), before);
    EXPECT_EQ(Window.Caption, QStringLiteral("Solvane-PC : before"));
    ASSERT_EQ(F.Messages.Shown.size(), 1) << F.Messages.Shown.join("\n----\n").toStdString();
    const QString shown = F.Messages.Shown.first();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Le fichier %1 n'a pas été chargé : la base de données de travail n'a "
                                                "pas pu l'enregistrer (fichier trop volumineux). Elle garde la "
                                                "configuration d'avant.\n\nMessage du moteur de base de "
                                                "données :\n")
                                     .arg(project)))
        << shown.toStdString();

    // With room again, the same file loads, and the database works on.
    F.Messages.Shown.clear();
    ASSERT_EQ(F.Db().LoadProject(project, false, "1.01"), LoadOutcome::Loaded)
        << F.Messages.Shown.join('\n').toStdString();
    EXPECT_EQ(F.Rows("SELECT COUNT(*) FROM cmsi WHERE IdCMSI >= 100000"), QByteArrayList{"20000"});
}

TEST_F(ProjectFile, SaveKeepsTheFirstBackupOnly)
{
    const QString path = F.File(QStringLiteral("site.slv"));
    ASSERT_TRUE(writeFile(path, "version 0"));
    ASSERT_TRUE(F.Db().SaveProject(path));
    const QByteArray first = readFile(path);
    ASSERT_NO_FATAL_FAILURE(buildConfiguration());
    ASSERT_TRUE(F.Db().SaveProject(path));
    EXPECT_EQ(readFile(path + QStringLiteral(".sav")), QByteArray("version 0"));
    EXPECT_NE(readFile(path), first);
}

// The backup holds what the project holds, the CMSI's access codes among it: it is readable by no
// one the project is not readable by.
TEST_F(ProjectFile, BackupTakesTheProjectsPermissions)
{
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
        SCOPED_TRACE(mode);
        const QString path = F.File(QStringLiteral("site-%1.slv").arg(mode, 0, 8));
        ASSERT_TRUE(writeFile(path, "version 0"));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_TRUE(F.Db().SaveProject(path));
        struct stat backup {};
        ASSERT_EQ(::stat(QFile::encodeName(path + QStringLiteral(".sav")).constData(), &backup), 0);
        EXPECT_EQ(backup.st_mode & 0777, mode);
        EXPECT_EQ(readFile(path + QStringLiteral(".sav")), QByteArray("version 0"));
    }
}

// A symbolic link at the backup's name is no backup: the backup replaces the link itself, and
// never writes where the link points, whether that is nowhere or some other file.
TEST_F(ProjectFile, BackupReplacesALinkAtItsNameNeverWhatItPointsTo)
{
    const QString path = F.File(QStringLiteral("site.slv"));
    const QString backup = path + QStringLiteral(".sav");
    const QString elsewhere = F.File(QStringLiteral("elsewhere.txt"));
    struct Case {
        const char *what;
        bool pointsToAFile;
    };
    const Case cases[] = {{"dangling link", false}, {"link to an existing file", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(backup);
        QFile::remove(elsewhere);
        ASSERT_TRUE(writeFile(path, "version 0"));
        if (c.pointsToAFile) {
            ASSERT_TRUE(writeFile(elsewhere, "not a backup"));
        }
        ASSERT_TRUE(QFile::link(elsewhere, backup));

        ASSERT_TRUE(F.Db().SaveProject(path));
        EXPECT_FALSE(QFileInfo(backup).isSymLink());
        EXPECT_EQ(readFile(backup), QByteArray("version 0"));
        if (c.pointsToAFile) {
            EXPECT_EQ(readFile(elsewhere), QByteArray("not a backup"));
        } else {
            EXPECT_FALSE(QFileInfo::exists(elsewhere));
        }
    }
}

TEST_F(ProjectFile, FailedSaveIsReportedAndLeavesEverythingAsItWas)
{
    const QString unreachable = F.File(QStringLiteral("no-such-folder/site.slv"));
    Window.Saved = false;
    EXPECT_FALSE(F.Db().SaveProject(unreachable));
    EXPECT_EQ(F.Messages.Shown.size(), 1);
    EXPECT_FALSE(QFile::exists(unreachable));

    // A database error in the middle of the dump: the previous file stays whole, it gets no
    // backup, and the database keeps its modification date.
    const QString path = F.File(QStringLiteral("site.slv"));
    ASSERT_TRUE(writeFile(path, "the previous project"));
    ASSERT_NO_FATAL_FAILURE(ageModificationDate());
    ASSERT_TRUE(F.Db().ExecuteSql("DROP PROCEDURE DUMPZONE;"));
    EXPECT_FALSE(F.Db().SaveProject(path));
    EXPECT_EQ(readFile(path), QByteArray("the previous project"));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".sav")));
    EXPECT_EQ(modificationDate(), QByteArrayList{"2001-02-03"});
    EXPECT_FALSE(Window.Saved);
    EXPECT_EQ(F.Messages.Shown.size(), 2);
}

TEST_F(ProjectFile, SaveThatRunsOutOfRoomIsReportedAndLeavesEverythingAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(buildConfiguration());
    ASSERT_NO_FATAL_FAILURE(growPastTheDatabaseFile());
    ASSERT_NO_FATAL_FAILURE(ageModificationDate());
    const QString path = F.File(QStringLiteral("site.slv"));
    const QString older = F.File(QStringLiteral("older.slv"));
    ASSERT_TRUE(writeFile(path, "the previous project"));
    ASSERT_TRUE(writeFile(older, "an older project"));
    ASSERT_TRUE(writeFile(older + QStringLiteral(".sav"), "its first version"));
    const QStringList files = QDir(F.Folder()).entryList(QDir::Files);
    Window.Saved = false;
    F.Messages.Shown.clear();
    {
        const qint64 room = databaseSize() + 256 * 1024;
        const FileSizeLimit limit(room);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(F.Db().SaveProject(path));
        EXPECT_FALSE(F.Db().SaveProject(older));
        EXPECT_FALSE(F.Db().SaveProject(F.File(QStringLiteral("new.slv"))));
    }
    EXPECT_EQ(F.Messages.Shown.size(), 3);
    // Each says why: the file-size limit that stands in for the full disk here.
    for (const QString &message : F.Messages.Shown)
        EXPECT_TRUE(message.endsWith(QStringLiteral(" : fichier trop volumineux"))) << message.toStdString();
    EXPECT_FALSE(Window.Saved);
    EXPECT_EQ(readFile(path), QByteArray("the previous project"));
    EXPECT_EQ(readFile(older), QByteArray("an older project"));
    EXPECT_EQ(readFile(older + QStringLiteral(".sav")), QByteArray("its first version"));
    EXPECT_EQ(QDir(F.Folder()).entryList(QDir::Files), files); // no backup, no new or temporary file
    EXPECT_EQ(modificationDate(), QByteArrayList{"2001-02-03"});

    // With room again the same save goes through, and the project is larger than the room was.
    ASSERT_TRUE(F.Db().SaveProject(path));
    EXPECT_GT(QFileInfo(path).size(), databaseSize() + 256 * 1024);
    EXPECT_EQ(readFile(path + QStringLiteral(".sav")), QByteArray("the previous project"));
}

// A project whose name takes up to the 255 bytes a file name may have saves like any other, the
// first time and over itself: the temporary files written beside it have names that fit, and so
// does its backup, whose name is cut before its extension where ".sav" leaves no room and marked
// there with "~" and the first eight hexadecimal digits of the SHA-1 of the whole name (255 bytes:
// 238 of the stem, 9 of the mark, ".slv.sav").
TEST_F(ProjectFile, ProjectsWithTheLongestNamesSave)
{
    const auto repeated = [](const QString &text, int times) { return text.repeated(times); };
    struct Case {
        const char *what;
        QString name;   // its bytes in the comment
        QString backup; // counted by hand, the mark from sha1sum
    };
    const Case cases[] = {
        {"245 bytes", repeated(QStringLiteral("a"), 241) + ".slv", repeated(QStringLiteral("a"), 241) + ".slv.sav"},
        {"251 bytes, the longest with room for .sav", repeated(QStringLiteral("b"), 247) + ".slv",
         repeated(QStringLiteral("b"), 247) + ".slv.sav"},
        {"252 bytes", repeated(QStringLiteral("c"), 248) + ".slv",
         repeated(QStringLiteral("c"), 238) + "~c0d43d34.slv.sav"},
        {"255 bytes", repeated(QStringLiteral("d"), 251) + ".slv",
         repeated(QStringLiteral("d"), 238) + "~d8d812b8.slv.sav"},
        // One byte, then 125 two-byte letters: 251 + 4; the stem's 238 bytes would end inside the
        // 119th letter.
        {"255 bytes, accented", "e" + repeated(QStringLiteral("é"), 125) + ".slv",
         "e" + repeated(QStringLiteral("é"), 118) + "~68f5e2d6.slv.sav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = F.Folder() + QStringLiteral("long/");
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + c.name;
        ASSERT_TRUE(F.Db().SaveProject(path)) << F.Messages.Shown.join('\n').toStdString();
        const QByteArray first = readFile(path);
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{c.name});
        buildConfiguration();
        ASSERT_TRUE(F.Db().SaveProject(path)) << F.Messages.Shown.join('\n').toStdString();
        EXPECT_EQ(readFile(folder + c.backup), first);
        QStringList both{c.name, c.backup};
        both.sort();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), both) << "no temporary file left";
        EXPECT_EQ(F.Db().LoadProject(path, false, "1.01"), LoadOutcome::Loaded);
        EXPECT_TRUE(F.Messages.Shown.isEmpty()) << F.Messages.Shown.join('\n').toStdString();
        ASSERT_EQ(F.Db().LoadProject(F.DefaultScript(), false, "1.01"), LoadOutcome::Loaded);
    }
}

// Two projects whose long names differ only past the point where their backups' names are cut:
// each keeps its own backup, of its own previous version, and never takes the other's for its own.
TEST_F(ProjectFile, LongNamesThatBeginAlikeKeepBackupsOfTheirOwn)
{
    const QString start = QStringLiteral("p").repeated(244);
    struct Project {
        QString name;   // its bytes in the comment
        QString backup; // counted by hand, the mark from sha1sum
        QByteArray previous;
    };
    const Project projects[] = {
        {start + "-nord.slv", QStringLiteral("p").repeated(238) + "~aaf6f577.slv.sav", "the north's previous version"},
        {start + "-sud.slv", QStringLiteral("p").repeated(238) + "~7da4b755.slv.sav", "the south's previous version"},
    };
    const QString folder = F.Folder() + QStringLiteral("long/");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const Project &p : projects)
        ASSERT_TRUE(writeFile(folder + p.name, p.previous));
    // Twice each: the second save keeps the backup the first one made.
    for (int round = 0; round < 2; ++round) {
        for (const Project &p : projects) {
            SCOPED_TRACE(p.previous.constData());
            ASSERT_TRUE(F.Db().SaveProject(folder + p.name)) << F.Messages.Shown.join('\n').toStdString();
            EXPECT_EQ(readFile(folder + p.backup), p.previous);
        }
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 4) << "two projects, two backups";
}

// A save that fails says why in French, whatever the system says.
TEST_F(ProjectFile, AFailedSaveSaysWhyInFrench)
{
    struct Case {
        const char *what;
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {"a folder that is not there", F.File(QStringLiteral("absent/site.slv")),
         QStringLiteral("fichier ou dossier introuvable")},
        {"a name longer than any", F.File(QStringLiteral("n").repeated(252) + QStringLiteral(".slv")),
         QStringLiteral("nom de fichier trop long")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        F.Messages.Shown.clear();
        EXPECT_FALSE(F.Db().SaveProject(c.path));
        EXPECT_EQ(F.Messages.Shown,
                  QStringList{QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(c.path, c.reason)});
    }
}

// The data folder and the project may sit in folders with accented names, whatever the locale.
TEST_F(ProjectFile, AccentedFoldersUnderANonUtf8Locale)
{
    ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
    const QString folder = F.Folder() + QStringLiteral("Données été/");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(CopyBuiltDataFiles(folder));
    RecordingMessages messages;
    FireBEmbed db(messages, folder);
    ASSERT_TRUE(db.Connected()) << messages.Shown.join('\n').toStdString();
    ASSERT_EQ(db.LoadProject(folder + QLatin1String(kDefaultScriptName), false, "1.01"), LoadOutcome::Loaded);
    const int ecs = db.InsertEcs(4);
    ASSERT_GT(ecs, 0);
    const QString project = folder + QStringLiteral("Hôpital côté sud.slv");
    ASSERT_TRUE(db.SaveProject(project));
    ASSERT_EQ(db.LoadProject(folder + QLatin1String(kDefaultScriptName), false, "1.01"), LoadOutcome::Loaded);
    ASSERT_EQ(db.LoadProject(project, false, "1.01"), LoadOutcome::Loaded);
    EXPECT_EQ(db.GetAddressType(ecs), 3);
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('\n').toStdString();
}

} // namespace
