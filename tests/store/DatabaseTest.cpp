// The database object against a real embedded database made from the built file.
#include "Cp1252.h"
#include "DatabaseFixture.h"
#include "fb/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

// Each test gets a new object of this class, and so its own F and its own SetUp run. A test
// therefore starts from the loaded default script with an empty message list, which the exact
// message counts below depend on.
class Database : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a database
        // that did not open or load. The engine's own messages are printed as the reason.
        ASSERT_TRUE(F.Db().Connected()) << F.Messages.Shown.join('\n').toStdString();
        ASSERT_TRUE(IsLoaded(F.Db().LoadProject(F.DefaultScript(), false, "1.01")))
            << F.Messages.Shown.join('\n').toStdString();
        // Whatever loading showed is dropped here, so a test that expects one message means one
        // from its own calls.
        F.Messages.Shown.clear();
    }

    // Three zones numbered 1..3 under a new ECS; returns their identifiers.
    std::vector<int> threeZones()
    {
        // The zones go in by number, so ids[0] is zone 1 and ids[2] is zone 3. Tests use that
        // position to know which label, such as "Zone-n°2", belongs to which identifier.
        const int ecs = F.Db().InsertEcs(1);
        std::vector<int> ids;
        for (int n = 1; n <= 3; ++n)
            ids.push_back(F.Db().InsertZone(n, ecs));
        return ids;
    }

    DatabaseFixture F;
};

// A plain TEST rather than TEST_F, because SetUp insists on an open connection and this case needs
// one that failed to open.
TEST(DatabaseOpening, MissingFileShowsOneMessageAndStaysDisconnected)
{
    TempDir empty;
    RecordingMessages messages;
    DatabaseFixture anyFixture; // sets the engine's lock folder for this process
    FireBEmbed db(messages, empty.path());
    EXPECT_FALSE(db.Connected());
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_FALSE(messages.Shown.first().isEmpty());

    // Nothing runs on a database that is not there, and nothing more is shown.
    QByteArrayList list = {"x"};
    TListe ids;
    ids.Add(4);
    // Without a connection each kind of call gives its usual failure value: false for a statement
    // or a save, -1 for a read, a list count or a new identifier, and a record whose identifier is
    // -1.
    EXPECT_FALSE(db.ExecuteSql("DELETE FROM adresse;"));
    EXPECT_EQ(db.SelectInteger("SELECT 1 FROM rdb$database;"), -1);
    EXPECT_EQ(db.SelectTextList("SELECT 'a' FROM rdb$database;", {}, list), -1);
    EXPECT_EQ(db.InsertCmsi(1, "DCAD", "ADAB"), -1);
    EXPECT_EQ(db.ReadCmsi(1).IDCMSI, -1);
    EXPECT_FALSE(db.SaveProject(empty.file("x.slv")));
    // Still the single message from opening; the refused calls above add none.
    EXPECT_EQ(messages.Shown.size(), 1);
}

// When a query gives several rows, the single-value reads return the last one, so ORDER BY decides
// the result. Here the numbers run 1, 2, 3 and the answer is zone 3.
TEST_F(Database, SingleValueReadsTakeTheLastRow)
{
    const std::vector<int> zones = threeZones();
    const QByteArray byNumber = "SELECT adresse.IDAdresse FROM adresse WHERE adresse.IdType = 9 ORDER BY adresse.Adresse;";
    EXPECT_EQ(F.Db().SelectInteger(byNumber), zones[2]);
    // The expected text is split after \xB0 because a hex escape takes in any hex digits that
    // follow it; written together, \xB03 would be one escape instead of the degree sign and a 3.
    EXPECT_EQ(F.Db().SelectText("SELECT adresse.Libelle FROM adresse WHERE adresse.IdType = 9 ORDER BY "
                                "adresse.Adresse;"),
              QByteArray("Zone-n\xB0" "3"));
    // No row reads as -1 for an integer and as an empty text, and neither counts as an error, so
    // no message appears.
    EXPECT_EQ(F.Db().SelectInteger("SELECT adresse.IDAdresse FROM adresse WHERE adresse.IDAdresse = -5;"), -1);
    EXPECT_EQ(F.Db().SelectText("SELECT adresse.Libelle FROM adresse WHERE adresse.IDAdresse = -5;"), QByteArray());
    EXPECT_TRUE(F.Messages.Shown.isEmpty());
}

// MAX over an empty table still returns one row, holding NULL. This covers the NULL value, a
// different path from the read with no row at all, and both end in -1.
TEST_F(Database, MaxOfAnEmptyTableIsMinusOne)
{
    EXPECT_EQ(F.Db().SelectInteger("select MAX(IDADRESSE) from adresse;"), -1);
    EXPECT_EQ(F.Db().GetMaxAddressId(), -1);
}

TEST_F(Database, ListReadsCountRowsAndGiveMinusOneForNone)
{
    threeZones();
    // Both lists start with leftover content, so the checks below show that a read empties its
    // list even when it finds no row.
    QByteArrayList texts = {"stale"};
    TListe ids;
    ids.Add(99);
    EXPECT_EQ(F.Db().SelectTextList("SELECT Libelle FROM adresse WHERE IdType = 42;", {}, texts), -1);
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_EQ(F.Db().SelectIntegerList("SELECT IDAdresse FROM adresse WHERE IdType = 42;", {}, ids), -1);
    EXPECT_EQ(ids.Count, 0);
    // With rows present the return value is their count: zones 1 and 2 pass the filter, zone 3
    // does not.
    EXPECT_EQ(F.Db().SelectTextList("SELECT Libelle FROM adresse WHERE IdType = 9 AND Adresse < 3 ORDER BY Adresse;",
                                    {}, texts),
              2);
    EXPECT_EQ(texts, (QByteArrayList{"Zone-n\xB0" "1", "Zone-n\xB0" "2"}));
}

