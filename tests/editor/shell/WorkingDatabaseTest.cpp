// The working database tried at start through the editor itself as the probe (the built
// SolvanePc with its hidden argument), on copies that the tests damage, and what the installer is
// then asked; the fresh copy of the program's database tried before it replaces or seeds anything.
#include "DamagedDatabase.h"
#include "DatabaseFixture.h"
#include "DialogPrompts.h"
#include "EditorFixture.h"
#include "EngineStartHeld.h"
#include "FileSizeLimit.h"
#include "FreshDatabase.h"
#include "MessageOuverture.h"
#include "OtherUser.h"
#include "ScriptedPrompts.h"
#include "WorkingDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDamaged = QStringLiteral("La base de données de travail de SolvanePc est endommagée.");
const QString kNotOpened = QStringLiteral("La base de données de travail de SolvanePc n'a pas pu être ouverte.");
const QString kInUse = QStringLiteral("La base de données de travail est déjà utilisée par un autre SolvanePc. "
                                      "Fermez l'autre SolvanePc, puis recommencez.");
const QString kTimedOut = QStringLiteral(
    "Le moteur de base de données n'a pas répondu à temps en essayant la base de données de travail de SolvanePc.");
// What the question says of the work the working database may hold, and of the old file.
const QString kOffer = QStringLiteral(
    "\n\nElle peut contenir du travail qui n'a pas encore été enregistré dans un fichier de projet : la copie neuve "
    "de la base du programme ne le reprend pas. L'ancienne base est gardée à côté sous le nom "
    "kaldorenDB-endommagee-AAAAMMJJ-HHMMSS.FDB (date et heure du remplacement).\n\nRemplacer la base de données de "
    "travail par une copie neuve ?\n\n");
// The line above the engine's own text.
const QString kEngine = QStringLiteral("Message du moteur de base de données :\n");

// Processes other than this one whose command line names the file.
QStringList processesNaming(const QString &file)
{
    QStringList found;
    const QString self = QString::number(::getpid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid == self || !pid.front().isDigit())
            continue;
        const QByteArray status = readFile(QStringLiteral("/proc/%1/status").arg(pid));
        if (status.contains("State:\tZ"))
            continue; // gone, not yet reaped
        if (readFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains(QFile::encodeName(file)))
            found.append(pid);
    }
    return found;
}

// The scripted prompts, with something done by "another SolvanePc" while a question is asked.
class PromptsWithAnother : public ScriptedPrompts {
public:
    bool AskYesNo(QWidget *owner, const QString &title, const QString &question) override
    {
        if (Meanwhile)
            Meanwhile();
        return ScriptedPrompts::AskYesNo(owner, title, question);
    }
    std::function<void()> Meanwhile;
};

class WorkingDatabase : public ::testing::Test {
protected:
    WorkingDatabase()
    {
        // The probe's engine keeps a few blocks for the whole process, as in every program here; a
        // crash of its engine is the signal itself, as in the program built without the sanitizers,
        // not the sanitizer's slow report of it.
        qputenv("ASAN_OPTIONS", "detect_leaks=0:handle_segv=0:handle_sigbus=0:symbolize=0");
        EXPECT_TRUE(CopyBuiltDataFiles(Data.path()));
        Sound = readFile(File());
        EXPECT_TRUE(QFile::copy(BuildBinFolder() + QStringLiteral("kaldorenDB-origine.FDB"), ProgramDatabase()));
    }

