// A damaged working database, a database in use, and the probe that tries the working database
// where a hang or a crash of the engine cannot take the editor with it. The damage is done by the
// tests to their own copies of the built database; a damage that crashes or hangs the engine is
// only ever opened by a child process (tests/editor/shell/WorkingDatabaseTest.cpp).
#include "DamagedDatabase.h"
#include "DatabaseFixture.h"
#include "DatabaseProbe.h"
#include "FreshDatabase.h"
#include "fb/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cerrno>

#include <gtest/gtest.h>

#include <ibase.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The expected sentences are written out here instead of being taken from the program, so a change
// of wording there fails these tests until this text is changed too.
const QString kDamaged = QStringLiteral("La base de données de travail de SolvanePc est endommagée.");
const QString kInUse = QStringLiteral("La base de données de travail est déjà utilisée par un autre SolvanePc. "
                                      "Fermez l'autre SolvanePc, puis recommencez.");
// The line above the engine's own text, below what the installer reads first.
const QString kEngine = QStringLiteral("Message du moteur de base de données :\n");

// No database is opened here. Each row builds an fb::Error directly from the engine's text, its
// list of status codes and a system error number, then checks the kind derived from them and the
// message composed for that kind.
TEST(DatabaseErrorMeaning, DamageUseAndFailedWritesAreSaidFirstInFrenchWithTheEnginesTextBelow)
{
    // Two lines, so that a message keeping only the first line of the engine's text would fail the
    // comparison.
    const QString engine = QStringLiteral("engine line 1\n-engine line 2");
    const QString introduced = kEngine + engine;
    // The first code alone does not decide the kind: isc_io_error opens rows that end as Damaged,
    // InUse, Other and Unwritable, and the code after it makes the difference.
    struct Case {
        const char *what;
        std::vector<long> codes;
        fb::Trouble kind;
        QString message;
        // Zero means that no reason is known. In the two rows about writing, ENOSPC adds the words
        // about the full disk to the sentence, while the kind stays Unwritable either way.
        int system = 0; // the system's error number
    };
    const Case cases[] = {
        {"not a database", {isc_io_error, isc_bad_db_format}, fb::Trouble::Damaged, kDamaged + "\n\n" + introduced},
        {"page of the wrong kind", {isc_db_corrupt, isc_page_type_err}, fb::Trouble::Damaged, kDamaged + "\n\n" + introduced},
        {"internal check", {isc_bug_check}, fb::Trouble::Damaged, kDamaged + "\n\n" + introduced},
        {"read past the end", {isc_io_error, isc_io_read_err}, fb::Trouble::Damaged, kDamaged + "\n\n" + introduced},
        {"page that looks encrypted", {isc_no_crypt_plugin}, fb::Trouble::Damaged, kDamaged + "\n\n" + introduced},
        {"held by another process", {isc_io_error, isc_already_opened}, fb::Trouble::InUse, kInUse + "\n\n" + introduced},
        {"missing file", {isc_io_error, isc_io_open_err}, fb::Trouble::Other, engine},
        {"refused password", {isc_login}, fb::Trouble::Other, engine},
        {"a statement's own error", {isc_dsql_error, isc_dsql_relation_err}, fb::Trouble::Other, engine},
        {"an error of our own layer", {}, fb::Trouble::Other, engine},
        {"a write on a full disk", {isc_io_error, isc_io_write_err}, fb::Trouble::Unwritable,
         QStringLiteral("La base de données de travail de SolvanePc n'a pas pu être écrite : plus de place sur le "
                        "disque.\n\n") +
             introduced,
         ENOSPC},
        {"a write that failed without a reason", {isc_io_error, isc_io_write_err}, fb::Trouble::Unwritable,
         QStringLiteral("La base de données de travail de SolvanePc n'a pas pu être écrite.\n\n") + introduced},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fb::Error error(engine, c.codes, c.system);
        EXPECT_EQ(error.Kind(), c.kind);
        // For Trouble::Other the message is the engine's text alone, without the introducing line.
        // The other kinds put their French sentence first, then a blank line, then that line and
        // the text.
        EXPECT_EQ(error.Message(), c.message);
        EXPECT_EQ(error.EngineText(), engine);
    }
}