// A list read can fail after some rows have already arrived. The integer and text versions treat
// those rows differently, and callers must not take -1 to mean an empty list.
TEST_F(Database, ListReadFailingAtTheThirdRow)
{
    threeZones();
    // Division by zero on the third row only.
    const QByteArray sql = "SELECT 10 / (Adresse - 3) FROM adresse WHERE IdType = 9 ORDER BY Adresse;";
    TListe ids;
    EXPECT_EQ(F.Db().SelectIntegerList(sql, {}, ids), -1);
    EXPECT_EQ(ids.Count, 2); // what was read before the error stays
    EXPECT_EQ(ids.Get(0), -5);
    EXPECT_EQ(ids.Get(1), -10);
    QByteArrayList texts;
    // For the same error the text read hands back no rows, where the integer read keeps the two it
    // had.
    EXPECT_EQ(F.Db().SelectTextList(sql, {}, texts), -1);
    EXPECT_TRUE(texts.isEmpty());
    // One message for each of the two failed reads. The result -1 is the same as for no row, so
    // the message is what tells a failure apart.
    EXPECT_EQ(F.Messages.Shown.size(), 2);
}

TEST_F(Database, FailedStatementIsReportedAndTheNextOneCommits)
{
    EXPECT_FALSE(F.Db().ExecuteSql("INSERT INTO nowhere VALUES (1);"));
    EXPECT_EQ(F.Messages.Shown.size(), 1);
    // Run straight after the refused statement, this shows that the failure leaves nothing behind
    // that would stop the next edit from being committed.
    EXPECT_TRUE(F.Db().ExecuteSql("INSERT INTO matricage VALUES (7, 8);"));
    // Rows gives one text per row with the columns joined by '|', so 7 and 8 come back as "7|8".
    EXPECT_EQ(F.Rows("SELECT * FROM matricage"), QByteArrayList{"7|8"});
}

TEST_F(Database, FailedCommitIsUndoneAndLaterEditsLand)
{
    // A unique index over duplicate rows is only built, and refused, when its transaction commits.
    ASSERT_TRUE(F.Db().AddLink(1, 2));
    // The table takes the same pair twice, which gives the unique index below duplicates to be
    // refused for.
    ASSERT_TRUE(F.Db().AddLink(1, 2));
    EXPECT_FALSE(F.Db().ExecuteSql("CREATE UNIQUE INDEX matricage_pair ON matricage (AdresseMaitre, AdresseEsclave);"));
    EXPECT_EQ(F.Messages.Shown.size(), 1);

    // These edits run on the same object after the refused commit. They could not land if its
    // transaction were still the one in use.
    EXPECT_TRUE(F.Db().AddLink(3, 4));
    EXPECT_TRUE(F.Db().AddLink(1, 2)); // no unique index came of the refused commit
    // Two of the three 1|2 rows were there before the refused index and the third was added after
    // it, so undoing the commit did not touch earlier edits.
    EXPECT_EQ(F.Rows("SELECT * FROM matricage ORDER BY 1, 2"), (QByteArrayList{"1|2", "1|2", "1|2", "3|4"}));
    EXPECT_EQ(F.Messages.Shown.size(), 1);
}