    QString File() const { return Data.file(QStringLiteral("kaldorenDB.FDB")); }
    // The working database as built, damaged; the files an earlier case kept aside are gone.
    bool DamageWorkingDatabase(Damage damage) const
    {
        for (const QString &kept : KeptFiles())
            QFile::remove(Data.file(kept));
        return writeFile(File(), Sound) && DamageDatabase(File(), damage);
    }
    // The program's database: a copy of the built one, which a test may damage.
    QString ProgramDatabase() const { return Program.file(QStringLiteral("kaldorenDB-origine.FDB")); }
    static QString BuiltEditor() { return BuildBinFolder() + QStringLiteral("SolvanePc"); }
    static ProbeCommand Probe(const QString &file) { return {BuiltEditor(), {QLatin1String(kProbeArgument), file}}; }
    // The probe with a lock folder of its own, started from `editor`.
    static std::function<ProbeCommand(const QString &)> ProbeWithLocks(const QString &lockFolder,
                                                                       const QString &editor = BuiltEditor())
    {
        return [lockFolder, editor](const QString &file) {
            return ProbeCommand{QStringLiteral("/usr/bin/env"),
                                {QStringLiteral("FIREBIRD_LOCK=") + lockFolder, editor, QLatin1String(kProbeArgument),
                                 file}};
        };
    }
    WorkingDatabaseCheck Check(std::chrono::milliseconds limit = kProbeTimeLimit)
    {
        WorkingDatabaseCheck check;
        check.DataFolder = Data.path();
        check.ProgramDatabase = ProgramDatabase();
        check.Probe = Probe;
        check.Limit = limit;
        check.Tell = [this](const QString &text) { Told.append(text); };
        return check;
    }
    // A check whose probes wait on the engine's start, whose lock is held, until the limit of 2 s:
    // as the engine hangs on some damaged files.
    WorkingDatabaseCheck HangingCheck()
    {
        Held.emplace(Locks.path());
        EXPECT_TRUE(Held->Held());
        WorkingDatabaseCheck check = Check(std::chrono::seconds(2));
        check.Probe = ProbeWithLocks(Locks.path());
        return check;
    }
    QStringList KeptFiles() const
    {
        return QDir(Data.path()).entryList({QStringLiteral("kaldorenDB-endommagee-*")}, QDir::Files);
    }
    QStringList DataFiles() const { return QDir(Data.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Whether the data folder's database opens in this process and takes the default configuration.
    void ExpectWorkingDatabaseServes() const
    {
        RecordingMessages messages;
        FireBEmbed db(messages, Data.path());
        ASSERT_TRUE(db.Connected()) << messages.Shown.join('\n').toStdString();
        EXPECT_TRUE(IsLoaded(db.LoadProject(Data.file(QStringLiteral("000.sql")), false, "1.01")));
    }

    // Whether two starts in a row both stop with one message and no question, a message `accepted`
    // takes, and leave the data folder as it was. What went otherwise is written on the standard
    // error stream: the starts may run as another user, in a child process of their own.
    bool RefusedAtEveryStart(const WorkingDatabaseCheck &check, const std::function<bool(const QString &)> &accepted)
    {
        const std::optional<FileIdentity> before = IdentityOf(File());
        const QStringList files = DataFiles();
        bool right = true;
        for (int start = 0; start < 2; ++start) {
            Ask.Clear();
            Ask.YesNo = {true};
            Told.clear();
            const bool goesOn = CheckWorkingDatabase(Ask, check);
            const QStringList said = Ask.Texts(QStringLiteral("inform"));
            const bool thisOne = !goesOn && Ask.Log.size() == 1 && said.size() == 1 && accepted(said.first()) &&
                                 IdentityOf(File()) == before && DataFiles() == files;
            if (!thisOne) {
                std::fprintf(stderr, "start %d: %s, asked %lld time(s):\n%s\ntold: %s\nfiles: %s\n", start,
                             goesOn ? "goes on" : "stops", static_cast<long long>(Ask.Log.size()),
                             Ask.Log.isEmpty() ? "" : Ask.Log.first().Text.toUtf8().constData(),
                             Told.join(QStringLiteral(" | ")).toUtf8().constData(),
                             DataFiles().join(QStringLiteral(", ")).toUtf8().constData());
            }
            right = right && thisOne;
        }
        return right;
    }
    // Expects the check to hold for the user who runs the editor.
    static void ExpectForTheUser(const std::function<bool()> &check) { TheEditorsUser().ExpectThat(check); }

    DatabaseFixture Own; // this process's lock folder, which the probes share
    TempDir Data;
    TempDir Program;
    PromptsWithAnother Ask;
    QStringList Told; // what the splash was given to say
    TempDir Locks;
    std::optional<EngineStartHeld> Held;
    QByteArray Sound; // the working database as built
};

TEST_F(WorkingDatabase, TheProbeJudgesDamagedCopiesWithoutHarmToTheEditor)
{
    struct Case {
        const char *what;
        std::optional<Damage> damage;
        ProbeVerdict verdict;
        const char *engineSays;
    };
    const Case cases[] = {
        {"a sound copy", std::nullopt, ProbeVerdict::Sound, ""},
        {"no database at all", Damage::HeaderErased, ProbeVerdict::Damaged, "is not a valid database"},
        {"the schema's pages erased", Damage::SchemaPagesErased, ProbeVerdict::Damaged, "wrong page type"},
        {"an internal check fails at the open", Damage::NextTransactionZero, ProbeVerdict::Damaged,
         "consistency check"},
        {"the engine refuses the attach with a code of its own", Damage::RelationsScrambled, ProbeVerdict::NotOpened,
         "Malformed string"},
        {"the engine crashes", Damage::IndexPagesScrambled, ProbeVerdict::Crashed, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(File(), Sound));
        if (c.damage) {
            ASSERT_TRUE(DamageDatabase(File(), *c.damage));
        }
        const ProbeResult result = WatchDatabaseProbe(Probe(File()));
        EXPECT_EQ(result.Verdict, c.verdict) << result.Details.toStdString();
        EXPECT_TRUE(result.Details.contains(QLatin1String(c.engineSays))) << result.Details.toStdString();
        EXPECT_EQ(processesNaming(File()), QStringList()) << "the probe is gone";
    }
}

TEST_F(WorkingDatabase, ASoundDatabaseAsksNothing)
{
    EXPECT_TRUE(CheckWorkingDatabase(Ask, Check()));
    EXPECT_TRUE(Ask.Log.isEmpty());
    EXPECT_EQ(Told, QStringList({QString::fromUtf8(kCheckingText), QString()}));
}

// Whatever keeps the probe from using the database, another SolvanePc apart, the installer is
// offered the fresh copy: a file the engine calls damaged, one it refuses at the attach with a
// code of its own (which used to lock the installer out for good), one it crashes on.
TEST_F(WorkingDatabase, EveryUnusableDatabaseIsReplacedByAFreshCopyWhenTheInstallerAgrees)
{
    struct Case {
        const char *what;
        Damage damage;
        QString headline;
        QString below;          // what the question says below its offer
        const char *engineSays; // at the end of the question
    };
    const Case cases[] = {
        {"no database at all", Damage::HeaderErased, kDamaged, kEngine, "is not a valid database"},
        {"refused at the attach", Damage::RelationsScrambled, kNotOpened, kEngine, "Malformed string"},
        {"the engine crashes", Damage::IndexPagesScrambled, kDamaged,
         QStringLiteral("Le moteur de base de données s'est arrêté brutalement en la lisant."), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DamageWorkingDatabase(c.damage));
        const std::optional<FileIdentity> damaged = IdentityOf(File());
        Ask.Clear();
        Told.clear();
        Ask.YesNo = {true};
        EXPECT_TRUE(CheckWorkingDatabase(Ask, Check()));

        const QStringList questions = Ask.Texts(QStringLiteral("yesno"));
        ASSERT_EQ(questions.size(), 1);
        const QString &question = questions.first();
        EXPECT_TRUE(question.startsWith(c.headline + "\n" + File() + kOffer + c.below)) << question.toStdString();
        EXPECT_TRUE(question.endsWith(QString::fromUtf8(c.engineSays))) << question.toStdString();
        EXPECT_TRUE(Ask.Texts(QStringLiteral("inform")).isEmpty());
        // The splash says what is done, and is hidden while the installer is asked.
        EXPECT_EQ(Told, QStringList({QString::fromUtf8(kCheckingText), QString(), QString::fromUtf8(kPreparingText),
                                     QString()}));

        const QStringList kept = KeptFiles();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^kaldorenDB-endommagee-\\d{8}-\\d{6}\\.FDB$"))
                        .match(kept.first())
                        .hasMatch())
            << kept.first().toStdString();
        EXPECT_TRUE(damaged && IdentityOf(Data.file(kept.first())) == damaged) << "the damaged file itself is kept";
        EXPECT_EQ(DataFiles(), QStringList({QStringLiteral("000.sql"), kept.first(), QStringLiteral("kaldorenDB.FDB")}))
            << "no copy left behind";
        ExpectWorkingDatabaseServes();
    }
}

TEST_F(WorkingDatabase, TheQuestionIsARealBoxWithYesAndNo)
{
    ASSERT_TRUE(DamageDatabase(File(), Damage::HeaderErased));
    QObject guard;
    QString shown;
    QTimer::singleShot(0, &guard, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->text();
        SavePicture(*box, QStringLiteral("damaged_database_question"));
        box->button(QMessageBox::No)->click();
    });
    // Never wait for a person.
    QTimer::singleShot(20000, &guard, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->reject();
    });
    DialogPrompts prompts;
    EXPECT_FALSE(CheckWorkingDatabase(prompts, Check()));
    EXPECT_TRUE(shown.startsWith(kDamaged)) << shown.toStdString();
}

