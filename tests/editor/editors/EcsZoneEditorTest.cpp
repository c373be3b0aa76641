/*
 * Drives the ECS and zone editing dialogs with simulated clicks and keys, then compares what they
 * leave behind in the database, in the nodes in memory and in the tree. The fixture works on ECS 2
 * and its zones, and its small readers fetch stored values as text so that expectations can be
 * written as literals. Two pieces of shared state matter: the Saved flag, set to true before an
 * edit so that its later value shows whether the edit counted as a change, and Ask, which runs
 * queued dialog scripts and logs what the user was shown. Accepted, cancelled, refused and
 * impossible writes are covered.
 */
#include "Classecs.h"
#include "Classzone.h"
#include "EditionECS.h"
#include "EditionZone.h"
#include "ElementEdit.h"
#include "ElementEditorFixture.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "TreeItemView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

class EcsZoneEditors : public ElementEditorFixture {
protected:
    // The order matters: Reload needs the database built by the base SetUp, and the log is cleared
    // last so that a test sees only what its own dialogs produced. CancelWritesNothing relies on
    // this when it expects an empty log.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ElementEditorFixture::SetUp());
        Reload();
        Ask.Clear();
    }
    // Dereferences the lookup without a check, so the built configuration must contain ECS 2; Zone
    // likewise needs the requested number to exist under it.
    TECS &Ecs() { return *State().GetEcs(2); }
    TZone &Zone(int n) { return *Ecs().GetZone(n); }
    QByteArray Id(const TAdresse &node) { return QByteArray::number(node.GetId()); }
    // One cuts the row at the first '|', so a label containing that character would come back
    // shortened. A missing row gives an empty result, the same as an empty label.
    QByteArray StoredLabel(const TAdresse &node) { return One("SELECT Libelle FROM adresse WHERE IDAdresse = " + Id(node)); }
    QByteArray StoredPort() { return One("SELECT NumPort FROM ecs WHERE IdECS = " + Id(Ecs())); }
    // Keeps both columns, joined by '|': a temporised zone that does not force reads as "1|0". An
    // empty result means the row is gone.
    QByteArray StoredZone(const TZone &zone)
    {
        const QByteArrayList rows = Data.Rows("SELECT Tempo, NoBlocage FROM zone WHERE IdZone = " + Id(zone));
        return rows.isEmpty() ? QByteArray() : rows.first();
    }
};