// Reads one column of each type through SelectText and, where the value fits, through
// SelectInteger as well. Dates come out as year-month-day, and numbers as plain decimal digits.
TEST_F(Database, ColumnsOfEveryKindTheStatementsProduce)
{
    struct Case {
        const char *what;
        QByteArray sql;
        QByteArray text;
        // The value also serves as a switch: the loop calls SelectInteger only when it is 0 or
        // more, since a refused integer read would show a message and spoil the check after the
        // loop.
        int integer; // -1: not read as an integer
    };
    // In the padded case the name's 7 letters and 24 spaces make 31 characters: SelectText keeps
    // the padding of a CHAR column, so a caller that wants the bare name has to trim it.
    const Case cases[] = {
        {"BIGINT of COUNT", "SELECT COUNT(*) FROM typeadresse;", "9", 9},
        {"INTEGER", "SELECT IdType FROM typeadresse WHERE IdType = 10;", "10", 10},
        {"SMALLINT", "SELECT CAST(7 AS SMALLINT) FROM rdb$database;", "7", 7},
        {"BIGINT beyond an int", "SELECT CAST(12345678901 AS BIGINT) FROM rdb$database;", "12345678901", -1},
        {"negative BIGINT beyond an int", "SELECT CAST(-3000000000 AS BIGINT) FROM rdb$database;", "-3000000000", -1},
        {"VARCHAR", "SELECT Libelle FROM typeadresse WHERE IdType = 2;", "CMSI", -1},
        {"CHAR of a system table, padded",
         "SELECT RDB$RELATION_NAME FROM rdb$relations WHERE RDB$RELATION_NAME = 'ADRESSE';",
         "ADRESSE" + QByteArray(24, ' '), -1},
        {"DATE", "SELECT CAST('2011-03-05' AS DATE) FROM rdb$database;", "2011-03-05", -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(F.Db().SelectText(c.sql), c.text) << c.what;
        if (c.integer >= 0) {
            EXPECT_EQ(F.Db().SelectInteger(c.sql), c.integer) << c.what;
        }
    }
    EXPECT_TRUE(F.Messages.Shown.isEmpty()) << F.Messages.Shown.join('\n').toStdString();

    // A number an int cannot hold is refused, not wrapped round.
    EXPECT_EQ(F.Db().SelectInteger("SELECT CAST(4294967297 AS BIGINT) FROM rdb$database;"), -1);
    EXPECT_EQ(F.Messages.Shown.size(), 1);
}

// Table names come from the engine's system tables, where they are padded CHAR values, so
// ListUserTables has to strip them before a comparison with a plain name can succeed.
TEST_F(Database, UserTablesComeWithoutPadding)
{
    QByteArrayList tables;
    ASSERT_TRUE(F.Db().ListUserTables(tables));
    // The names are in capitals because the engine stores unquoted identifiers that way, whatever
    // case the statements use.
    for (const char *table : {"ADRESSE", "MATRICAGE", "INFOBASE", "CMSI", "FONCTION", "VOIETRANS", "ECS", "ZONE",
                              "MODEDAS", "TYPEFONCTION", "TYPEADRESSE"})
        EXPECT_TRUE(tables.contains(table)) << table;
    for (const QByteArray &t : tables)
        EXPECT_EQ(t, t.trimmed());
}

TEST_F(Database, UserTextsAreBoundAndComeBackUnchanged)
{
    const int zone = threeZones()[0];
    // The labels hold what would break a statement built by joining text: a quote, a semicolon and
    // a comment mark. The empty text and bytes above 0x7F check that nothing is dropped or
    // converted on the way.
    for (const QByteArray &label : {QByteArray("l'appel \"A\"; | -- x"), QByteArray(), QByteArray("\xB0\x80\xE9")}) {
        ASSERT_TRUE(F.Db().UpdateAddressLabel(zone, label));
        EXPECT_EQ(F.Db().GetAddressLabel(zone), label);
    }
    ASSERT_TRUE(F.Db().SetNewConfigInfo("O'Brien", "Site \"Nord\";"));
    const TInfoBase info = F.Db().ReadInfoBase();
    EXPECT_EQ(info.NomInstallateur, QStringLiteral("O'Brien"));
    EXPECT_EQ(info.NomConfig, QStringLiteral("Site \"Nord\";"));
    EXPECT_EQ(info.VersionConfig, QStringLiteral("0"));
}

// Builds one small tree and checks what the insert calls store for each node: its type, parent,
// number and generated label, and for functions also the function type and duration.
TEST_F(Database, InsertProceduresLabelAndPlaceNodes)
{
    const int cmsi = F.Db().InsertCmsi(3, "ABCD", "CCBA");
    ASSERT_GT(cmsi, 0);
    EXPECT_EQ(F.Rows("SELECT CodNiv2, CodNiv3 FROM cmsi WHERE IdCMSI = " + QByteArray::number(cmsi)),
              QByteArrayList{"ABCD|CCBA"}); // the codes the node is given, not the factory ones
    const int bus = F.Db().InsertBus(1, cmsi);
    const int module = F.Db().InsertRTX4(2, bus, 1);
    const int rack0 = F.Db().InsertRack(0, cmsi);
    // The last argument makes this function the UGA: it gets the label "UGA", function type 9 and
    // a duration of 30. Without it, rack 0 gives type 10 and rack 2 gives type 4, both with
    // duration 0.
    const int uga = F.Db().InsertFonction(1, rack0, 0, true);
    const int fonction0 = F.Db().InsertFonction(5, rack0, 0, false);
    const int rack2 = F.Db().InsertRack(2, cmsi);
    const int fonction2 = F.Db().InsertFonction(1, rack2, 2, false);
    const int ecs = F.Db().InsertEcs(3);

    struct Case {
        int id;
        int type;
        int parent;
        int number;
        QByteArray label;
    };
    // The module's label holds the bus's identifier, not its number 1: with a bus identifier of 12
    // it would read "RTX4-n°12-2". The CMSI and the ECS have no node above them and store parent
    // 0.
    const Case cases[] = {
        {cmsi, 2, 0, 3, "CMSI-n\xB0" "3"},
        {bus, 5, cmsi, 1, "BUS-n\xB0" "1"},
        {module, 6, bus, 2, "RTX4-n\xB0" + QByteArray::number(bus) + "-2"},
        {rack0, 4, cmsi, 0, "Rack-n\xB0" "0"},
        {uga, 8, rack0, 1, "UGA"},
        {fonction0, 8, rack0, 5, "Fonction"},
        {fonction2, 8, rack2, 1, "Fonction"},
        {ecs, 3, 0, 3, "ECS-n\xB0" "3"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(F.Db().GetAddressType(c.id), c.type) << c.label.constData();
        // The three columns are compared as one text, so a value stored in the wrong column shows
        // up as well as a wrong value.
        EXPECT_EQ(F.Rows("SELECT Parent, Adresse, Libelle FROM adresse WHERE IDAdresse = " + QByteArray::number(c.id)),
                  QByteArrayList{QByteArray::number(c.parent) + '|' + QByteArray::number(c.number) + '|' + c.label});
    }
    struct Function {
        int id;
        int type;
        int duree;
    };
    for (const Function &f : {Function{uga, 9, 30}, Function{fonction0, 10, 0}, Function{fonction2, 4, 0}}) {
        const TInfoFonct info = F.Db().ReadFonction(f.id);
        EXPECT_EQ(info.IDTypeFonction, f.type);
        EXPECT_EQ(info.Duree, f.duree);
        EXPECT_EQ(F.Db().GetFonctionDuration(f.id), f.duree);
    }
    // The ECS was inserted after fonction2 and identifiers grow with each insert, so the highest
    // one must be greater than fonction2's.
    EXPECT_GT(F.Db().GetMaxAddressId(), fonction2);
}

// Builds bus, modules, channels and devices, then checks reads that go one level down and the
// count that goes three levels down.
TEST_F(Database, ChildrenReadsAndThirdLevelCount)
{
    const int cmsi = F.Db().InsertCmsi(1, "DCAD", "ADAB");
    const int bus = F.Db().InsertBus(1, cmsi);
    std::vector<int> channels;
    // Two modules with five channels each fill positions 0 to 4 and 5 to 9, so channels[7] is the
    // third channel of the second module.
    for (int m = 1; m <= 2; ++m) {
        const int module = F.Db().InsertRTX4(m, bus, 1);
        for (int v = 1; v <= 5; ++v)
            channels.push_back(F.Db().InsertVoie(v, module, m));
    }
    // Devices numbered 3, 1, 2 on the first channel of the first module, two on the second module.
    const int d3 = F.Db().InsertKVEB(3, channels[0], "trois");
    const int d1 = F.Db().InsertKVEB(1, channels[0], "un");
    const int d2 = F.Db().InsertKVEB(2, channels[0], "deux");
    F.Db().InsertKVEB(1, channels[7], "x");
    F.Db().InsertKVEB(2, channels[7], "y");

    TListe ordered;
    // The result follows the devices' numbers and not the order of insertion, in which device 3
    // came first.
    F.Db().SelectChildrenByNumber(channels[0], ordered);
    ASSERT_EQ(ordered.Count, 3);
    EXPECT_EQ(ordered.Get(0), d1);
    EXPECT_EQ(ordered.Get(1), d2);
    EXPECT_EQ(ordered.Get(2), d3);
    QByteArrayList labels;
    F.Db().SelectChildLabels(channels[0], labels);
    EXPECT_EQ(labels, (QByteArrayList{"un", "deux", "trois"}));

    // Below the bus the first level is modules, the second channels and the third devices: 3 on
    // channels[0] plus 2 on channels[7] make 5. A device has nothing below it and counts 0.
    EXPECT_EQ(F.Db().CountThirdLevel(bus), 5);
    EXPECT_EQ(F.Db().CountThirdLevel(d1), 0);
    EXPECT_EQ(F.Db().CountChildren(channels[0]), 3);

    EXPECT_TRUE(F.Db().DeleteChildrenOfType10(channels[0]));
    EXPECT_EQ(F.Db().CountChildren(channels[0]), 0);
    // Only the two devices on channels[7] remain, so the delete stayed within the channel it was
    // given.
    EXPECT_EQ(F.Db().CountThirdLevel(bus), 2);
}

TEST_F(Database, LinkRows)
{
    ASSERT_TRUE(F.Db().AddLink(10, 20));
    ASSERT_TRUE(F.Db().AddLink(10, 20)); // the model keeps duplicates out, not the table
    ASSERT_TRUE(F.Db().AddLink(30, 10));
    ASSERT_TRUE(F.Db().AddLink(10, 40));
    TListe list;
    // The slaves of 10 are 20, 20 and 40: a duplicate row is counted twice. The row 30|10 has 10
    // on the other side and is left out.
    F.Db().SelectSlaves(10, list);
    EXPECT_EQ(list.Count, 3);
    // The list still holds the three slaves, so a count of 1 also shows that the read replaces its
    // content instead of adding to it.
    F.Db().SelectMasters(10, list);
    EXPECT_EQ(list.Count, 1);
    EXPECT_EQ(list.Get(0), 30);

    // Both copies of 10|20 go at once, since the delete matches on the pair of values and not on a
    // single row.
    ASSERT_TRUE(F.Db().DeleteLink(10, 20));
    EXPECT_EQ(F.Rows("SELECT * FROM matricage ORDER BY 1, 2"), (QByteArrayList{"10|40", "30|10"}));
    // Here 10 is matched on either side: it is the master in 10|40 and the slave in 30|10, and
    // both rows go.
    ASSERT_TRUE(F.Db().DeleteLinks(10));
    EXPECT_TRUE(F.Rows("SELECT * FROM matricage").isEmpty());
}

// The deletes that take one side of a node's links: its rows as master (a UGA's), its rows as
// slave (an output channel's); every other row stays.
TEST_F(Database, LinkDeletesByEnd)
{
    // Node 10 is master in two rows and slave in two. The row 60|70 does not involve it and has to
    // survive both deletes.
    const std::pair<int, int> rows[] = {{10, 20}, {30, 10}, {10, 40}, {50, 10}, {60, 70}};
    for (const auto &[master, slave] : rows)
        ASSERT_TRUE(F.Db().AddLink(master, slave));
    // Takes 10|20 and 10|40. The rows with 10 as slave are left for the next call, so swapping the
    // two columns would show at once.
    ASSERT_TRUE(F.Db().DeleteLinksFromMaster(10));
    EXPECT_EQ(F.Rows("SELECT * FROM matricage ORDER BY 1, 2"), (QByteArrayList{"30|10", "50|10", "60|70"}));
    ASSERT_TRUE(F.Db().DeleteLinksToSlave(10));
    EXPECT_EQ(F.Rows("SELECT * FROM matricage ORDER BY 1, 2"), QByteArrayList{"60|70"});
    EXPECT_TRUE(F.Messages.Shown.isEmpty());
}

// A line device's label and row through its identifier given as decimal text: the text is bound,
// so one that is not a number is refused with the engine's message and reaches no row.
TEST_F(Database, AddressOperationsByIdentifierText)
{
    const std::vector<int> zones = threeZones();
    const QByteArray first = QByteArray::number(zones[0]);
    // The label contains a single quote and double quotes, so it is bound as well as the
    // identifier. The second zone's label is checked to show that only one row changed.
    ASSERT_TRUE(F.Db().UpdateAddressLabelText(first, "l'entr\xE9" "e \"A\""));
    EXPECT_EQ(F.Db().GetAddressLabel(zones[0]), QByteArray("l'entr\xE9" "e \"A\""));
    EXPECT_EQ(F.Db().GetAddressLabel(zones[1]), QByteArray("Zone-n\xB0" "2"));

    const QByteArrayList before = F.Rows("SELECT IDAdresse, Libelle FROM adresse ORDER BY 1");
    // Joined into the statement, this text would make the condition true for every row, so the
    // update would rename all the nodes and the delete would empty the table. The comparison with
    // the earlier rows would catch either.
    EXPECT_FALSE(F.Db().UpdateAddressLabelText(first + " OR 1 = 1", "x"));
    EXPECT_FALSE(F.Db().DeleteAddressText(first + " OR 1 = 1"));
    EXPECT_EQ(F.Messages.Shown.size(), 2);
    EXPECT_EQ(F.Rows("SELECT IDAdresse, Libelle FROM adresse ORDER BY 1"), before);

    ASSERT_TRUE(F.Db().DeleteAddressText(QByteArray::number(zones[1])));
    // The deleted node's type reads as -1 while its neighbours keep type 9, so the delete took one
    // row only.
    EXPECT_EQ(F.Db().GetAddressType(zones[1]), -1);
    EXPECT_EQ(F.Db().GetAddressType(zones[0]), 9);
    EXPECT_EQ(F.Db().GetAddressType(zones[2]), 9);
}

// Reading an identifier that has no row is an ordinary result and not an error: each read gives
// its own "nothing" value and no message is shown.
TEST_F(Database, RecordsWithoutRow)
{
    EXPECT_EQ(F.Db().ReadCmsi(12345).IDCMSI, -1);
    EXPECT_EQ(F.Db().ReadFonction(12345).Adresse, -1);
    EXPECT_EQ(F.Db().ReadVoieTrans(12345).IDVOIETRANS, -1);
    // A zone record is checked by its start values, a false flag and an empty label, so from these
    // fields alone a missing zone looks like one that has no settings.
    const TInfoZone zone = F.Db().ReadZone(12345);
    EXPECT_FALSE(zone.Tempo);
    EXPECT_TRUE(zone.Libelle.isEmpty());
    EXPECT_EQ(F.Db().GetAddressType(12345), -1);
    EXPECT_EQ(F.Db().GetAddressLabel(12345), QByteArray());
    EXPECT_EQ(F.Db().GetVoieModeId(12345), -1);
    EXPECT_EQ(F.Db().GetVoieModeType(12345), QByteArray());

    // A function row whose adresse row is gone: the join finds nothing.
    const int cmsi = F.Db().InsertCmsi(1, "DCAD", "ADAB");
    const int rack = F.Db().InsertRack(1, cmsi);
    const int fonction = F.Db().InsertFonction(1, rack, 1, false);
    // DeleteAddress takes only the adresse row, which leaves the function's own row behind, as the
    // check below needs. DeleteFonction removes both.
    ASSERT_TRUE(F.Db().DeleteAddress(fonction));
    EXPECT_EQ(F.Db().ReadFonction(fonction).Adresse, -1);
    EXPECT_TRUE(F.Messages.Shown.isEmpty());
}

TEST_F(Database, RecordsReadNullColumnsAsStartValues)
{
    const int ecs = F.Db().InsertEcs(1);
    const int a = F.Db().InsertZone(1, ecs);
    const int b = F.Db().InsertZone(2, ecs);
    const int c = F.Db().InsertZone(3, ecs);
    // One column is NULL and the other is 1 in the same row, so the checks show that a NULL reads
    // as false without disturbing its neighbour.
    ASSERT_TRUE(F.Db().ExecuteSql("UPDATE zone SET Tempo = NULL, NoBlocage = 1 WHERE IdZone = " + QByteArray::number(a) + ";"));
    ASSERT_TRUE(F.Db().ExecuteSql("UPDATE adresse SET Libelle = NULL WHERE IDAdresse = " + QByteArray::number(b) + ";"));
    const TInfoZone zoneA = F.Db().ReadZone(a);
    EXPECT_FALSE(zoneA.Tempo);
    EXPECT_TRUE(zoneA.NoBlocage);
    // The order of these reads matters: zone c, which has a label, is read just before zone b,
    // whose label is NULL. Text kept from the earlier record would then appear in b.
    EXPECT_EQ(F.Db().ReadZone(c).Libelle, QStringLiteral("Zone-n°3"));
    EXPECT_TRUE(F.Db().ReadZone(b).Libelle.isEmpty()); // not the text of the zone read before
}

// Dates are shown as day/month/year without leading zeros: 2011-01-01 becomes 1/1/2011. The second
// date has a day above 12, so swapping day and month could not go unnoticed.
TEST_F(Database, HeaderDatesAsDayMonthYear)
{
    struct Case {
        const char *date;
        const char *text;
    };
    for (const Case &c : {Case{"2011-01-01", "1/1/2011"}, Case{"2011-12-25", "25/12/2011"}}) {
        ASSERT_TRUE(F.Db().ExecuteSql(QByteArray("UPDATE infobase SET Creation = '") + c.date + "', Modification = '" +
                                      c.date + "' WHERE ID = 1;"));
        const TInfoBase info = F.Db().ReadInfoBase();
        EXPECT_EQ(info.CreationText, QString::fromLatin1(c.text));
        EXPECT_EQ(info.ModificationText, QString::fromLatin1(c.text));
    }
    // The header still holds the loop's last date, 25 December 2011, now read through the separate
    // year, month and day fields.
    const TInfoBase info = F.Db().ReadInfoBase();
    EXPECT_EQ(info.Version, QStringLiteral("1.01"));
    EXPECT_EQ(info.CreationYear, 2011);
    EXPECT_EQ(info.CreationMonth, 12);
    EXPECT_EQ(info.CreationDay, 25);
}

TEST_F(Database, RecordReaderLetsADatabaseErrorLeave)
{
    ASSERT_TRUE(F.Db().ExecuteSql("DELETE FROM infobase;"));
    EXPECT_EQ(F.Db().ReadInfoBase().Number, -1); // no row is not an error
    // A header without its creation date cannot be read as a valid header.
    ASSERT_TRUE(IsLoaded(F.Db().LoadProject(F.DefaultScript(), false, "1.01")));
    // The column does not accept NULL as created, so the constraint has to go before the update
    // below can succeed.
    ASSERT_TRUE(F.Db().ExecuteSql("ALTER TABLE infobase ALTER COLUMN Creation DROP NOT NULL;"));
    ASSERT_TRUE(F.Db().ExecuteSql("UPDATE infobase SET Creation = NULL;"));
    // Unlike the list and single-value reads, which show a message and return -1, this reader
    // throws. The caller must catch the error and decide what to show.
    EXPECT_THROW(F.Db().ReadInfoBase(), fb::Error);
    EXPECT_TRUE(F.Messages.Shown.isEmpty()); // the reader shows nothing itself
    // The object goes on working after the error.
    EXPECT_TRUE(F.Db().AddLink(1, 2));
    EXPECT_EQ(F.Rows("SELECT * FROM matricage"), QByteArrayList{"1|2"});
}

// The system outputs of the default configuration, "Actif sur anomalie PA" and "PS" among them;
// none of them is offered on channel 5.
TEST_F(Database, DefaultSystemOutputModes)
{
    std::array<TmodeDas, kModesDasSize> modes{};
    F.Db().SelectModesDas("systeme", modes, false);
    // The closing 0 is checked too: the array started out zeroed, so an identifier of 0 marks the
    // first unused entry and tells a caller where the list ends. Positions 9 and 10 hold modes 29
    // and 30.
    const int expected[] = {14, 15, 16, 17, 18, 19, 20, 21, 22, 29, 30, 0};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(modes[i].IDModeDas, expected[i]) << i;
    EXPECT_EQ(modes[9].ModeName, QByteArray("Active sur anomalie PA"));
    EXPECT_EQ(modes[10].ModeName, QByteArray("Active sur anomalie PS"));

    std::array<TmodeDas, kModesDasSize> channel5{};
    // With true, only modes offered on channel 5 are returned. No system output is, so the very
    // first entry stays 0.
    F.Db().SelectModesDas("systeme", channel5, true);
    EXPECT_EQ(channel5[0].IDModeDas, 0);
}

// The typed reads tell a missing row from a failure by their result alone, and give every column
// as stored: a label holding any character, NULL numbers as the value each read names.
TEST_F(Database, TypedReadsGiveNoRowAsEmptyAndColumnsAsStored)
{
    // For the whole-configuration read an optional with a value but no rows means the read worked
    // and the tables are empty; no value means it failed. ReadAddressLabel and ReadEcsPort instead
    // use no value for a missing row.
    const std::optional<ConfigurationRows> empty = F.Db().ReadConfigurationRows();
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->Addresses.empty());
    EXPECT_TRUE(empty->Links.empty());
    EXPECT_FALSE(F.Db().ReadAddressLabel(12345).has_value());
    EXPECT_TRUE(F.Db().ReadDeviceLabels(12345).empty());
    EXPECT_TRUE(F.Db().ReadEcsZones(12345).empty());
    EXPECT_FALSE(F.Db().ReadEcsPort(12345).has_value());
    EXPECT_EQ(F.Db().GetFonctionDelay(12345), -1);

    const int ecs = F.Db().InsertEcs(1);
    const int zone = F.Db().InsertZone(2, ecs);
    const int unlabelled = F.Db().InsertZone(1, ecs);
    const QByteArray id = QByteArray::number(zone);
    ASSERT_TRUE(F.Db().UpdateAddressLabel(zone, "a|b;'c"));
    ASSERT_TRUE(F.Db().ExecuteSql("UPDATE adresse SET Libelle = NULL WHERE IDAdresse = " +
                                  QByteArray::number(unlabelled) + ";"));
    ASSERT_TRUE(F.Db().ExecuteSql("UPDATE zone SET Tempo = NULL, NoBlocage = 1 WHERE IdZone = " + id + ";"));
    ASSERT_TRUE(F.Db().ExecuteSql("UPDATE ecs SET NumPort = NULL;"));
    // A line device with neither number nor label, placed under the zone. It serves twice: the
    // configuration read must skip it, and the device read must return it with start values.
    ASSERT_TRUE(F.Db().ExecuteSql("INSERT INTO adresse (IDAdresse, IdType, Parent, Adresse) VALUES (900, 10, " + id +
                                  ", NULL);"));
    // A link without a master. NULL does not read as the same number everywhere: -1 here and for a
    // device's number, but 0 for the ECS port.
    ASSERT_TRUE(F.Db().ExecuteSql("INSERT INTO matricage VALUES (NULL, " + id + ");"));

    const std::optional<ConfigurationRows> rows = F.Db().ReadConfigurationRows();
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->Addresses.size(), 3u); // the line device is left out
    // Rows are picked out by identifier because the test does not rely on the order in which they
    // are returned.
    for (const AddressRow &row : rows->Addresses) {
        if (row.Id == zone) {
            EXPECT_EQ(row.Type, 9);
            EXPECT_EQ(row.Parent, ecs);
            EXPECT_EQ(row.Number, 2);
            EXPECT_EQ(row.Label, QByteArray("a|b;'c"));
        }
        if (row.Id == unlabelled) {
            EXPECT_TRUE(row.Label.isEmpty());
        }
    }
    ASSERT_EQ(rows->Ecs.size(), 1u);
    EXPECT_EQ(rows->Ecs[0].Port, 0);
    ASSERT_EQ(rows->Links.size(), 1u);
    EXPECT_EQ(rows->Links[0].Master, -1);
    EXPECT_EQ(rows->Links[0].Slave, zone);

    EXPECT_EQ(F.Db().ReadAddressLabel(zone), std::optional<QByteArray>("a|b;'c"));
    // A NULL label comes back as a present but empty text, while a missing row gives no value at
    // all, so the two cases stay distinct.
    EXPECT_EQ(F.Db().ReadAddressLabel(unlabelled), std::optional<QByteArray>(QByteArray()));
    EXPECT_EQ(F.Db().ReadEcsPort(ecs), std::optional<int>(0));
    // Line devices only: the ECS's zones are none. The device without a number comes first.
    EXPECT_TRUE(F.Db().ReadDeviceLabels(ecs).empty());
    ASSERT_TRUE(F.Db().ExecuteSql("INSERT INTO adresse (IDAdresse, IdType, Parent, Adresse, Libelle) VALUES (901, 10, " +
                                  id + ", 1, 'd|1');"));
    const std::vector<NumberedLabel> devices = F.Db().ReadDeviceLabels(zone);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].Number, -1);
    EXPECT_EQ(devices[0].Label, QByteArray());
    EXPECT_EQ(devices[1].Number, 1);
    EXPECT_EQ(devices[1].Label, QByteArray("d|1"));
    const std::vector<EcsZoneRow> zones = F.Db().ReadEcsZones(ecs);
    ASSERT_EQ(zones.size(), 2u);
    // The two zones may come in either order, so the one under test is found by its identifier.
    const EcsZoneRow &read = zones[0].Id == zone ? zones[0] : zones[1];
    EXPECT_EQ(read.Id, zone);
    EXPECT_FALSE(read.Zone.Tempo);
    EXPECT_TRUE(read.Zone.NoBlocage);
    EXPECT_EQ(read.Zone.Libelle, QStringLiteral("a|b;'c"));
    EXPECT_TRUE(F.Messages.Shown.isEmpty());
}