TEST_F(WorkingDatabase, OnNoOrWithoutAFreshCopyTheEditorStopsAndTheFileStays)
{
    struct Case {
        const char *what;
        Damage damage;
        bool freshCopy;
        const char *kind; // what the installer sees
        const char *says; // in it
    };
    const Case cases[] = {
        {"refused", Damage::HeaderErased, true, "yesno", "Remplacer la base de données de travail"},
        {"refused after a crash", Damage::IndexPagesScrambled, true, "yesno", "Le moteur de base de données s'est arrêté"},
        {"no fresh copy", Damage::HeaderErased, false, "inform",
         "Aucune copie neuve de la base du programme (kaldorenDB-origine.FDB) ne se trouve à côté du programme : "
         "réinstallez SolvanePc."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DamageWorkingDatabase(c.damage));
        const QByteArray damaged = readFile(File());
        Ask.Clear();
        Ask.YesNo = {false};
        WorkingDatabaseCheck check = Check();
        if (!c.freshCopy)
            check.ProgramDatabase.clear();
        EXPECT_FALSE(CheckWorkingDatabase(Ask, check));
        ASSERT_EQ(Ask.Log.size(), 1);
        EXPECT_EQ(Ask.Log.first().Kind, QLatin1String(c.kind));
        EXPECT_TRUE(Ask.Log.first().Text.startsWith(kDamaged + "\n" + File())) << Ask.Log.first().Text.toStdString();
        EXPECT_TRUE(Ask.Log.first().Text.contains(QString::fromUtf8(c.says))) << Ask.Log.first().Text.toStdString();
        EXPECT_EQ(readFile(File()), damaged);
        EXPECT_EQ(KeptFiles(), QStringList());
    }
}