// A fresh copy of the built database in a folder of its own, damaged by the test before anything
// opens it.
class DamagedCopy : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so damage done in one test does not reach the
    // next. EXPECT is used because the ASSERT macros return from the function, which a constructor
    // does not allow.
    DamagedCopy()
    {
        EXPECT_TRUE(CopyBuiltDataFiles(Folder.path()));
    }

    // FireBEmbed is given only the folder, so this name has to stay the one it opens there.
    // Otherwise the damage would be done to a file that the engine does not read.
    QString File() const { return Folder.file(QStringLiteral("kaldorenDB.FDB")); }

    // Declared before Folder, so it is built first and destroyed last. Both outlive the
    // connections, which are locals of the test bodies.
    DatabaseFixture Own; // the engine's lock folder of this process
    TempDir Folder;
};

TEST_F(DamagedCopy, AnUnreadableFileIsReportedAsADamagedDatabase)
{
    // The damage has to come before FireBEmbed is built, because its constructor already opens the
    // database. A failed open is seen through Connected() and the recorded messages.
    ASSERT_TRUE(DamageDatabase(File(), Damage::HeaderErased));
    RecordingMessages messages;
    FireBEmbed db(messages, Folder.path());
    EXPECT_FALSE(db.Connected());
    // ASSERT, because first() on the next line needs a list that is not empty.
    ASSERT_EQ(messages.Shown.size(), 1);
    const QString shown = messages.Shown.first();
    EXPECT_TRUE(shown.startsWith(kDamaged + "\n\n" + kEngine)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("is not a valid database"))) << shown.toStdString();
}

// For a missing file fb::Error gives only the engine's text, as the table above shows. The
// sentence about opening and the introducing line expected here are therefore added on the way
// from that error to the user.
TEST_F(DamagedCopy, AFileThatCannotBeOpenedSaysSoFirst)
{
    QFile::remove(File());
    RecordingMessages messages;
    FireBEmbed db(messages, Folder.path());
    EXPECT_FALSE(db.Connected());
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown.first().startsWith(
        QStringLiteral("La base de données de travail de SolvanePc n'a pas pu être ouverte.\n\n") + kEngine))
        << messages.Shown.first().toStdString();
}

// Here the open succeeds and the damage is met only when a project is loaded. The project is the
// 000.sql copied along with the database, which the test leaves as it was.
TEST_F(DamagedCopy, ADamagedSchemaIsNotBlamedOnTheProjectFile)
{
    ASSERT_TRUE(DamageDatabase(File(), Damage::SchemaPagesErased));
    RecordingMessages messages;
    FireBEmbed db(messages, Folder.path());
    ASSERT_TRUE(db.Connected()) << "the damage is in the schema's pages, not in what the open reads";
    EXPECT_FALSE(IsLoaded(db.LoadProject(Folder.file(QStringLiteral("000.sql")), false, "1.01")));
    ASSERT_FALSE(messages.Shown.isEmpty());
    // contains() on the list looks for an entry equal to the whole text. A longer message with
    // these words in it is caught by the loop below, which wants each message to begin with the
    // sentence about damage.
    EXPECT_FALSE(messages.Shown.contains(QStringLiteral("Version de Fichier incompatible")))
        << messages.Shown.join("\n---\n").toStdString();
    for (const QString &shown : messages.Shown)
        EXPECT_TRUE(shown.startsWith(kDamaged + "\n\n")) << shown.toStdString();
}

TEST_F(DamagedCopy, ADatabaseHeldByAnotherProgramIsSaidToBeInUse)
{
    // Another program of the same user holds the file through its own embedded engine, as another
    // SolvanePc would.
    QProcess other;
    // Errors of the child are read together with its output, so they appear in the failure text if
    // the answer does not come.
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QStringLiteral(SOLVANE_ISQL), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                               QStringLiteral("-password"), QStringLiteral("quillbend"), File()});
    ASSERT_TRUE(other.waitForStarted(10000));
    // Having the answer to a query proves that the child has the database open. A started process
    // alone would not, and FireBEmbed could then get to the file first.
    other.write("select 'held' from rdb$database;\n");
    QByteArray said;
    while (!said.contains("held") && other.waitForReadyRead(30000))
        said += other.readAll();
    ASSERT_TRUE(said.contains("held")) << said.toStdString();

    RecordingMessages messages;
    {
        FireBEmbed db(messages, Folder.path());
        EXPECT_FALSE(db.Connected());
    }
    // The end of its input makes the child finish. This is done before the ASSERT below, which
    // could otherwise leave the test with the child still running.
    other.closeWriteChannel();
    other.waitForFinished(30000);
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown.first().startsWith(kInUse + "\n\n")) << messages.Shown.first().toStdString();
}