TEST_F(Database, TypedReadsReportAFailureApartFromNoRow)
{
    F.Db().InsertEcs(1);
    // The engine refuses to drop a table that a stored procedure still uses, so the procedures go
    // first. Without the zone table, any read of it has to fail.
    ASSERT_TRUE(F.Db().ExecuteSql("DROP PROCEDURE DUMPZONE;"));
    ASSERT_TRUE(F.Db().ExecuteSql("DROP PROCEDURE INSERT_ZONE;"));
    ASSERT_TRUE(F.Db().ExecuteSql("DROP TABLE zone;"));
    F.Messages.Shown.clear();
    // The whole-configuration read shows the engine's message once and gives no rows at all.
    EXPECT_FALSE(F.Db().ReadConfigurationRows().has_value());
    EXPECT_EQ(F.Messages.Shown.size(), 1);
    // The compile's reads let the error leave, as the records do.
    EXPECT_THROW(F.Db().ReadEcsZones(1), fb::Error);
    // The count has not moved, so the read that threw showed nothing itself.
    EXPECT_EQ(F.Messages.Shown.size(), 1);
}

TEST_F(Database, ModesByTypeStopAtThirtyFive)
{
    std::array<TmodeDas, kModesDasSize> modes{};
    F.Db().SelectModesDas("aucun", modes, false);
    EXPECT_EQ(modes[0].IDModeDas, 0);

    // The default modes are replaced by 36 rows of one type, one more than the 35 the list takes.
    ASSERT_TRUE(F.Db().ExecuteSql("DELETE FROM modedas;"));
    // Voie5 receives id % 2, so the odd identifiers are the ones offered on channel 5 and the even
    // ones are not.
    for (int id = 1; id <= 36; ++id) {
        ASSERT_TRUE(F.Db().ExecuteSql("INSERT INTO modedas (IDModeDas, NomMode, Type, Voie5) VALUES (" +
                                      QByteArray::number(id) + ", 'm" + QByteArray::number(id) + "', 'sortie', " +
                                      QByteArray::number(id % 2) + ");"));
    }
    F.Db().SelectModesDas("sortie", modes, false);
    EXPECT_EQ(modes[0].IDModeDas, 1);
    EXPECT_EQ(modes[0].ModeName, QByteArray("m1"));
    EXPECT_EQ(modes[34].IDModeDas, 35);

    std::array<TmodeDas, kModesDasSize> channel5{};
    F.Db().SelectModesDas("sortie", channel5, true);
    EXPECT_EQ(channel5[0].IDModeDas, 1);
    EXPECT_EQ(channel5[1].IDModeDas, 3);
    // The odd numbers from 1 to 35 are 18 modes, filling positions 0 to 17, so position 18 is the
    // first unused one.
    EXPECT_EQ(channel5[18].IDModeDas, 0);
}