// The program's own database damaged: its copy is tried before it takes any place, so nothing is
// renamed or seeded, whatever the damage does to the engine (a refusal, a crash, a hang), and the
// installer learns that SolvanePc must be reinstalled. The program's database itself is never
// opened: the copy is what is tried.
TEST_F(WorkingDatabase, ADamagedProgramDatabaseReplacesAndSeedsNothing)
{
    struct Case {
        const char *what;
        std::optional<Damage> damage;
        bool engineHangs; // on every file: its start lock is held; the copy is not said to be damaged
        bool firstStart;  // no working database yet: the folder is being seeded
        const char *engineSays;
    };
    const Case cases[] = {
        {"replacing, no database at all", Damage::HeaderErased, false, false, "is not a valid database"},
        {"replacing, refused at the attach", Damage::RelationsScrambled, false, false, "Malformed string"},
        {"replacing, the engine crashes", Damage::IndexPagesScrambled, false, false, "s'est arrêté brutalement"},
        {"seeding, refused at the attach", Damage::RelationsScrambled, false, true, "Malformed string"},
        {"seeding, an internal check fails", Damage::NextTransactionZero, false, true, "consistency check"},
        {"seeding, the engine hangs", std::nullopt, true, true, "ne répond plus après 2 s."},
    };
    const QByteArray program = readFile(ProgramDatabase());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(ProgramDatabase(), program));
        if (c.damage) {
            ASSERT_TRUE(DamageDatabase(ProgramDatabase(), *c.damage));
        }
        const QByteArray damagedProgram = readFile(ProgramDatabase());
        ASSERT_TRUE(DamageWorkingDatabase(Damage::HeaderErased));
        if (c.firstStart) {
            ASSERT_TRUE(QFile::remove(File()));
        }
        Held.reset();
        const WorkingDatabaseCheck check = c.engineHangs ? HangingCheck() : Check();
        const QStringList before = DataFiles();
        const QByteArray working = readFile(File());
        Ask.Clear();
        Ask.YesNo = {true};
        EXPECT_FALSE(CheckWorkingDatabase(Ask, check));

        const QStringList said = Ask.Texts(QStringLiteral("inform"));
        ASSERT_EQ(said.size(), 1);
        const QString then = c.firstStart
                                 ? QStringLiteral("Le dossier de données %1 n'a pas pu être préparé.").arg(Data.path())
                                 : QStringLiteral("La base de données de travail n'a pas pu être remplacée.");
        const QString first =
            c.engineHangs
                ? QStringLiteral("Le moteur de base de données n'a pas répondu à temps en essayant une copie neuve de la "
                                 "base du programme, %1. Si l'ordinateur était très occupé, relancez SolvanePc plus "
                                 "tard ; sinon, réinstallez SolvanePc.\n\n")
                : QStringLiteral("La base de données du programme, %1, est endommagée : SolvanePc doit être "
                                 "réinstallé.\n\n");
        EXPECT_TRUE(said.first().startsWith(first.arg(ProgramDatabase()) + then + "\n\n")) << said.first().toStdString();
        EXPECT_TRUE(said.first().contains(QString::fromUtf8(c.engineSays))) << said.first().toStdString();
        EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")).size(), c.firstStart ? 0 : 1);
        EXPECT_EQ(DataFiles(), before) << "nothing renamed, seeded or left behind";
        EXPECT_EQ(readFile(File()), working);
        EXPECT_EQ(readFile(ProgramDatabase()), damagedProgram) << "the program's database is never opened itself";
        EXPECT_EQ(processesNaming(Data.path()), QStringList()) << "the probes are gone";
    }
}

// The first start of a data folder: the program's database is copied there, tried, and the
// editor goes on in it without asking anything.
TEST_F(WorkingDatabase, TheFirstStartOfAFolderPutsATriedFreshCopyInIt)
{
    ASSERT_TRUE(QFile::remove(File()));
    EXPECT_TRUE(CheckWorkingDatabase(Ask, Check()));
    EXPECT_TRUE(Ask.Log.isEmpty());
    EXPECT_EQ(Told, QStringList({QString::fromUtf8(kPreparingText), QString()}));
    EXPECT_EQ(DataFiles(), QStringList({QStringLiteral("000.sql"), QStringLiteral("kaldorenDB.FDB")}));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(File()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode_t(0600)) << "the owner's alone";
    ExpectWorkingDatabaseServes();
}

// A link at the database's name whose target is gone: the start says so and leaves the link, as
// it says for every start until the target is back or the link removed.
TEST_F(WorkingDatabase, ALinkToNothingAtTheNameIsSaidAndLeftAlone)
{
    ASSERT_TRUE(QFile::remove(File()));
    const QString target = Data.file(QStringLiteral("absent/kaldorenDB.FDB"));
    ASSERT_TRUE(QFile::link(target, File()));
    EXPECT_FALSE(CheckWorkingDatabase(Ask, Check()));
    EXPECT_EQ(Ask.Texts(QStringLiteral("inform")),
              QStringList{QStringLiteral("Le dossier de données %1 n'a pas pu être préparé : %2 est un lien vers %3, "
                                         "qui n'existe pas. Rétablissez sa cible ou supprimez le lien.")
                              .arg(Data.path(), File(), target)});
    EXPECT_TRUE(QFileInfo(File()).isSymLink());
    EXPECT_EQ(QFileInfo(File()).symLinkTarget(), target);
    EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("000.sql")}) << "no copy left behind";
}

// A copy that cannot be written says why, in French: a full disk (this process's file-size limit
// stands in for it) at the first start and during a replacement.
TEST_F(WorkingDatabase, AFreshCopyThatCannotBeWrittenSaysWhy)
{
    const qint64 room = 512 * 1024; // less than the database, more than anything else written meanwhile
    const QString reason = QStringLiteral("la copie de kaldorenDB-origine.FDB a échoué (fichier trop volumineux)");
    {
        ASSERT_TRUE(QFile::remove(File()));
        const FileSizeLimit limit(room);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(CheckWorkingDatabase(Ask, Check()));
    }
    EXPECT_EQ(Ask.Texts(QStringLiteral("inform")),
              QStringList{QStringLiteral("Le dossier de données %1 n'a pas pu être préparé : ").arg(Data.path()) +
                          reason + "."});
    EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("000.sql")});

    ASSERT_TRUE(QFile::copy(BuildBinFolder() + QStringLiteral("kaldorenDB.FDB"), File()));
    ASSERT_TRUE(DamageDatabase(File(), Damage::HeaderErased));
    const QByteArray damaged = readFile(File());
    Ask.Clear();
    Ask.YesNo = {true};
    std::optional<FileSizeLimit> limit;
    Ask.Meanwhile = [&] { limit.emplace(room); };
    EXPECT_FALSE(CheckWorkingDatabase(Ask, Check()));
    limit.reset();
    EXPECT_EQ(Ask.Texts(QStringLiteral("inform")),
              QStringList{QStringLiteral("La base de données de travail n'a pas pu être remplacée : ") + reason + "."});
    EXPECT_EQ(readFile(File()), damaged);
    EXPECT_EQ(KeptFiles(), QStringList());
}