// The replacement of a damaged database counts on the engine's own lock on the file it holds: the
// engine of an editor at work, not a lock a test takes in its place, refuses the lock to any other
// taker, and so the replacement renames nothing.
TEST_F(DamagedCopy, TheEnginesLockOnItsDatabaseKeepsTheReplacementAway)
{
    // Taken before the engine opens the file. The identity tells ReplaceWorking which file it is
    // meant to replace, and later shows that the same file still stands at that name.
    const std::optional<FileIdentity> found = IdentityOf(File());
    ASSERT_TRUE(found);
    const QByteArray before = readFile(File());
    // A flock belongs to one opening of the file, not to the process, so this second opening
    // conflicts with the engine's even though both are in this process. LOCK_NB makes a held lock
    // an immediate refusal instead of a wait, and closing the descriptor drops a lock that was
    // obtained. A failed open also gives false; the expectation of true after the block shows that
    // the file can be opened and locked.
    const auto lockTaken = [this] {
        const int fd = ::open(QFile::encodeName(File()).constData(), O_RDONLY | O_CLOEXEC);
        const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0)
            ::close(fd);
        return taken;
    };
    {
        RecordingMessages messages;
        FireBEmbed db(messages, Folder.path());
        ASSERT_TRUE(db.Connected()) << messages.Shown.join('\n').toStdString();
        EXPECT_FALSE(lockTaken()) << "the engine holds no lock on its database";

        // Built after db and so destroyed before it. Both are gone when the folder is listed
        // below, and the list then has to show the two original files and nothing left over from
        // the attempt.
        FreshDatabase fresh(Folder.path(), BuildBinFolder() + QStringLiteral("kaldorenDB-origine.FDB"));
        ASSERT_FALSE(fresh.Path().isEmpty()) << fresh.Failure().toStdString();
        const FreshDatabase::Result replaced = fresh.ReplaceWorking(*found, QDateTime::currentDateTime());
        EXPECT_EQ(replaced.Done, FreshDatabase::Outcome::InUse) << replaced.Why.toStdString();
        EXPECT_EQ(replaced.KeptAs, QString());
        EXPECT_TRUE(IdentityOf(File()) == found) << "the database in use stays at its name";
    }
    EXPECT_TRUE(lockTaken()) << "the lock goes with the engine's attachment";
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("000.sql"), QStringLiteral("kaldorenDB.FDB")}));
    // Only the sizes are compared, because attaching to a Firebird database can itself write to
    // its pages.
    EXPECT_EQ(readFile(File()).size(), before.size());
}

TEST_F(DamagedCopy, TheProbeInThisProcessJudgesTheFile)
{
    struct Case {
        const char *what;
        std::optional<Damage> damage;
        bool removed;
        ProbeVerdict verdict;
        const char *engineSays;
        const char *table = nullptr; // a table added to the file before the probe
    };
    const Case cases[] = {
        {"sound", std::nullopt, false, ProbeVerdict::Sound, ""},
        {"header erased", Damage::HeaderErased, false, ProbeVerdict::Damaged, "is not a valid database"},
        {"schema pages erased", Damage::SchemaPagesErased, false, ProbeVerdict::Damaged, "wrong page type"},
        {"no file", std::nullopt, true, ProbeVerdict::NotOpened, "No such file"},
        // Names the engine keeps as written, which only a quoted name reaches.
        {"a table named in lower case with a blank and a quote", std::nullopt, false, ProbeVerdict::Sound, "",
         "\"mes \"\"notes\"\"\""},
    };
    // Each row works on its own copy in its own folder, so the file of the fixture stays sound as
    // the source for the next row.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const QString file = folder.file(QStringLiteral("kaldorenDB.FDB"));
        if (!c.removed) {
            ASSERT_TRUE(QFile::copy(File(), file));
            // QFile::copy carries over the permissions of the source. The owner needs to write
            // here, since a row may damage the file or add a table to it.
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        if (c.damage) {
            ASSERT_TRUE(DamageDatabase(file, *c.damage));
        }
        // The block closes this connection before the probe runs; left open, it would have the
        // probe meet a database in use.
        if (c.table) {
            RecordingMessages messages;
            FireBEmbed db(messages, folder.path());
            ASSERT_TRUE(db.Connected());
            // The name comes already quoted for SQL. The engine receives "mes ""notes""" and, as a
            // doubled quote stands for one, keeps the table as mes "notes".
            ASSERT_TRUE(db.ExecuteSql(QByteArray("create table ") + c.table + " (n integer);"));
        }
        const ProbeResult result = ProbeDatabaseFile(file);
        EXPECT_EQ(result.Verdict, c.verdict) << result.Details.toStdString();
        EXPECT_TRUE(result.Details.contains(QLatin1String(c.engineSays))) << result.Details.toStdString();
    }
}