TEST_F(Database, ElementUpdates)
{
    const int cmsi = F.Db().InsertCmsi(1, "DCAD", "ADAB");
    std::array<unsigned char, 48> logo{};
    ASSERT_TRUE(F.Db().UpdateCmsi(cmsi, true, false, true, false, "ABCD", "DCBA", 2, logo));
    // This call reverses the four flags of the first and changes the logo option from 2 to 1, so
    // the values read below can only come from the second update.
    ASSERT_TRUE(F.Db().UpdateCmsi(cmsi, false, true, false, true, "NULL", "BBBB", 1, logo));
    const TInfoCMSI info = F.Db().ReadCmsi(cmsi);
    EXPECT_EQ(info.IDCMSI, cmsi);
    EXPECT_EQ(info.CodNiv2, QStringLiteral("ABCD")); // "NULL" leaves the code as it was
    EXPECT_EQ(info.CodNiv3, QStringLiteral("BBBB"));
    EXPECT_EQ(info.Sortie12, 0);
    EXPECT_EQ(info.BlocETEhiver, 1);
    EXPECT_EQ(info.MaskDgt, 1);
    EXPECT_EQ(info.OptionLogo, 1);
    EXPECT_EQ(F.Db().GetCmsiLogoOption(cmsi), 1);
    EXPECT_EQ(F.Db().GetCmsiLogoOption(cmsi + 1000), -1);
    // Each of the 48 logo bytes is stored as its decimal value and a dash. Zero gives "0-", two
    // characters, which makes 96 in all.
    EXPECT_EQ(info.ImageLogo, QString(QStringLiteral("0-")).repeated(48));
    EXPECT_EQ(F.Db().GetCmsiLogoImage(cmsi).size(), 96);

    const int ecs = F.Db().InsertEcs(2);
    ASSERT_TRUE(F.Db().UpdateEcsPort(ecs, 3));
    EXPECT_EQ(F.Db().GetEcsPort(ecs), 3);
    const int zone = F.Db().InsertZone(4, ecs);
    ASSERT_TRUE(F.Db().UpdateZone(zone, 1, 0));
    EXPECT_TRUE(F.Db().ReadZone(zone).Tempo);

    const int bus = F.Db().InsertBus(1, cmsi);
    const int module = F.Db().InsertRTX4(1, bus, 1);
    const int channel = F.Db().InsertVoie(1, module, 1);
    // A channel has its settings in a row of its own, which InsertVoie does not create; it must
    // exist before UpdateVoieTrans has anything to change.
    ASSERT_TRUE(F.Db().InsertVoieTrans(channel));
    // The settings are passed as SQL assignments, so the caller writes the column names and puts
    // the quotes around text values.
    ASSERT_TRUE(F.Db().UpdateVoieTrans(channel, "Temporisation = 12, ModeSortie = 'rupture', NbKveb = 4"));
    const TInfoVoie voie = F.Db().ReadVoieTrans(channel);
    EXPECT_EQ(voie.IDVOIETRANS, channel);
    EXPECT_EQ(voie.Temporisation, 12);
    EXPECT_EQ(voie.ModeSortie, QStringLiteral("rupture"));
    EXPECT_EQ(F.Db().GetVoieOutputMode(channel), QByteArray("rupture"));
    EXPECT_EQ(voie.Libelle, QStringLiteral("Voie-n°1"));
    ASSERT_TRUE(F.Db().DeleteVoieTrans(channel));
    EXPECT_EQ(F.Db().ReadVoieTrans(channel).IDVOIETRANS, -1);
    EXPECT_EQ(F.Db().GetAddressLabel(channel), QByteArray("Voie-n\xB0" "1")); // the adresse row stays

    EXPECT_TRUE(F.Db().UpdateAddress(channel, {{"Libelle", "renamed; \"x\""}}));
    EXPECT_EQ(F.Db().GetAddressLabel(channel), QByteArray("renamed; \"x\""));
    // The names in the list must be plain column names. One that carries SQL of its own is refused
    // with false.
    EXPECT_FALSE(F.Db().UpdateAddress(channel, {{"Libelle = 'x' --", "y"}}));
    // The parent stays the same module, so this move changes only the channel's number, from 1 to
    // 4.
    EXPECT_TRUE(F.Db().MoveAddress(channel, module, 4));
    EXPECT_EQ(F.Db().GetAddressNumber(channel), 4);
}

