/*
 * Runs the compile of a CMSI from a test database up to the decision whether its image may be sent
 * to the panel. The fixture's Run acts as the window: it clears the memo, compiles, and compares
 * the returned path with the outcome. Scripted dialogs give prepared answers and record what was
 * asked, so tests can compare the memo, its colour, the questions and the outcome. Together they
 * fix the order of the dialogs: too many devices on a bus first, then acceptance of non-conform
 * lines, then the confirmation of remarks.
 */
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classebd.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "CompileConfigurations.h"
#include "CmsiCompiler.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The transfer window's memo and progress bar; the window empties the memo before each compile.
class RecordingView : public CompileView {
public:
    void AddLine(const QString &line) override { Lines.append(line); }
    void SetMemoAlert(bool alert) override { Red = alert; }
    void SetCompileProgress(int position, int maximum) override
    {
        Position = position;
        Maximum = maximum;
    }
    void Clear()
    {
        // The progress values are not reset: they keep what the last compile reported, or -1
        // before the first.
        Lines.clear();
        Red = false;
    }
    QStringList Lines;
    bool Red = false;
    int Position = -1;
    int Maximum = -1;
};

const QString kConfirm = QStringLiteral("Des remarques ont été relevées (voir la liste).\nTransférer quand même ?");
const QString kNoRemark = QStringLiteral("Aucune remarque : configuration conforme.");

class Sequence : public ::testing::Test {
protected:
    // Compiles as the window does, and checks that the image is handed over exactly when the
    // download may go on.
    CompileOutcome Run(TCMSI &cmsi, bool download)
    {
        Memo.Clear();
        CmsiCompiler compiler(cmsi, Dialogs, F.Folder());
        const QString image = compiler.Compile(Memo, download);
        // Copied into the fixture because the compiler ends with this call.
        NonConform = compiler.NonConform();
        // Any outcome other than ReadyToSend, Compiled included, has to come with an empty path.
        EXPECT_EQ(image, compiler.Outcome() == CompileOutcome::ReadyToSend ? Image() : QString());
        return compiler.Outcome();
    }
    QString Image() const { return QDir(F.Folder()).filePath(QStringLiteral("Config.hex")); }

    ModelFixture F;
    ScriptedDialogs Dialogs;
    RecordingView Memo;
    bool NonConform = false;
};

TEST_F(Sequence, CleanConfigurationGoesToTheDownloadWithoutAQuestion)
{
    TCMSI &cmsi = BuildCleanConfiguration(F);
    EXPECT_EQ(Run(cmsi, true), CompileOutcome::ReadyToSend);
    EXPECT_EQ(Memo.Lines, QStringList{kNoRemark});
    EXPECT_FALSE(Memo.Red);
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
    EXPECT_EQ(Dialogs.AcceptanceShown, 0);
    EXPECT_TRUE(QFile::exists(Image()));
    // Rules out a pass with both values still at their initial -1, which would satisfy the next
    // check.
    EXPECT_GT(Memo.Maximum, 0);
    EXPECT_EQ(Memo.Position, Memo.Maximum);
}

TEST_F(Sequence, CompileAloneOfACleanConfiguration)
{
    TCMSI &cmsi = BuildCleanConfiguration(F);
    // Without a download even a clean compile ends as Compiled, and Run then expects no path to
    // the image.
    EXPECT_EQ(Run(cmsi, false), CompileOutcome::Compiled);
    EXPECT_EQ(Memo.Lines, QStringList{kNoRemark});
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
}

// Remarks that do not break the standard: the memo keeps its colour and the user confirms.
TEST_F(Sequence, RemarksAskForAConfirmation)
{
    // A new function has no links, which gives exactly two remarks, one for each side.
    TCMSI *cmsi = F.Form().AddCmsi(1);
    ASSERT_TRUE(cmsi && cmsi->GetRack(1)->AddFonction(1));
    const QStringList remarks = {QStringLiteral("Fonction 1-1 : aucune entrée"),
                                 QStringLiteral("Fonction 1-1 : aucune sortie")};

    Dialogs.AnswerYes = false;
    EXPECT_EQ(Run(*cmsi, true), CompileOutcome::NotConfirmed);
    EXPECT_EQ(Memo.Lines, remarks);
    EXPECT_FALSE(Memo.Red);
    EXPECT_EQ(Dialogs.Questions, QStringList{kConfirm});
    EXPECT_EQ(Dialogs.AcceptanceShown, 0);

    // The same configuration is compiled again: an earlier no leaves nothing behind that blocks it
    // or changes the remarks.
    Dialogs.AnswerYes = true;
    EXPECT_EQ(Run(*cmsi, true), CompileOutcome::ReadyToSend);
    EXPECT_EQ(Memo.Lines, remarks);
}

TEST_F(Sequence, NonConformLinesMustBeAccepted)
{
    TCMSI &cmsi = BuildGoldenConfiguration(F);
    Dialogs.Accept = false;
    EXPECT_EQ(Run(cmsi, true), CompileOutcome::Refused);
    EXPECT_TRUE(Memo.Red);
    EXPECT_TRUE(NonConform);
    EXPECT_EQ(Dialogs.AcceptanceShown, 1);
    EXPECT_TRUE(Dialogs.Questions.isEmpty()); // refused: no confirmation is asked

    Dialogs.Accept = true;
    EXPECT_EQ(Run(cmsi, true), CompileOutcome::ReadyToSend);
    EXPECT_EQ(Dialogs.AcceptanceShown, 2);
    // Run clears the memo but not the dialogs, so these counts cover both runs: two acceptances,
    // but one question, since only the accepted run got as far as the confirmation.
    EXPECT_EQ(Dialogs.Questions, QStringList{kConfirm});
}