// Two SolvanePc started on one damaged folder: while this one asks, the other one replaces the
// database (and works in its copy, or has ended already), or holds the damaged file itself (its
// engine's lock). This one renames nothing and says the folder is in use.
TEST_F(WorkingDatabase, AnotherSolvanePcThatActsWhileTheQuestionIsAskedIsNeverDisturbed)
{
    enum class Other { ReplacedAndWorks, ReplacedAndEnded, HoldsTheDamagedFile };
    struct Case {
        const char *what;
        Other other;
    };
    const Case cases[] = {
        {"the other replaced it and works in its copy", Other::ReplacedAndWorks},
        {"the other replaced it and has ended", Other::ReplacedAndEnded},
        {"the other holds the damaged file", Other::HoldsTheDamagedFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DamageWorkingDatabase(Damage::HeaderErased));
        std::optional<FireBEmbed> otherDb;
        std::optional<FileIdentity> otherFile;
        int held = -1;
        RecordingMessages otherMessages;
        Ask.Clear();
        Ask.YesNo = {true};
        Ask.Meanwhile = [&] {
            if (c.other == Other::HoldsTheDamagedFile) {
                held = ::open(QFile::encodeName(File()).constData(), O_RDWR | O_CLOEXEC);
                ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
                return;
            }
            ASSERT_TRUE(QFile::rename(File(), Data.file(QStringLiteral("kaldorenDB-endommagee-20261217-172500.FDB"))));
            ASSERT_TRUE(QFile::copy(ProgramDatabase(), File()));
            QFile::setPermissions(File(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (c.other == Other::ReplacedAndWorks) {
                otherDb.emplace(otherMessages, Data.path());
                ASSERT_TRUE(otherDb->Connected());
            }
            otherFile = IdentityOf(File());
        };
        EXPECT_FALSE(CheckWorkingDatabase(Ask, Check()));
        Ask.Meanwhile = nullptr;
        EXPECT_EQ(Ask.Texts(QStringLiteral("inform")), QStringList{kInUse});
        const QStringList kept = KeptFiles();
        if (c.other == Other::HoldsTheDamagedFile) {
            EXPECT_EQ(kept, QStringList());
            ::close(held);
        } else {
            EXPECT_EQ(kept, QStringList{QStringLiteral("kaldorenDB-endommagee-20261217-172500.FDB")});
            EXPECT_TRUE(otherFile && IdentityOf(File()) == otherFile) << "the other's copy stays in place";
        }
        EXPECT_EQ(DataFiles().size(), 2 + kept.size()) << "no copy left behind";
        otherDb.reset();
    }
}

// An engine that does not answer in time says nothing of the file: the question says that the
// engine did not answer, and that a busy machine does that too.
TEST_F(WorkingDatabase, AnEngineThatHangsIsGivenUpAtTheLimit)
{
    const WorkingDatabaseCheck check = HangingCheck();
    Ask.YesNo = {false};
    EXPECT_FALSE(CheckWorkingDatabase(Ask, check));
    const QStringList questions = Ask.Texts(QStringLiteral("yesno"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().startsWith(
        kTimedOut + "\n" + File() +
        "\n\nElle n'est peut-être pas endommagée : un ordinateur très occupé retarde aussi le moteur. Dans ce cas, "
        "répondez Non et relancez SolvanePc plus tard." +
        kOffer + "Le moteur de base de données ne répond plus après 2 s."))
        << questions.first().toStdString();
    EXPECT_FALSE(questions.first().contains(kDamaged)) << questions.first().toStdString();
    EXPECT_EQ(processesNaming(File()), QStringList()) << "the hanging probe was ended";
}

// While the database is tried (up to the limit when the engine hangs on it), the splash says so,
// and the window system's events keep flowing: it is painted, and a timer keeps turning. The
// probe's waits run on a clock that moves only while the events go through, by one step of the
// probe's waits at each turn of the timer: the probe gives up at its limit of 2 s after exactly 200
// turns, whatever the machine's load.
TEST_F(WorkingDatabase, TheSplashSaysWhatTheStartDoesAndStaysAlive)
{
    WorkingDatabaseCheck check = HangingCheck();
    const std::int64_t limitMs = std::chrono::milliseconds(check.Limit).count();
    std::int64_t nowMs = 0;
    std::optional<std::int64_t> probeFrom; // the clock's first reading, when the probe began
    check.Clock = [&] {
        if (!probeFrom)
            probeFrom = nowMs;
        return std::chrono::milliseconds(nowMs);
    };
    Ask.YesNo = {false};

    QStringList shown;
    int turnsWithinTheLimit = 0;
    QTimer ticks;
    ticks.setInterval(0);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        TForm2 *splash = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<TForm2 *>(widget); found && found->isVisible())
                splash = found;
        }
        if (!splash)
            return;
        if (probeFrom && nowMs - *probeFrom < limitMs)
            ++turnsWithinTheLimit;
        nowMs += kProbeWaitStep.count();
        const QString text = splash->Label1->text();
        if (!shown.contains(text)) {
            shown.append(text);
            SavePicture(*splash, QStringLiteral("start_splash_") + QString::number(shown.size()));
            EXPECT_LE(splash->Label1->sizeHint().width(), splash->Label1->width()) << text.toStdString();
        }
    });
    ticks.start();
    EXPECT_FALSE(CheckWorkingDatabaseWithSplash(Ask, check));
    ticks.stop();
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(kCheckingText)});
    const QStringList questions = Ask.Texts(QStringLiteral("yesno"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().startsWith(kTimedOut)) << questions.first().toStdString();
    EXPECT_EQ(turnsWithinTheLimit, limitMs / kProbeWaitStep.count());
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TForm2 *>(widget)) << "the splash is gone with the check";
    // Each line the start may show fits the splash.
    for (const char *line : {kCheckingText, kPreparingText}) {
        const TForm2 splash(nullptr, QString::fromUtf8(line));
        EXPECT_LE(splash.Label1->sizeHint().width(), splash.Label1->width()) << line;
    }
}