// The compile reads a bus's channel records at once: each exactly as the record of that one
// channel reads, every column included; a channel without its voietrans row and the channels of
// another bus are left out.
TEST_F(Database, BusChannelRecordsReadAsEachChannelAlone)
{
    const int cmsi = F.Db().InsertCmsi(1, "DCAD", "ADAB");
    const int bus = F.Db().InsertBus(1, cmsi);
    const int otherBus = F.Db().InsertBus(2, cmsi);
    // One entry for each channel that gets a row, taken in order of creation. The first sets many
    // columns to distinct values, and the second sets NbKveb to NULL so that both reads must treat
    // it alike.
    const QByteArray settings[] = {
        "IdMode = 11, TypeAdr = 'gorn212', NbKveb = 10, EntreeNO = 1, Duree = 7, Temporisation = 12, "
        "Reboucle = 1, ModeSortie = 'emission', Filtrage = 2, OPT1 = 1, OPT5 = 5",
        "IdMode = 27, TypeAdr = 'kveb', NbKveb = NULL",
        "IdMode = 9, TypeAdr = 'dm', NbKveb = 4",
    };
    std::vector<int> withRows;
    for (int m = 1; m <= 2; ++m) {
        const int module = F.Db().InsertRTX4(m, bus, 1);
        for (int c = 1; c <= 2; ++c) {
            const int channel = F.Db().InsertVoie(c, module, m);
            if (m == 2 && c == 2)
                continue; // no voietrans row
            ASSERT_TRUE(F.Db().InsertVoieTrans(channel));
            // withRows grows only after this call, so its size is the index of the next unused
            // settings entry: 0, 1, then 2.
            ASSERT_TRUE(F.Db().UpdateVoieTrans(channel, settings[withRows.size()]));
            withRows.push_back(channel);
        }
    }
    // Labels are stored as CP1252 bytes, so the accented text is converted before writing and has
    // to come back as the same Unicode text.
    ASSERT_TRUE(F.Db().UpdateAddressLabel(withRows[0], toCp1252(QStringLiteral("Entrée é"))));
    // A complete channel with its settings row, but on the second bus. Only its bus can keep it
    // out of the result.
    const int elsewhere = F.Db().InsertVoie(1, F.Db().InsertRTX4(1, otherBus, 2), 1);
    ASSERT_TRUE(F.Db().InsertVoieTrans(elsewhere));

    const std::vector<TInfoVoie> read = F.Db().ReadBusVoieTrans(bus);
    std::vector<int> ids;
    for (const TInfoVoie &row : read) {
        ids.push_back(row.IDVOIETRANS);
        const TInfoVoie alone = F.Db().ReadVoieTrans(row.IDVOIETRANS);
        SCOPED_TRACE(row.IDVOIETRANS);
        EXPECT_EQ(row.IdMode, alone.IdMode);
        EXPECT_EQ(row.TypeAdr, alone.TypeAdr);
        EXPECT_EQ(row.EntreeNO, alone.EntreeNO);
        EXPECT_EQ(row.Duree, alone.Duree);
        EXPECT_EQ(row.Temporisation, alone.Temporisation);
        EXPECT_EQ(row.Reboucle, alone.Reboucle);
        EXPECT_EQ(row.ModeSortie, alone.ModeSortie);
        EXPECT_EQ(row.Filtrage, alone.Filtrage);
        EXPECT_EQ(row.NbKveb, alone.NbKveb);
        EXPECT_EQ((std::array<int, 5>{row.OPT1, row.OPT2, row.OPT3, row.OPT4, row.OPT5}),
                  (std::array<int, 5>{alone.OPT1, alone.OPT2, alone.OPT3, alone.OPT4, alone.OPT5}));
        EXPECT_EQ(row.Libelle, alone.Libelle);
    }
    // The bus read's order is not relied on. withRows is already ascending, because identifiers
    // grow with each insert, so sorting ids is enough to compare the two.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, withRows);

    // The first channel's columns as written, so that the comparison above compared something.
    const auto first = std::find_if(read.begin(), read.end(), [&](const TInfoVoie &row) { return row.IDVOIETRANS == withRows[0]; });
    ASSERT_NE(first, read.end());
    EXPECT_EQ(first->TypeAdr, QStringLiteral("gorn212"));
    EXPECT_EQ(first->NbKveb, 10);
    EXPECT_EQ(first->Filtrage, 2);
    EXPECT_EQ(first->OPT5, 5);
    EXPECT_EQ(first->Libelle, QStringLiteral("Entrée é"));
    EXPECT_TRUE(F.Db().ReadBusVoieTrans(12345).empty());
}