// The parent's side of the probe, with stand-in children: what each kind of end is taken for.
TEST(DatabaseProbeWatch, EachEndOfTheChildIsJudged)
{
    struct Case {
        const char *what;
        QString script;
        int limitMs;
        ProbeVerdict verdict;
        QString details;
    };
    // A complete finding is a line with the verdict, the engine's words and a closing line. For
    // "saine" the shell prints solvane-sonde:saine, le moteur dit, solvane-sonde:fin, and only the
    // middle line is expected in Details. The trailing semicolon lets a row append a further
    // command.
    const QString finding = QStringLiteral("printf 'solvane-sonde:%1\\nle moteur dit\\nsolvane-sonde:fin\\n'; ");
    // The closing line decides whether a finding counts. With it, the verdict holds even if the
    // child then hangs past its limit; without it, a child that dies is taken for a crash although
    // it had announced a sound file. The sleeping rows use exec so that the sleep takes the place
    // of the shell, and ending the child ends the sleep too.
    const Case cases[] = {
        {"a sound file", finding.arg("saine"), 10000, ProbeVerdict::Sound, QStringLiteral("le moteur dit")},
        {"a damaged file", finding.arg("endommagee"), 10000, ProbeVerdict::Damaged, QStringLiteral("le moteur dit")},
        {"a file in use", finding.arg("utilisee"), 10000, ProbeVerdict::InUse, QStringLiteral("le moteur dit")},
        {"a file not opened", finding.arg("non-ouverte"), 10000, ProbeVerdict::NotOpened, QStringLiteral("le moteur dit")},
        {"a finding, then a child that does not end", finding.arg("endommagee") + "exec sleep 60", 1500,
         ProbeVerdict::Damaged, QStringLiteral("le moteur dit")},
        {"a crash", QStringLiteral("kill -SEGV $$"), 10000, ProbeVerdict::Crashed,
         QStringLiteral("Le moteur de base de données s'est arrêté brutalement en la lisant.")},
        {"an end without a finding", QStringLiteral("echo rien; exit 1"), 10000, ProbeVerdict::Crashed,
         QStringLiteral("Le moteur de base de données s'est arrêté en la lisant sans rien dire (code 1).")},
        {"a finding cut short", QStringLiteral("printf 'solvane-sonde:saine\\n'; kill -SEGV $$"), 10000,
         ProbeVerdict::Crashed, QStringLiteral("Le moteur de base de données s'est arrêté brutalement en la lisant.")},
        {"no answer", QStringLiteral("exec sleep 60"), 1000, ProbeVerdict::TimedOut,
         QStringLiteral("Le moteur de base de données ne répond plus après 1 s.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The sleeping children would last 60 seconds, so a watch that waited for them to end by
        // themselves would fail the bound of 30 seconds below.
        QElapsedTimer clock;
        clock.start();
        const ProbeResult result = WatchDatabaseProbe({QStringLiteral("/bin/sh"), {QStringLiteral("-c"), c.script}},
                                                      std::chrono::milliseconds(c.limitMs));
        EXPECT_EQ(result.Verdict, c.verdict);
        EXPECT_EQ(result.Details, c.details);
        // A child that does not end is ended: the watch never waits far past its limit.
        EXPECT_LT(clock.elapsed(), 30000);
    }
}

// A program that did not start is kept apart from one that crashed: NotRun says nothing about the
// database, so IsUnusable has to be false for it.
TEST(DatabaseProbeWatch, AProgramThatCannotStartGivesNoVerdict)
{
    const ProbeResult result = WatchDatabaseProbe({QStringLiteral("/nonexistent/SolvanePc"), {}}, std::chrono::seconds(5));
    EXPECT_EQ(result.Verdict, ProbeVerdict::NotRun);
    EXPECT_FALSE(IsUnusable(result.Verdict)) << "nothing is known of the file: it is not replaced";
}

} // namespace