TEST_F(WorkingDatabase, ADatabaseInUseByAnotherSolvanePcIsSaidAndTheEditorStops)
{
    // This process holds the file as the other SolvanePc would.
    RecordingMessages messages;
    FireBEmbed other(messages, Data.path());
    ASSERT_TRUE(other.Connected());
    EXPECT_FALSE(CheckWorkingDatabase(Ask, Check()));
    const QStringList shown = Ask.Texts(QStringLiteral("inform"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(kInUse + "\n\n" + kEngine)) << shown.first().toStdString();
    EXPECT_TRUE(Ask.Texts(QStringLiteral("yesno")).isEmpty()) << "a database in use is not replaced";
    EXPECT_EQ(KeptFiles(), QStringList());
}

// A probe that cannot be started says nothing of the file. It is started once more; when it still
// cannot start, the start says so with the system's reason and ends: the editor opens only a file a
// probe has found sound, for a damaged one can stop the engine, and the editor with it.
TEST_F(WorkingDatabase, AProbeThatCannotStartIsStartedOnceMoreAndNothingUncheckedIsOpened)
{
    const QString cannotStart = QStringLiteral("/nonexistent/SolvanePc");
    // The working database: as built, damaged so that the engine crashes on it, or none (the fresh
    // copy of the folder's first start is tried).
    enum class Working { Sound, Damaged, None };
    struct Case {
        const char *what;
        Working working;
        int failures;   // starts of the probe that fail before it runs
        bool goesOn;
        int started;    // probes started in all
        QString said;   // what the start says; empty for nothing
    };
    const QString notChecked =
        QStringLiteral("La base de données de travail de SolvanePc n'a pas pu être vérifiée : le programme qui "
                       "l'essaie, /nonexistent/SolvanePc, n'a pas pu être lancé (fichier ou dossier introuvable).\n") +
        File() +
        QStringLiteral("\n\nSolvanePc ne l'ouvre pas sans l'avoir vérifiée. Fermez des programmes et relancez "
                       "SolvanePc ; si cela se reproduit, réinstallez SolvanePc.");
    const Case cases[] = {
        {"the second start runs", Working::Sound, 1, true, 2, QString()},
        {"neither start runs, on a damaged database", Working::Damaged, 2, false, 2, notChecked},
        {"neither start runs, on a sound database", Working::Sound, 2, false, 2, notChecked},
        {"the fresh copy of a first start", Working::None, 2, false, 2,
         QStringLiteral("Le dossier de données %1 n'a pas pu être préparé : la copie neuve de la base n'a pas pu être "
                        "essayée : le programme qui l'essaie, /nonexistent/SolvanePc, n'a pas pu être lancé (fichier "
                        "ou dossier introuvable).")
             .arg(Data.path())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.working == Working::None) {
            ASSERT_TRUE(QFile::remove(File()));
        } else {
            ASSERT_TRUE(writeFile(File(), Sound));
        }
        if (c.working == Working::Damaged) {
            ASSERT_TRUE(DamageDatabase(File(), Damage::IndexPagesScrambled));
        }
        const QByteArray before = readFile(File());
        const QStringList files = DataFiles();
        WorkingDatabaseCheck check = Check();
        int started = 0;
        check.Probe = [&](const QString &file) {
            ProbeCommand command = Probe(file);
            if (started++ < c.failures)
                command.Program = cannotStart;
            return command;
        };
        Ask.Clear();
        EXPECT_EQ(CheckWorkingDatabase(Ask, check), c.goesOn);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(Ask.Texts(QStringLiteral("inform")), c.said.isEmpty() ? QStringList() : QStringList{c.said});
        EXPECT_TRUE(Ask.Texts(QStringLiteral("yesno")).isEmpty());
        EXPECT_EQ(DataFiles(), files);
        // Nothing has opened the file (a probe that runs writes in it).
        if (!c.goesOn) {
            EXPECT_TRUE(readFile(File()) == before) << "the file is left as it was";
        }
    }
}

// A working database that the user who runs the editor may not read and write is no damage: every
// start says so, with whose file it is and the command that mends it, and neither tries the file
// nor offers to replace it (its rights would refuse the replacement too). Run as another user where
// the tests run as root, whom no right stops; elsewhere only the user's own file is met.
TEST_F(WorkingDatabase, ADatabaseTheUserMayNotReadAndWriteIsSaidWithItsFixAndNeverReplaced)
{
    struct Case {
        const char *what;
        bool anotherOwner; // root's, 0600; else the user's own, 000
        const char *fix;
    };
    const Case cases[] = {
        {"the user's own database, rights 000", false, "chmod u+rw"},
        {"another owner's database", true, "sudo chown"},
    };
    const bool asOther = CanBecomeOtherUser();
    ASSERT_TRUE(QFile::setPermissions(Data.path(), QFile::permissions(Data.path()) | QFileDevice::ReadOther |
                                                       QFileDevice::ExeOther));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.anotherOwner && !asOther)
            continue;
        ASSERT_TRUE(writeFile(File(), Sound));
        if (asOther) {
            const uid_t owner = c.anotherOwner ? 0 : kOtherUserId;
            ASSERT_EQ(::chown(QFile::encodeName(File()).constData(), owner, owner), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(File()).constData(), c.anotherOwner ? 0600 : 0000), 0);
        const QString headline = QStringLiteral("La base de données de travail %1 n'est pas accessible").arg(File());
        // Never tried: the splash had nothing to say.
        ExpectForTheUser([&] {
            return RefusedAtEveryStart(Check(), [&](const QString &said) {
                return said.startsWith(headline) && said.contains(QLatin1String(c.fix)) && Told.isEmpty();
            });
        });
        ::chmod(QFile::encodeName(File()).constData(), 0600);
    }
}