TEST_F(EcsZoneEditors, EcsOpensOnItsStoredPortAndWritesThePortShown)
{
    // The stored code is one less than the port number: 0 is port 1 and 1 is port 2. A code such
    // as 7 also opens on port 2, and validating it untouched writes 1, so the odd code does not
    // survive.
    struct Case {
        const char *what;
        QByteArray stored;
        bool opensOnPortTwo;
        QRadioButton *TEditECS::*clicked; // none: validated as opened
        QByteArray written;
    };
    const Case cases[] = {
        {"port 1 kept", "0", false, nullptr, "0"},
        {"port 2 kept", "1", true, nullptr, "1"},
        {"any other code is port 2", "7", true, nullptr, "1"},
        {"port 1 chosen", "1", true, &TEditECS::BtnPort1, "0"},
        {"port 2 chosen", "0", false, &TEditECS::BtnPort2, "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Sql("UPDATE ecs SET NumPort = " + c.stored + " WHERE IdECS = " + Id(Ecs())));
        // The doubled quote is SQL escaping for a single apostrophe. The tree is not reloaded
        // after these updates, so the dialog can show the new label and port only by reading the
        // database.
        ASSERT_NO_FATAL_FAILURE(
            Sql("UPDATE adresse SET Libelle = 'Tableau d''accueil' WHERE IDAdresse = " + Id(Ecs())));
        State().SetSaved(true);
        TEditECS dialog(&Window(), Ecs(), Window());
        dialog.show();
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("Tableau d'accueil"));
        EXPECT_EQ(dialog.BtnPort2->isChecked(), c.opensOnPortTwo);
        EXPECT_EQ(dialog.BtnPort1->isChecked(), !c.opensOnPortTwo);
        // A null member pointer stands for a user who leaves the port alone; the check must come
        // first because dereferencing it would be undefined.
        if (c.clicked)
            QTest::mouseClick(dialog.*c.clicked, Qt::LeftButton);
        dialog.Edit1->setText(QStringLiteral("Hall l'été"));
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(StoredPort(), c.written);
        EXPECT_EQ(Ecs().GetPort(), c.written.toInt());
        // The label is stored in Latin-1, one byte per accented letter. The first escape ends at
        // 't', which is not a hexadecimal digit, so the literal reads as intended.
        EXPECT_EQ(StoredLabel(Ecs()), QByteArray("Hall l'\xE9t\xE9"));
        EXPECT_EQ(Ecs().GetNameSuffix(), QStringLiteral(" : Hall l'été"));
        EXPECT_FALSE(State().Saved);
    }
    // The SQL above changed rows behind the tree's back; they agree again because each validation
    // updated both the row and the node.
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(EcsZoneEditors, EcsDialogShowsItsCaptionsAndTheLabelledConnectors)
{
    TEditECS dialog(&Window(), Ecs(), Window());
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), TexteMulti(227));
    EXPECT_EQ(dialog.Label1->text(), TexteMulti(228));
    EXPECT_EQ(dialog.Label2->text(), TexteMulti(229));
    EXPECT_EQ(dialog.BtnPort1->text(), TexteMulti(230));
    EXPECT_EQ(dialog.BtnPort2->text(), TexteMulti(231));
    EXPECT_EQ(dialog.Button1->text(), TexteMulti(232));
    EXPECT_EQ(dialog.Button2->text(), TexteMulti(233));
    EXPECT_TRUE(dialog.font().bold());
    EXPECT_EQ(dialog.size(), QSize(TEditECS::kClientWidth, TEditECS::kClientHeight));
    // The picture and its two captions where the design puts them, port 2 above port 1.
    EXPECT_EQ(dialog.Image1->geometry(), QRect(292, 8, 137, 137));
    EXPECT_FALSE(dialog.Image1->pixmap().isNull());
    EXPECT_EQ(dialog.Label3->text(), QStringLiteral("Port1"));
    EXPECT_EQ(dialog.Label4->text(), QStringLiteral("Port2"));
    // Mapped to the dialog's coordinates because a label's own position is relative to its parent.
    // With the picture's corner at (292, 8), Port1 lies 76 right and 96 down inside it, and Port2
    // 76 right and 48 down.
    EXPECT_EQ(dialog.Label3->mapTo(&dialog, QPoint(0, 0)), QPoint(368, 104));
    EXPECT_EQ(dialog.Label4->mapTo(&dialog, QPoint(0, 0)), QPoint(368, 56));
    EXPECT_EQ(dialog.Edit1->maxLength(), 40);
    QApplication::processEvents();
    SavePicture(dialog, QStringLiteral("ecs-editor"));
}

