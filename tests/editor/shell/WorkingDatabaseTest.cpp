// The working database tried at start through the editor itself as the probe (the built
// SolvanePc with its hidden argument), on copies that the tests damage, and what the installer is
// then asked.
#include "DamagedDatabase.h"
#include "DatabaseFixture.h"
#include "DialogPrompts.h"
#include "EditorFixture.h"
#include "EngineStartHeld.h"
#include "ScriptedPrompts.h"
#include "WorkingDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

namespace {

const QString kDamaged = QStringLiteral("La base de données de travail de SolvanePc est endommagée.");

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

class WorkingDatabase : public ::testing::Test {
protected:
    WorkingDatabase()
    {
        // The probe's engine keeps a few blocks for the whole process, as in every program here; a
        // crash of its engine is the signal itself, as in the program built without the sanitizers,
        // not the sanitizer's slow report of it.
        qputenv("ASAN_OPTIONS", "detect_leaks=0:handle_segv=0:handle_sigbus=0:symbolize=0");
        for (const QString &name : {QStringLiteral("kaldorenDB.FDB"), QStringLiteral("000.sql")}) {
            EXPECT_TRUE(QFile::copy(BuildBinFolder() + name, Data.file(name)));
            QFile::setPermissions(Data.file(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    QString File() const { return Data.file(QStringLiteral("kaldorenDB.FDB")); }
    QString ProgramDatabase() const { return BuildBinFolder() + QStringLiteral("kaldorenDB-origine.FDB"); }
    ProbeCommand Probe() const
    {
        return {BuildBinFolder() + QStringLiteral("SolvanePc"), {QLatin1String(kProbeArgument), File()}};
    }
    // The probe with a lock folder of its own.
    ProbeCommand ProbeWithLocks(const QString &lockFolder) const
    {
        return {QStringLiteral("/usr/bin/env"),
                {QStringLiteral("FIREBIRD_LOCK=") + lockFolder, Probe().Program, QLatin1String(kProbeArgument), File()}};
    }
    WorkingDatabaseCheck Check(std::chrono::milliseconds limit = kProbeTimeLimit) const
    {
        return {Data.path(), ProgramDatabase(), Probe(), limit};
    }
    QStringList KeptFiles() const
    {
        return QDir(Data.path()).entryList({QStringLiteral("kaldorenDB-endommagee-*")}, QDir::Files);
    }

    DatabaseFixture Own; // this process's lock folder, which the probes share
    TempDir Data;
    ScriptedPrompts Ask;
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
        {"the engine crashes", Damage::IndexPagesScrambled, ProbeVerdict::Crashed, ""},
    };
    const QByteArray sound = readFile(File());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(File(), sound));
        if (c.damage) {
            ASSERT_TRUE(DamageDatabase(File(), *c.damage));
        }
        const ProbeResult result = WatchDatabaseProbe(Probe());
        EXPECT_EQ(result.Verdict, c.verdict) << result.Details.toStdString();
        EXPECT_TRUE(result.Details.contains(QLatin1String(c.engineSays))) << result.Details.toStdString();
        EXPECT_EQ(processesNaming(File()), QStringList()) << "the probe is gone";
    }
}

TEST_F(WorkingDatabase, ASoundDatabaseAsksNothing)
{
    EXPECT_TRUE(CheckWorkingDatabase(Ask, Check()));
    EXPECT_TRUE(Ask.Log.isEmpty());
}

TEST_F(WorkingDatabase, ADamagedDatabaseIsReplacedByAFreshCopyWhenTheInstallerAgrees)
{
    ASSERT_TRUE(DamageDatabase(File(), Damage::HeaderErased));
    const QByteArray damaged = readFile(File());
    Ask.YesNo = {true};
    EXPECT_TRUE(CheckWorkingDatabase(Ask, Check()));

    const QStringList questions = Ask.Texts(QStringLiteral("yesno"));
    ASSERT_EQ(questions.size(), 1);
    const QString &question = questions.first();
    const QStringList kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(question.startsWith(kDamaged + "\n" + File() + "\n\n")) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Elle ne contient rien qui ne soit aussi dans vos fichiers de projet : "
                                                 "la remplacer par une copie neuve de la base du programme ne perd "
                                                 "aucun travail.")));
    EXPECT_TRUE(question.contains(QStringLiteral("gardée à côté sous le nom ") + kept.first() + "."))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("\n\nRemplacer la base de données de travail par une copie neuve ?\n\n")));
    EXPECT_TRUE(question.endsWith(QStringLiteral("is not a valid database"))) << question.toStdString();
    EXPECT_TRUE(Ask.Texts(QStringLiteral("inform")).isEmpty());

    EXPECT_EQ(readFile(Data.file(kept.first())), damaged);
    EXPECT_EQ(readFile(File()), readFile(ProgramDatabase()));
    RecordingMessages messages;
    FireBEmbed db(messages, Data.path());
    ASSERT_TRUE(db.Connected()) << messages.Shown.join('\n').toStdString();
    EXPECT_TRUE(IsLoaded(db.LoadProject(Data.file(QStringLiteral("000.sql")), false, "1.01")));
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
    const QByteArray sound = readFile(File());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(File(), sound));
        ASSERT_TRUE(DamageDatabase(File(), c.damage));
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

TEST_F(WorkingDatabase, AnEngineThatHangsIsGivenUpAtTheLimit)
{
    TempDir locks;
    EngineStartHeld held(locks.path());
    ASSERT_TRUE(held.Held());
    WorkingDatabaseCheck check = Check(std::chrono::seconds(2));
    check.Probe = ProbeWithLocks(locks.path());
    Ask.YesNo = {false};
    EXPECT_FALSE(CheckWorkingDatabase(Ask, check));
    const QStringList questions = Ask.Texts(QStringLiteral("yesno"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().startsWith(kDamaged)) << questions.first().toStdString();
    EXPECT_TRUE(questions.first().endsWith(QStringLiteral("\n\nLe moteur de base de données ne répond plus après 2 s.")))
        << questions.first().toStdString();
    EXPECT_EQ(processesNaming(File()), QStringList()) << "the hanging probe was ended";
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
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral(
        "La base de données de travail est déjà utilisée par un autre SolvanePc. Fermez l'autre SolvanePc, puis "
        "recommencez.\n\n")))
        << shown.first().toStdString();
    EXPECT_TRUE(Ask.Texts(QStringLiteral("yesno")).isEmpty()) << "a database in use is not replaced";
    EXPECT_EQ(KeptFiles(), QStringList());
}

} // namespace