// A damaged working database in a data folder the user may not write in: a replacement could not
// set it aside, so none is offered, start after start; the installer learns what to mend instead.
TEST_F(WorkingDatabase, AReplacementThatCannotSucceedIsNotOffered)
{
    ASSERT_TRUE(DamageWorkingDatabase(Damage::HeaderErased));
    const bool asOther = CanBecomeOtherUser();
    WorkingDatabaseCheck check = Check();
    // The build's folder may be closed to the other user; the probe starts from a copy it may run.
    std::optional<ProgramForOtherUser> editor;
    if (asOther) {
        // The folder stays root's; the database is the other user's, and so are the probes' locks.
        ASSERT_EQ(::chmod(QFile::encodeName(Data.path()).constData(), 0755), 0);
        ASSERT_EQ(::chown(QFile::encodeName(File()).constData(), kOtherUserId, kOtherGroupId), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(Locks.path()).constData(), 0777), 0);
        editor.emplace(BuiltEditor());
        ASSERT_FALSE(editor->Path().isEmpty());
        check.Probe = ProbeWithLocks(Locks.path(), editor->Path());
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(Data.path()).constData(), 0555), 0);
    }
    const QString expected = kDamaged + "\n" + File() +
                             "\n\nElle ne peut pas être remplacée par une copie neuve tant que son dossier n'est pas "
                             "accessible en écriture.\n\nLe dossier de données " +
                             Data.path() + " n'est pas accessible en écriture";
    const QString fix = asOther ? QStringLiteral("sudo chown nobody") : QStringLiteral("chmod u+rwx");
    ExpectForTheUser([&] {
        return RefusedAtEveryStart(check, [&](const QString &said) {
            return said.startsWith(expected) && said.contains(fix) && said.contains(kEngine + "file");
        });
    });
    if (!asOther)
        ::chmod(QFile::encodeName(Data.path()).constData(), 0700);
}

// A program database that the user who runs the editor may not read: no fresh copy of it could be
// made, so neither the folder's first start nor a damaged working database tries one or offers
// it. Each start says whose file it is and the command that mends it, and leaves the folder as it
// was. Run as another user where the tests run as root, whom no right stops; elsewhere only the
// user's own file is met.
TEST_F(WorkingDatabase, AProgramDatabaseTheUserMayNotReadIsSaidWithItsFixAndNeverCopied)
{
    struct Case {
        const char *what;
        bool firstStart; // no working database yet; else a damaged one
        bool rootsFile;  // root's, 0600; else the user's own, 000
        const char *fix;
    };
    const Case cases[] = {
        {"first start, the user's own file, rights 000", true, false, "\nchmod u+r '"},
        {"first start, root's file", true, true, "\nsudo chmod a+r '"},
        {"damaged database, the user's own file, rights 000", false, false, "\nchmod u+r '"},
        {"damaged database, root's file", false, true, "\nsudo chmod a+r '"},
    };
    const bool asOther = CanBecomeOtherUser();
    WorkingDatabaseCheck check = Check();
    std::optional<ProgramForOtherUser> editor;
    if (asOther) {
        // The data folder is the other user's; the probe is a copy of the editor, with a lock folder,
        // where every user may reach it: the checkout's folders may be closed to others.
        ASSERT_EQ(::chown(QFile::encodeName(Data.path()).constData(), kOtherUserId, kOtherGroupId), 0);
        for (const QString &name : DataFiles())
            ASSERT_EQ(::chown(QFile::encodeName(Data.file(name)).constData(), kOtherUserId, kOtherGroupId), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(Program.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(Locks.path()).constData(), 0777), 0);
        editor.emplace(BuiltEditor());
        ASSERT_FALSE(editor->Path().isEmpty());
        check.Probe = ProbeWithLocks(Locks.path(), editor->Path());
    }
    const QString unreadable =
        QStringLiteral("La base de données du programme %1 n'est pas accessible en lecture").arg(ProgramDatabase());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootsFile && !asOther)
            continue;
        if (c.firstStart) {
            QFile::remove(File());
        } else {
            ASSERT_TRUE(DamageWorkingDatabase(Damage::HeaderErased));
            if (asOther) {
                ASSERT_EQ(::chown(QFile::encodeName(File()).constData(), kOtherUserId, kOtherGroupId), 0);
            }
        }
        if (asOther) {
            const uid_t owner = c.rootsFile ? 0 : kOtherUserId;
            ASSERT_EQ(::chown(QFile::encodeName(ProgramDatabase()).constData(), owner, owner), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(ProgramDatabase()).constData(), c.rootsFile ? 0600 : 0000), 0);
        const QString first =
            c.firstStart ? QStringLiteral("Le dossier de données %1 n'a pas pu être préparé : la base du programme ne "
                                          "peut pas y être copiée.\n\n")
                               .arg(Data.path())
                         : kDamaged + "\n" + File() +
                               "\n\nElle ne peut pas être remplacée par une copie neuve tant que la base du programme "
                               "n'est pas accessible en lecture.\n\n";
        ExpectForTheUser([&] {
            return RefusedAtEveryStart(check, [&](const QString &said) {
                const bool fixed = said.startsWith(first + unreadable) && said.contains(QLatin1String(c.fix));
                // Nothing prepared; the damaged database tried, and what the engine said of it kept.
                const QStringList told =
                    c.firstStart ? QStringList() : QStringList({QString::fromUtf8(kCheckingText), QString()});
                return fixed && Told == told && (c.firstStart || said.contains(kEngine));
            });
        });
        ::chmod(QFile::encodeName(ProgramDatabase()).constData(), 0600);
    }
}