TEST_F(EcsZoneEditors, EditorsOpenFromTheTreeAndRenameTheirItems)
{
    // The script is queued before Edit because the dialog runs modally inside that call. The
    // static_cast is unchecked, so scripts must be queued in the order the editors open; the names
    // logged under "modal" confirm that order afterwards.
    Ask.Dialogs.push_back([](QDialog &d) {
        auto &dialog = static_cast<TEditECS &>(d);
        dialog.Edit1->setText(QStringLiteral("Tableau"));
        QTest::mouseClick(dialog.BtnPort2, Qt::LeftButton);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        return d.result();
    });
    TAdresse::Edit(Ecs());
    Ask.Dialogs.push_back([](QDialog &d) {
        auto &dialog = static_cast<TEditZone &>(d);
        dialog.Edit1->setText(QStringLiteral("Archives"));
        QTest::mouseClick(dialog.BtnValider, Qt::LeftButton);
        return d.result();
    });
    TAdresse::Edit(Zone(3));
    EXPECT_EQ(Ask.Texts(QStringLiteral("modal")), QStringList({QStringLiteral("EditECS"), QStringLiteral("EditZone")}));
    EXPECT_EQ(ItemOf(Ecs())->text(0), QStringLiteral("ECS n°2 : Tableau"));
    EXPECT_EQ(ItemOf(Zone(3))->text(0), QStringLiteral("Zone n°3 : Archives"));
    EXPECT_EQ(StoredPort(), QByteArray("1"));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(EcsZoneEditors, LabelsKeepFortyCharactersAsTyped)
{
    // 44 characters, so the limit drops the last four: the stored label ends in "12 batime". The
    // assertion below guards against a shorter text that would pass without testing the limit.
    const QString typed = QStringLiteral("Local technique d'etage numero 12 batiment B");
    ASSERT_GT(typed.size(), 40);
    {
        TEditECS dialog(&Window(), Ecs(), Window());
        // Emptied first, since a label already in the field would use up part of the 40
        // characters.
        dialog.Edit1->clear();
        QTest::keyClicks(dialog.Edit1, typed);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    {
        TEditZone dialog(&Window(), Zone(1), Window());
        dialog.Edit1->clear();
        QTest::keyClicks(dialog.Edit1, typed);
        QTest::mouseClick(dialog.BtnValider, Qt::LeftButton);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(StoredLabel(Ecs()), typed.left(40).toLatin1());
    EXPECT_EQ(StoredLabel(Zone(1)), typed.left(40).toLatin1());
}

TEST_F(EcsZoneEditors, ZoneOpensAsStoredAndWritesWhatIsShown)
{
    // chooseTempo and tickForcing are the states wanted at validation, not clicks to perform. In
    // "immediate kept" the box opens ticked and false is wanted, so it is clicked once and "0|0"
    // is written; in "forcing kept" it already matches and is left alone.
    struct Case {
        const char *what;
        QByteArray stored; // Tempo, NoBlocage
        bool opensTempo;
        bool opensForcing;
        bool chooseTempo;
        bool tickForcing;
        QByteArray written;
    };
    const Case cases[] = {
        {"immediate made temporised", "Tempo = 0, NoBlocage = 0", false, false, true, false, "1|0"},
        {"temporised made immediate and forcing", "Tempo = 1, NoBlocage = 0", true, false, false, true, "0|1"},
        {"forcing kept", "Tempo = 1, NoBlocage = 1", true, true, true, true, "1|1"},
        {"immediate kept", "Tempo = 0, NoBlocage = 1", false, true, false, false, "0|0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TZone &zone = Zone(3);
        ASSERT_NO_FATAL_FAILURE(Sql("UPDATE zone SET " + c.stored + " WHERE IdZone = " + Id(zone)));
        State().SetSaved(true);
        TEditZone dialog(&Window(), zone, Window());
        dialog.show();
        EXPECT_EQ(dialog.BtnTempo->isChecked(), c.opensTempo);
        EXPECT_EQ(dialog.BtnImmediate->isChecked(), !c.opensTempo);
        EXPECT_EQ(dialog.BtnCheckNoBloc->isChecked(), c.opensForcing);
        // Clicking a radio button that is already checked leaves it checked, so this needs no
        // condition. The check box toggles, so it is clicked only when its state differs from the
        // one wanted.
        QTest::mouseClick(c.chooseTempo ? dialog.BtnTempo : dialog.BtnImmediate, Qt::LeftButton);
        if (dialog.BtnCheckNoBloc->isChecked() != c.tickForcing)
            QTest::mouseClick(dialog.BtnCheckNoBloc, Qt::LeftButton);
        QTest::mouseClick(dialog.BtnValider, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(StoredZone(zone), c.written);
        EXPECT_EQ(zone.IsTempo(), c.chooseTempo);
        EXPECT_FALSE(State().Saved);
    }
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(EcsZoneEditors, ZoneDialogShowsItsCaptions)
{
    TEditZone dialog(&Window(), Zone(1), Window());
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), TexteMulti(72));
    EXPECT_EQ(dialog.Label1->text(), TexteMulti(73));
    EXPECT_EQ(dialog.BtnTempo->text(), TexteMulti(183));
    EXPECT_EQ(dialog.BtnImmediate->text(), TexteMulti(184));
    // This caption is compared with fixed French text, unlike the others, which come from
    // TexteMulti.
    EXPECT_EQ(dialog.BtnCheckNoBloc->text(), QStringLiteral("Force les groupes de blocage"));
    EXPECT_EQ(dialog.BtnValider->text(), TexteMulti(62));
    EXPECT_EQ(dialog.BtnAnnuler->text(), TexteMulti(61));
    EXPECT_EQ(dialog.size(), QSize(TEditZone::kClientWidth, TEditZone::kClientHeight));
    EXPECT_EQ(dialog.Edit1->maxLength(), 40);
    QApplication::processEvents();
    SavePicture(dialog, QStringLiteral("zone-editor"));
}

TEST_F(EcsZoneEditors, CancelWritesNothing)
{
    // Read first so that the opposite button can be clicked below: cancelling has to discard a
    // real change, not a choice equal to the stored one.
    const bool tempo = Zone(1).IsTempo();
    const Before before = Take();
    {
        TEditECS dialog(&Window(), Ecs(), Window());
        dialog.show();
        dialog.Edit1->setText(QStringLiteral("Jamais"));
        QTest::mouseClick(dialog.BtnPort2, Qt::LeftButton);
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    {
        TEditZone dialog(&Window(), Zone(1), Window());
        dialog.show();
        dialog.Edit1->setText(QStringLiteral("Jamais"));
        QTest::mouseClick(tempo ? dialog.BtnImmediate : dialog.BtnTempo, Qt::LeftButton);
        QTest::mouseClick(dialog.BtnCheckNoBloc, Qt::LeftButton);
        QTest::mouseClick(dialog.BtnAnnuler, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    ExpectUnchanged(before);
    EXPECT_EQ(Ecs().GetPort(), 0);
    EXPECT_EQ(Zone(1).IsTempo(), tempo);
    EXPECT_TRUE(Ask.Log.isEmpty());
}

TEST_F(EcsZoneEditors, RefusedWriteKeepsTheDialogOpenAndTheNodeAsItWas)
{
    // The triggers cover ecs and zone but not adresse, where labels live. A label update that went
    // through while the port was refused would therefore show up in ExpectUnchanged, so the edit
    // must succeed or fail as a whole.
    ASSERT_NO_FATAL_FAILURE(RefuseUpdates("ecs"));
    ASSERT_NO_FATAL_FAILURE(RefuseUpdates("zone"));
    const bool tempo = Zone(3).IsTempo();
    const QString suffix = Ecs().GetNameSuffix();
    const Before before = Take();
    {
        TEditECS dialog(&Window(), Ecs(), Window());
        dialog.show();
        dialog.Edit1->setText(QStringLiteral("Refusé"));
        QTest::mouseClick(dialog.BtnPort2, Qt::LeftButton);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        // 0 is also the value of QDialog::Rejected, so the result alone cannot tell an open dialog
        // from a cancelled one; the visibility check above makes the difference.
        EXPECT_EQ(dialog.result(), 0);
        // What the user typed is still there to correct or cancel.
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("Refusé"));
        QApplication::processEvents();
        SavePicture(dialog, QStringLiteral("ecs-editor-after-refused-write"));
    }
    {
        TEditZone dialog(&Window(), Zone(3), Window());
        dialog.show();
        QTest::mouseClick(tempo ? dialog.BtnImmediate : dialog.BtnTempo, Qt::LeftButton);
        QTest::mouseClick(dialog.BtnValider, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
    }
    const QStringList shown = Ask.Texts(QStringLiteral("inform"));
    // Fatal on purpose, because the next lines index both entries. One message is expected per
    // refused dialog, and each is searched for the exception's text since it may carry more than
    // that.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("refused for the test"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("refused for the test"))) << shown[1].toStdString();
    ExpectUnchanged(before);
    EXPECT_EQ(Ecs().GetPort(), 0);
    EXPECT_EQ(Ecs().GetNameSuffix(), suffix);
    EXPECT_EQ(Zone(3).IsTempo(), tempo);
}

TEST_F(EcsZoneEditors, ElementsWithoutTheirRowsAreReportedNotWritten)
{
    // Only the rows go; without a Reload the nodes stay in the tree, which lets a dialog open on
    // an element the database no longer has.
    ASSERT_NO_FATAL_FAILURE(Sql("DELETE FROM ecs WHERE IdECS = " + Id(Ecs())));
    ASSERT_NO_FATAL_FAILURE(Sql("DELETE FROM zone WHERE IdZone = " + Id(Zone(1))));
    const Before before = Take();
    {
        // A port that cannot be read opens on port 2.
        TEditECS dialog(&Window(), Ecs(), Window());
        dialog.show();
        EXPECT_TRUE(dialog.BtnPort2->isChecked());
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
    }
    {
        TEditZone dialog(&Window(), Zone(1), Window());
        dialog.show();
        QTest::mouseClick(dialog.BtnValider, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(Ask.Texts(QStringLiteral("inform")),
              QStringList({ElementEdit::MissingRowMessage(), ElementEdit::MissingRowMessage()}));
    // ExpectUnchanged does not fit here: it also requires the tree and the database to agree,
    // while these two nodes have outlived their rows. Its other three checks are made directly.
    EXPECT_EQ(Data.AllRows(), before.Rows);
    EXPECT_EQ(TreeItems(), before.Tree);
    EXPECT_TRUE(State().Saved);
}

} // namespace