TEST_F(Sequence, CompileAloneShowsNonConformLinesWithoutAsking)
{
    TCMSI &cmsi = BuildGoldenConfiguration(F);
    EXPECT_EQ(Run(cmsi, false), CompileOutcome::Compiled);
    EXPECT_TRUE(Memo.Red);
    EXPECT_EQ(Memo.Lines.size(), 3);
    EXPECT_EQ(Dialogs.AcceptanceShown, 0);
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
}

// The question counts the line devices the image announces for the bus (each configured
// channel's device count, GORN 112 counting 8 a device), not the device rows the database keeps:
// a channel set to 32 addressable DM and then to DM conventionnel keeps its 32 rows and announces
// none.
TEST_F(Sequence, BusWithTooManyLineDevicesCanStopEverything)
{
    struct Case {
        const char *Name;
        std::vector<QByteArray> Channels; // the settings of channels 1 to 5 of bus 3's first module
        int RowsEach;                     // device rows under each of those channels
        bool Asked;
    };
    const QByteArray dm32 = "IdMode = 9, TypeAdr = 'dm', NbKveb = 32";
    const QByteArray dmConventional = "IdMode = 8, TypeAdr = 'collectif', NbKveb = 0";
    // Announced devices per case: 32 + 5 = 37; 4 x 32 = 128, still allowed; one more, 129, which
    // is asked about; and 4 x 4 x 8 + 1 = 129, where the stored counts add up to only 17.
    const Case cases[] = {
        {"165 rows, 37 devices", {dmConventional, dmConventional, dmConventional, dm32, "IdMode = 9, TypeAdr = 'dm', NbKveb = 5"}, 32, false},
        {"128 devices", {dm32, dm32, dm32, dm32}, 0, false},
        {"129 devices", {dm32, dm32, dm32, dm32, "IdMode = 9, TypeAdr = 'dm', NbKveb = 1"}, 0, true},
        {"4 GORN 112 x 4 and a KVEB", {"IdMode = 11, TypeAdr = 'gorn112', NbKveb = 4", "IdMode = 11, TypeAdr = 'gorn112', NbKveb = 4",
          "IdMode = 11, TypeAdr = 'gorn112', NbKveb = 4", "IdMode = 11, TypeAdr = 'gorn112', NbKveb = 4",
          "IdMode = 5, TypeAdr = 'kveb', NbKveb = 1"}, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own database and dialogs, so that devices and questions do not add up
        // from one case to the next.
        ModelFixture f;
        ScriptedDialogs dialogs;
        TCMSI *cmsi = &BuildCleanConfiguration(f);
        ASSERT_TRUE(cmsi->GetBus(3)->AddModule());
        const TRTX4 &module = *cmsi->GetBus(3)->GetModule(1);
        for (std::size_t n = 0; n < c.Channels.size(); ++n) {
            const TVoieTrans &channel = *module.GetChannel(static_cast<int>(n) + 1);
            ConfigureChannel(f, channel, c.Channels[n]);
            FireBEmbed::Batch batch(f.Db());
            for (int d = 1; d <= c.RowsEach; ++d)
                ASSERT_GE(f.Db().InsertKVEB(d, channel.GetId(), "P"), 0);
            ASSERT_TRUE(batch.Commit());
        }
        // The settings and rows went into the database behind the loaded model, so the
        // configuration is read again, and the CMSI is looked up anew before it is compiled.
        Reload(f);
        cmsi = f.Form().GetCmsi(1);
        const QString image = QDir(f.Folder()).filePath(QStringLiteral("Config.hex"));
        // A file placed here beforehand shows whether an abandoned compile touches the image.
        ASSERT_TRUE(writeFile(image, "earlier image"));

        // The first question gets a no, whichever it is, so the outcome tells them apart:
        // Abandoned for the bus, NotConfirmed for the remarks.
        dialogs.AnswerYes = false;
        RecordingView memo;
        CmsiCompiler compiler(*cmsi, dialogs, f.Folder());
        compiler.Compile(memo, true);
        if (!c.Asked) {
            // Only the last confirmation of the remarks (channels without links) is asked.
            EXPECT_EQ(dialogs.Questions, QStringList{kConfirm});
            EXPECT_EQ(compiler.Outcome(), CompileOutcome::NotConfirmed);
            continue;
        }
        EXPECT_EQ(compiler.Outcome(), CompileOutcome::Abandoned);
        EXPECT_EQ(dialogs.Questions,
                  QStringList{QStringLiteral("Le bus n° 3 porte plus de 128 équipements de ligne.\nContinuer quand même ?")});
        // The bus question comes before any remark is listed and before the image is written.
        EXPECT_TRUE(memo.Lines.isEmpty());
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("earlier image"));
    }
}

TEST_F(Sequence, FailedCompileSaysSoAndWhy)
{
    TCMSI &cmsi = BuildCleanConfiguration(F);
    // Removes the row while the model still holds the function, so the compile meets a node whose
    // data cannot be read.
    F.Execute("DELETE FROM fonction WHERE IDFonction = " + QByteArray::number(cmsi.GetRack(1)->GetChild(1)->GetId()) + ";");
    EXPECT_EQ(Run(cmsi, true), CompileOutcome::Failed);
    // The first line announces the failure, and the second gives the cause with the name of the
    // node.
    ASSERT_EQ(Memo.Lines.size(), 2);
    EXPECT_EQ(Memo.Lines[0], QStringLiteral("ERREUR DE COMPILATION !!!"));
    EXPECT_TRUE(Memo.Lines[1].contains(QStringLiteral("Fonction 1-1"))) << Memo.Lines[1].toStdString();
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
    // No image was there before, and a failed compile must not leave one.
    EXPECT_FALSE(QFile::exists(Image()));
}

} // namespace