// A data folder that has lost its working database, in which the user may not write: no copy could
// be put there, and every start says what to mend, as when the database is there but damaged.
TEST_F(WorkingDatabase, AFolderWithoutADatabaseThatTheUserMayNotWriteIsSaidWithItsFix)
{
    ASSERT_TRUE(QFile::remove(File()));
    const bool asOther = CanBecomeOtherUser();
    // Root's folder for the other user; else the user's own, read only.
    ASSERT_EQ(::chmod(QFile::encodeName(Data.path()).constData(), asOther ? 0755 : 0555), 0);
    const QString expected = QStringLiteral("Le dossier de données %1 n'a pas pu être préparé : la base du programme ne "
                                            "peut pas y être copiée.\n\nLe dossier de données %1 n'est pas accessible "
                                            "en écriture")
                                 .arg(Data.path());
    const QString fix = asOther ? QStringLiteral("\nsudo chown nobody '") : QStringLiteral("\nchmod u+rwx '");
    ExpectForTheUser([&] {
        return RefusedAtEveryStart(Check(), [&](const QString &said) {
            return said.startsWith(expected) && said.contains(fix) && Told.isEmpty();
        });
    });
    ::chmod(QFile::encodeName(Data.path()).constData(), 0700);
}

// An editor ended by a signal while it copied the default configuration into the folder leaves
// that copy behind too: the next start removes it with the database's.
TEST_F(WorkingDatabase, ACopyOfTheDefaultScriptLeftBehindGoesAtTheNextStart)
{
    ASSERT_TRUE(writeFile(Data.file(QStringLiteral("000.sql.Ab12Cd")), "half a script"));
    ASSERT_TRUE(writeFile(Data.file(QStringLiteral("kaldorenDB-neuve.FDB.Ab12Cd")), "half a database"));
    EXPECT_TRUE(CheckWorkingDatabase(Ask, Check()));
    EXPECT_TRUE(Ask.Log.isEmpty());
    EXPECT_EQ(DataFiles(), QStringList({QStringLiteral("000.sql"), QStringLiteral("kaldorenDB.FDB")}));
}

// An editor ended by a signal while it made or tried its fresh copy leaves the copy behind; the
// next start removes it, but never the copy of an editor still at work. The other editor is the
// real program, held in its first start: the engine its probe starts waits on a start lock that
// the test holds.
TEST_F(WorkingDatabase, ACopyLeftByAnEditorEndedBySignalGoesAtTheNextStart)
{
    ASSERT_TRUE(QFile::remove(File()));
    Held.emplace(Locks.path());
    ASSERT_TRUE(Held->Held());
    TempDir home;
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOLVANE_DATA_DIR"), Data.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), Locks.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral(".config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start(BuiltEditor(), QStringList());
    ASSERT_TRUE(other.waitForStarted(10000));
    const auto copies = [this] {
        return QDir(Data.path()).entryList({QStringLiteral("kaldorenDB-neuve.FDB.*")}, QDir::Files, QDir::Name);
    };
    // Its copy made and under trial: its probe waits on the engine's start lock.
    QElapsedTimer clock;
    clock.start();
    while ((copies().isEmpty() || processesNaming(Data.path()).isEmpty()) && clock.elapsed() < 30000)
        QThread::msleep(20);
    const QStringList theirs = copies();
    ASSERT_EQ(theirs.size(), 1) << "the other editor made no copy";

    // This start, meanwhile: the other's copy stays, and this one seeds the folder.
    EXPECT_TRUE(CheckWorkingDatabase(Ask, Check()));
    QStringList withTheirs = QStringList({QStringLiteral("000.sql"), QStringLiteral("kaldorenDB.FDB")}) + theirs;
    withTheirs.sort();
    EXPECT_EQ(DataFiles(), withTheirs);

    ASSERT_EQ(::kill(static_cast<pid_t>(other.processId()), SIGTERM), 0);
    ASSERT_TRUE(other.waitForFinished(10000));
    EXPECT_EQ(copies(), theirs) << "the copy is left behind";

    EXPECT_TRUE(CheckWorkingDatabase(Ask, Check()));
    EXPECT_TRUE(Ask.Log.isEmpty());
    EXPECT_EQ(DataFiles(), QStringList({QStringLiteral("000.sql"), QStringLiteral("kaldorenDB.FDB")}));
}

} // namespace