TEST_F(Database, MultiStatementDeletesLandWholeOrNotAtAll)
{
    const int cmsi = F.Db().InsertCmsi(1, "DCAD", "ADAB");
    const int rack = F.Db().InsertRack(1, cmsi);
    const int fonction = F.Db().InsertFonction(1, rack, 1, false);
    // The table accepts a link to 777 although no such node exists, so one row is enough to check
    // that DeleteFonction takes the links along.
    ASSERT_TRUE(F.Db().AddLink(fonction, 777));
    ASSERT_TRUE(F.Db().DeleteFonction(fonction));
    // One call has to clear three tables: the link, the function's own row and its adresse row.
    EXPECT_TRUE(F.Rows("SELECT * FROM matricage").isEmpty());
    EXPECT_TRUE(F.Rows("SELECT * FROM fonction WHERE IDFonction = " + QByteArray::number(fonction)).isEmpty());
    EXPECT_EQ(F.Db().GetAddressType(fonction), -1);

    // A batch whose second statement fails leaves the first undone.
    const int ecs = F.Db().InsertEcs(1);
    ASSERT_TRUE(F.Db().AddLink(ecs, 5));
    {
        // While the batch lives, the calls on the database share its transaction instead of
        // committing one by one. The braces end it before the rows are read again below.
        FireBEmbed::Batch batch(F.Db());
        // True means only that the statement ran. Its effect lasts only if the batch commits, and
        // here it is undone.
        EXPECT_TRUE(F.Db().DeleteLinks(ecs));
        EXPECT_FALSE(F.Db().ExecuteSql("DELETE FROM nowhere;"));
        // Commit reports false once a statement in the batch has failed, so a caller can rely on
        // this one result instead of checking every step.
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(F.Rows("SELECT * FROM matricage"), QByteArrayList{QByteArray::number(ecs) + "|5"});
    // The only message comes from the failed statement; the refused Commit adds none.
    EXPECT_EQ(F.Messages.Shown.size(), 1);
}

} // namespace
