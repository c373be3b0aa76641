/*
 * Drives the dialog TFormEditFonct as a user would and checks what it shows, what it writes and
 * what it leaves alone. A test prepares database rows, reloads the tree, then passes Edit a script
 * that works the controls and ends by clicking a button. Afterwards it compares the fonction,
 * adresse and matricage rows, the tree item's text and the Saved flag with literal expectations.
 * Questions and messages go through the scripted object Ask, so answers have to be queued before
 * the click that raises them. Bar positions are steps of 10 s throughout: 31 reads as 5 min 10 s.
 */
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classuga.h"
#include "ElementEditorFixture.h"
#include "Editfonction.h"
#include "Cp1252.h"
#include "ElementEdit.h"
#include "LinkBook.h"
#include "TForm1.h"
#include "TexteMulti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <QTreeWidget>

#include <functional>
#include <optional>

namespace {

// One application for the whole program, which holds the other editors' tests too.
[[maybe_unused]] ::testing::Environment *const kApplication =
    ::testing::AddGlobalTestEnvironment(new EditorApplicationEnvironment);

// The controls whose own visibility the layouts decide, in the order the tests list them.
QStringList shownControls(const TFormEditFonct &dialog)
{
    // The order of this array is the order of the resulting names, and the expected strings are
    // compared as lists. A control added here has to take the same place in each expected string
    // that shows it.
    const QWidget *controls[] = {dialog.LabelType,  dialog.BoxType,     dialog.GroupOption,  dialog.RadioSynthese,
                                 dialog.RadioMiroir, dialog.GroupBloc,  dialog.GroupTempo,   dialog.LabelRetard,
                                 dialog.BarRetard,   dialog.BarDuree,   dialog.CheckTempUGA, dialog.GroupComUGA,
                                 dialog.GroupMask};
    QStringList shown;
    for (const QWidget *control : controls) {
        // isHidden reads the control's own flag. isVisible would also be false for a child of a
        // hidden group or of a dialog not yet shown, so it could not tell which controls a layout
        // had hidden itself.
        if (!control->isHidden())
            shown.append(control->objectName());
    }
    return shown;
}

QStringList names(const char *spaced)
{
    // Empty parts are skipped, so a doubled or trailing space in an expected string does not add a
    // nameless control to the list.
    return QString::fromLatin1(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Picks a type as a choice in the open list does: the list's activation, once.
void chooseType(TFormEditFonct &dialog, int index)
{
    dialog.BoxType->setCurrentIndex(index);
    // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the signal is
    // sent by hand. Without it a handler attached to activated would not run and the layout would
    // stay that of the previous type.
    emit dialog.BoxType->activated(index);
}

// "m min s s" or "s s" as the Part builds a time caption from its texts.
QString minutes(int m, int s)
{
    // The seconds are written even when they are zero: minutes(5, 0) holds both a 5 and a 0, as
    // the captions do at exact minutes.
    return QString::number(m) + TexteMulti(84) + QString::number(s) + TexteMulti(82);
}
QString seconds(int s)
{
    return QString::number(s) + TexteMulti(82);
}

// Fixture with one node of each sort the editor handles: a function in rack 1, a UGA in rack 2 and
// a function in rack 0. The accessors look their node up by position on each call, so they can be
// used again after a Reload; a reference kept from before one should not be.
class FunctionEditor : public ElementEditorFixture {
public:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only leaves that function. The wrapper makes this one
        // stop too, before it uses a state that was not built.
        ASSERT_NO_FATAL_FAILURE(ElementEditorFixture::SetUp());
        ASSERT_TRUE(State().GetCmsi(1)->AddRack());
        // Rack 2 is the one the line before has just added, so these two calls cannot be swapped.
        // Position 5 is where Uga() looks later.
        ASSERT_TRUE(State().GetCmsi(1)->GetRack(2)->AddUGA(5));
        ASSERT_TRUE(State().GetCmsi(1)->CreateRackZero());
        // The tree is loaded again with the new racks in it, and the prompts recorded up to here
        // are dropped, so that a test starts with an empty record.
        Reload();
        Ask.Clear();
    }

    TCMSI &Cmsi() { return *State().GetCmsi(1); }
    // Position 2 of rack 1: a standard function (type 4) unless a test stores another type.
    TFonction &Function() { return *nodeAs<TFonction>(Cmsi().GetRack(1)->GetChild(2)); }
    TUGA &Uga() { return *nodeAs<TUGA>(Cmsi().GetRack(2)->GetChild(5)); }
    TFonction &RackZeroFunction() { return *nodeAs<TFonction>(Cmsi().GetRack(0)->GetChild(3)); }
    TAdresse &Zone() { return *State().GetEcs(2)->GetChild(1); }

    // Writes fonction columns of the node and reloads the tree, as if the row had been saved so.
    void Store(const TAdresse &node, const QByteArray &assignments)
    {
        // A node's GetId is the key of its fonction row as well as of its adresse row, which is
        // why Store, Row and Label all build their condition from it.
        ASSERT_NO_FATAL_FAILURE(
            Sql("UPDATE fonction SET " + assignments + " WHERE IDFonction = " + QByteArray::number(node.GetId())));
        Reload();
    }
    // The eight columns come back as one text joined by '|', in the order of the SELECT. For
    // example "0|0|0|7|45|0|0|2" is blocking group 7, duration 45 and type 2 with the rest at
    // zero. Changing the column order means changing the expected rows of all tests that compare
    // them.
    QByteArray Row(const TAdresse &node)
    {
        const QByteArrayList rows =
            Data.Rows("SELECT Temporisation, Mirroir, Synthese, NumInterdiction, Duree, ComUGA, FDO, IDTypeFonction "
                      "FROM fonction WHERE IDFonction = " + QByteArray::number(node.GetId()));
        // A missing row gives a marker no real row can equal, so a comparison fails with a
        // readable text instead of reading the first element of an empty list.
        return rows.isEmpty() ? QByteArray("<none>") : rows.first();
    }
    QByteArray Label(const TAdresse &node)
    {
        // The bytes are returned as stored, without decoding. A test with accented text therefore
        // compares them with toCp1252 of the expected label.
        const QByteArrayList rows = Data.Rows("SELECT Libelle FROM adresse WHERE IDAdresse = " + QByteArray::number(node.GetId()));
        return rows.isEmpty() ? QByteArray("<none>") : rows.first();
    }
    int LinkRows(const TAdresse &node)
    {
        const QByteArray id = QByteArray::number(node.GetId());
        // Both ends are counted, since the node may stand in a link as AdresseMaitre or as
        // AdresseEsclave.
        return Data.Rows("SELECT AdresseMaitre FROM matricage WHERE AdresseMaitre = " + id + " OR AdresseEsclave = " + id)
            .size();
    }

    // The node's editor run with the script; its result, 0 while it is still open.
    int Edit(TAdresse &node, const QString &picture, const std::function<void(TFormEditFonct &)> &script)
    {
        // The prefix keeps this editor's pictures apart by name from those given to RunEditor with
        // another prefix.
        return RunEditor(node, QStringLiteral("function-editor-") + picture, script);
    }
};

TEST_F(FunctionEditor, OpensWithTheGroupsOfItsElementAndType)
{
    // By hand from the layouts: the standard one shows the option group for types 2 and 4 only and
    // the synthesis button only when it was stored; the duration and UGA delay layouts show the
    // tempo group and raise the duration bar's minimum to 30; a type without a layout keeps the
    // design's groups. Controls of a hidden group keep their own flag.
    struct Case {
        const char *what;
        std::function<TAdresse &(FunctionEditor &)> node;
        QByteArray stored; // fonction columns written before opening
        const char *shown;
        // The list index is not the type number less one all the way: types 1 to 8 sit at 0 to 7,
        // but 12 sits at 8 and 13 at 9.
        int typeIndex;
        int delayMaximum;
        int durationMinimum;
        int delayLabel;
    };
    const char *standard = "LabelType BoxType GroupBloc LabelRetard BarRetard BarDuree";
    const char *withOption = "LabelType BoxType GroupOption GroupBloc LabelRetard BarRetard BarDuree";
    // RadioSynthese is listed although GroupOption is not: nothing has hidden the button itself on
    // a fresh dialog of these types, only the group differs. Strings for a dialog that went
    // through a standard layout first lack it, as in ControlChangesFollowTheLayoutsAndCaptions.
    const char *plain = "LabelType BoxType RadioSynthese LabelRetard BarRetard BarDuree";
    const char *uga = "LabelType BoxType RadioSynthese GroupTempo LabelRetard BarRetard BarDuree CheckTempUGA";
    auto function = [](FunctionEditor &t) -> TAdresse & { return t.Function(); };
    // The last two rows straddle the UGA's limit. A stored delay of 30 steps, 300 s, caps the bar
    // at 30; one step more, 310 s, opens it with the full range of 120. The rack-0 and UGA rows
    // also leave FDO = 1 and Temporisation = 31 in the database, which the two checks after the
    // loop read, so the order of these rows matters.
    const Case cases[] = {
        {"type 1", function, "IDTypeFonction = 1", standard, 0, 120, 0, 81},
        {"type 2", function, "IDTypeFonction = 2", withOption, 1, 120, 0, 81},
        {"type 3", function, "IDTypeFonction = 3", standard, 2, 120, 0, 81},
        {"type 4", function, "IDTypeFonction = 4", withOption, 3, 120, 0, 81},
        {"type 4, synthesis stored", function, "IDTypeFonction = 4, Synthese = 1",
         "LabelType BoxType GroupOption RadioSynthese GroupBloc LabelRetard BarRetard BarDuree", 3, 120, 0, 81},
        {"type 5", function, "IDTypeFonction = 5", "LabelType BoxType RadioSynthese GroupTempo BarDuree", 4, 120, 30, 80},
        {"type 6", function, "IDTypeFonction = 6", "LabelType BoxType RadioSynthese LabelRetard BarRetard BarDuree GroupComUGA",
         5, 120, 0, 81},
        {"type 7", function, "IDTypeFonction = 7", plain, 6, 120, 0, 81},
        {"type 8", function, "IDTypeFonction = 8", plain, 7, 120, 0, 81},
        {"type 12", function, "IDTypeFonction = 12", plain, 8, 120, 0, 81},
        {"type 13", function, "IDTypeFonction = 13",
         "LabelType BoxType GroupOption RadioSynthese GroupBloc GroupTempo LabelRetard BarRetard BarDuree", 9, 120, 0, 81},
        {"rack-0 function", [](FunctionEditor &t) -> TAdresse & { return t.RackZeroFunction(); }, "FDO = 1",
         "RadioSynthese GroupBloc LabelRetard BarRetard BarDuree GroupMask", 0, 120, 0, 81},
        {"UGA at 300 s", [](FunctionEditor &t) -> TAdresse & { return t.Uga(); }, "Temporisation = 30", uga, 0, 30, 30, 80},
        {"UGA at 310 s", [](FunctionEditor &t) -> TAdresse & { return t.Uga(); }, "Temporisation = 31", uga, 0, 120, 30, 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Store(c.node(*this), c.stored));
        Ask.Clear();
        // Looked up only now, because Store has just reloaded the tree. The script captures this
        // reference for the window title check.
        TAdresse &node = c.node(*this);
        // The case name becomes a picture name: "type 4, synthesis stored" turns into
        // "type-4-synthesis-stored".
        Edit(node, QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(',')),
             [&](TFormEditFonct &d) {
                 EXPECT_EQ(shownControls(d), names(c.shown));
                 EXPECT_EQ(d.BoxType->currentIndex(), c.typeIndex);
                 EXPECT_EQ(d.BarRetard->maximum(), c.delayMaximum);
                 EXPECT_EQ(d.BarDuree->minimum(), c.durationMinimum);
                 // The upper limit stays at 120 steps, 20 minutes, in every case; only the lower
                 // one moves with the layout.
                 EXPECT_EQ(d.BarDuree->maximum(), 120);
                 EXPECT_EQ(d.LabelRetard->text(), TexteMulti(c.delayLabel));
                 EXPECT_EQ(d.windowTitle(), node.GetTypeLabel() + QString::number(node.GetPosition()));
                 d.BtnAnnuler->click();
             });
    }
    // What the rack-0 function and the UGAs show besides.
    Edit(RackZeroFunction(), QStringLiteral("rack-0-ticked"), [](TFormEditFonct &d) {
        EXPECT_TRUE(d.CheckFDO->isChecked());
        EXPECT_EQ(d.BoxType->count(), 1);
        EXPECT_EQ(d.BoxType->itemText(0), QStringLiteral("Fonction masquée"));
        d.BtnAnnuler->click();
    });
    Ask.Clear();
    Edit(Uga(), QStringLiteral("uga-non-conform"), [](TFormEditFonct &d) {
        // 31 steps are 310 s, hence the caption of 5 min 10 s. Being above 30, the delay opens the
        // box unticked.
        EXPECT_EQ(d.BarRetard->value(), 31);
        EXPECT_FALSE(d.CheckTempUGA->isChecked());
        EXPECT_EQ(d.CheckTempUGA->text(), QStringLiteral("Non Conforme NF61-936"));
        EXPECT_EQ(d.LabelPos->text(), minutes(5, 10));
        EXPECT_EQ(d.BoxType->itemText(0), QStringLiteral("UGA"));
        d.BtnAnnuler->click();
    });
}

TEST_F(FunctionEditor, TypeListOffersEveryOrdinaryTypeByIndex)
{
    // These positions are the indexes other tests hand to chooseType: 1 is "Compartimentage", type
    // 2; 5 is "Commande UGA catégorie B", type 6; 9 is "Commande moteur", type 13. An entry
    // inserted in the middle would silently make those tests choose another type.
    Edit(Function(), QStringLiteral("type-list"), [](TFormEditFonct &d) {
        QStringList types;
        for (int i = 0; i < d.BoxType->count(); ++i)
            types.append(d.BoxType->itemText(i));
        EXPECT_EQ(types, QStringList({QStringLiteral("Commande par rupture"), QStringLiteral("Compartimentage"),
                                      QStringLiteral("Sous-compartimentage"), QStringLiteral("Fonction standard"),
                                      QStringLiteral("UGA IGH"), QStringLiteral("Commande UGA catégorie B"),
                                      QStringLiteral("Commande sur bouton"), QStringLiteral("Report d'information"),
                                      QStringLiteral("Alarme technique"), QStringLiteral("Commande moteur")}));
        d.BtnAnnuler->click();
    });
}

TEST_F(FunctionEditor, ControlChangesFollowTheLayoutsAndCaptions)
{
    const int result = Edit(Function(), QStringLiteral("changed"), [](TFormEditFonct &d) {
        // The blocking group's number follows its bar.
        d.BarGroupe->setValue(7);
        EXPECT_EQ(d.LabelNumGroup->text(), QStringLiteral("7"));

        // From the standard layout of type 4 to the UGA command of type 6: a stored ComUGA of 0
        // selects the immediate command.
        chooseType(d, 5);
        // Unlike a dialog opened directly on type 6, this one does not list RadioSynthese: the
        // standard layout of type 4 hid the button and the new layout does not bring it back. The
        // result depends on the path taken, so the sequence of choices in this script is part of
        // the test.
        EXPECT_EQ(shownControls(d), names("LabelType BoxType LabelRetard BarRetard BarDuree GroupComUGA"));
        EXPECT_TRUE(d.BtnUGAImm->isChecked());

        // The duration layout hides the delay row and raises the duration to its minimum of 300 s.
        chooseType(d, 4);
        EXPECT_EQ(shownControls(d), names("LabelType BoxType GroupTempo BarDuree"));
        // The bar stood at 0. Raising the minimum of a scroll bar moves a lower value up to it, so
        // 30 appears without anyone touching the bar.
        EXPECT_EQ(d.BarDuree->value(), 30);
        EXPECT_EQ(d.LabelPos2->text(), minutes(5, 0));
        EXPECT_EQ(d.LabelRetard->text(), TexteMulti(80));
        // 45 steps are 450 s, shown as 7 min 30 s. The value is chosen above the minimum so that
        // the row written later can be told from the 30 the layout sets by itself.
        d.BarDuree->setValue(45);
        EXPECT_EQ(d.LabelPos2->text(), minutes(7, 30));

        // Back to a standard layout: the delay row stays as the duration layout left it.
        chooseType(d, 1);
        // GroupTempo goes again but LabelRetard and BarRetard do not return. BarDuree is still
        // listed because its own flag was not changed; its group is hidden.
        EXPECT_EQ(shownControls(d), names("LabelType BoxType GroupOption GroupBloc BarDuree"));
        EXPECT_EQ(d.LabelNumGroup->text(), QStringLiteral("7"));
        SavePicture(d, QStringLiteral("function-editor-changed-to-type-2"));
        d.BtnValid->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The duration is written whatever the layout; the group because its group is shown.
    EXPECT_EQ(Row(Function()), QByteArray("0|0|0|7|45|0|0|2"));
    EXPECT_EQ(Function().GetKind(), FonctionKind::Cp);
    // A successful validation clears Saved, which marks the project as changed since it was last
    // saved.
    EXPECT_FALSE(State().Saved);
}

TEST_F(FunctionEditor, UgaDelayFollowsItsConformityBox)
{
    const int result = Edit(Uga(), QStringLiteral("uga-conformity"), [](TFormEditFonct &d) {
        // A new UGA has no delay: conform, its bar capped at 30 steps; its duration is 300 s.
        EXPECT_TRUE(d.CheckTempUGA->isChecked());
        EXPECT_EQ(d.CheckTempUGA->text(), QStringLiteral("Conforme NF61-936"));
        EXPECT_EQ(d.BarRetard->value(), 0);
        EXPECT_EQ(d.BarRetard->maximum(), 30);
        EXPECT_EQ(d.LabelPos->text(), TexteMulti(93));
        EXPECT_EQ(d.LabelPos2->text(), minutes(5, 0));
        const struct {
            int position;
            // The first two entries lie on either side of the minute: 5 steps give 50 s with no
            // minutes part, 6 steps give 1 min 0 s. The 9 steps, 90 s, check the remainder, and 12
            // a second whole minute.
            QString caption;
        } delays[] = {{5, seconds(50)}, {6, minutes(1, 0)}, {9, minutes(1, 30)}, {12, minutes(2, 0)}};
        for (const auto &delay : delays) {
            d.BarRetard->setValue(delay.position);
            EXPECT_EQ(d.LabelPos->text(), delay.caption) << delay.position;
        }
        d.CheckTempUGA->click();
        EXPECT_EQ(d.CheckTempUGA->text(), QStringLiteral("Non Conforme NF61-936"));
        EXPECT_EQ(d.BarRetard->maximum(), 120);
        // This value can only be reached once the box is unticked; with the bar still capped at 30
        // it would be brought back to 30 and the caption would read 5 min 0 s.
        d.BarRetard->setValue(31);
        EXPECT_EQ(d.LabelPos->text(), minutes(5, 10));
        // Ticking it again brings the delay down to the bar's new maximum.
        d.CheckTempUGA->click();
        EXPECT_EQ(d.BarRetard->maximum(), 30);
        EXPECT_EQ(d.BarRetard->value(), 30);
        EXPECT_EQ(d.LabelPos->text(), minutes(5, 0));
        // Ticking the box has just cut the delay to 30, so it has to be unticked and the bar set
        // again before validating, or 300 s would be stored.
        d.CheckTempUGA->click();
        d.BarRetard->setValue(31);
        d.BtnValid->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // Only the first column, Temporisation, is compared. The separator is included so that the
    // match covers the whole number and not just its first digits.
    EXPECT_EQ(Row(Uga()).left(3), QByteArray("31|"));
    EXPECT_TRUE(Uga().IsNonConform());

    // Reopened, it keeps 310 s unticked; saved at 300 s it is conform again.
    Ask.Clear();
    Edit(Uga(), QStringLiteral("uga-reopened"), [](TFormEditFonct &d) {
        EXPECT_FALSE(d.CheckTempUGA->isChecked());
        EXPECT_EQ(d.BarRetard->value(), 31);
        // The box is not touched here. Bringing the delay down to 30 is enough for the node to be
        // conform after validation, which shows that conformity follows the stored delay and not a
        // flag of its own.
        d.BarRetard->setValue(30);
        d.BtnValid->click();
    });
    EXPECT_FALSE(Uga().IsNonConform());
    // Covers the reopened editor, as the record was cleared just before it: moving a UGA's delay
    // back under the limit raises no question.
    EXPECT_TRUE(Ask.Texts(QStringLiteral("yesno")).isEmpty());
}

TEST_F(FunctionEditor, SettingBarsTakeTheArrowKeys)
{
    // An installer tabs to a bar and sets it with the keys, as with the mouse.
    Edit(Uga(), QStringLiteral("uga-keyboard"), [](TFormEditFonct &d) {
        // A QScrollBar does not take focus by default, so the dialog has to give it a policy that
        // includes Tab. Testing the bit lets stronger policies pass too.
        for (QScrollBar *bar : {d.BarRetard, d.BarDuree})
            EXPECT_TRUE(bar->focusPolicy() & Qt::TabFocus) << bar->objectName().toStdString();
        d.BarRetard->setFocus();
        // A key press moves the bar by one step, 10 s: two to the right give 20 s, one back to the
        // left leaves 10 s.
        QTest::keyClick(d.BarRetard, Qt::Key_Right);
        QTest::keyClick(d.BarRetard, Qt::Key_Right);
        EXPECT_EQ(d.BarRetard->value(), 2);
        EXPECT_EQ(d.LabelPos->text(), seconds(20));
        QTest::keyClick(d.BarRetard, Qt::Key_Left);
        EXPECT_EQ(d.LabelPos->text(), seconds(10));
        QTest::keyClick(d.BarRetard, Qt::Key_End);
        // End goes to the bar's current maximum. It is 30 and not 120 because the new UGA is
        // conform.
        EXPECT_EQ(d.BarRetard->value(), 30);
        d.BtnAnnuler->click();
    });
}

TEST_F(FunctionEditor, ValidationWritesTheRowTheKindAndTheTreeText)
{
    // Each case: the row stored before opening, what the user does, and the fonction columns
    // Temporisation|Mirroir|Synthese|NumInterdiction|Duree|ComUGA|FDO|IDTypeFonction written.
    using Action = std::function<void(TFormEditFonct &)>;
    struct Case {
        const char *what;
        std::function<TAdresse &(FunctionEditor &)> node;
        QByteArray stored;
        Action act;
        QString label;
        QByteArray row;
        int kind; // -1: a UGA
        // True when validating this case raises the yes/no question. The loop then queues one
        // "yes" and expects the question's text to be recorded exactly once.
        bool asks;
    };
    auto function = [](FunctionEditor &t) -> TAdresse & { return t.Function(); };
    auto typeLabel = [](const QString &text) {
        // The text is captured by value because the returned script is kept in the table and run
        // long after the parameter is gone. The label is emptied first, so the inserted text
        // replaces "Element" instead of joining it.
        return [text](TFormEditFonct &d) {
            d.LabelFonction->clear();
            d.LabelFonction->insert(text);
        };
    };
    // The expected rows also show what validation leaves alone: a stored mirror or synthesis comes
    // back as 1 although the script does not touch it. The long label has 42 characters and loses
    // its last two. The rack-0 case asks although it has no link, while changing the type of an
    // unlinked function does not. The UGA's 30 is the duration it was created with.
    const Case cases[] = {
        {"synthesis kept where its group shows", function, "IDTypeFonction = 2, Synthese = 1",
         [&](TFormEditFonct &d) {
             typeLabel(QStringLiteral("Désenfumage"))(d);
             d.BarGroupe->setValue(12);
         },
         QStringLiteral("Désenfumage"), "0|0|1|12|0|0|0|2", FonctionKind::Cp, false},
        {"stored mirror written back", function, "IDTypeFonction = 4, Mirroir = 1", [](TFormEditFonct &) {},
         QStringLiteral("Element"), "0|1|0|0|0|0|0|4", FonctionKind::Cp, false},
        {"timed UGA command", function, "IDTypeFonction = 6", [](TFormEditFonct &d) { d.BtnUGATemp->click(); },
         QStringLiteral("Element"), "0|0|0|0|0|1|0|6", FonctionKind::CatB, false},
        {"rupture", function, "IDTypeFonction = 1", [](TFormEditFonct &) {}, QStringLiteral("Element"),
         "0|0|0|0|0|0|0|1", FonctionKind::Rupt, false},
        {"technical alarm chosen", function, "IDTypeFonction = 4",
         [](TFormEditFonct &d) { chooseType(d, 8); }, QStringLiteral("Element"), "0|0|0|0|0|0|0|12", FonctionKind::AT, false},
        {"motor command chosen", function, "IDTypeFonction = 4",
         [](TFormEditFonct &d) { chooseType(d, 9); }, QStringLiteral("Element"), "0|0|0|0|0|0|0|13",
         FonctionKind::MotorCommand, false},
        {"label cut at 40 characters", function, "IDTypeFonction = 7",
         typeLabel(QStringLiteral("Désenfumage de la cage d'escalier nord-est")), QStringLiteral("Désenfumage de la cage d'escalier nord-e"),
         "0|0|0|0|0|0|0|7", FonctionKind::SBtn, false},
        {"rack-0 function in fil de l'eau", [](FunctionEditor &t) -> TAdresse & { return t.RackZeroFunction(); }, "FDO = 0",
         [](TFormEditFonct &d) { d.CheckFDO->click(); }, QStringLiteral("Element"), "0|0|0|0|0|0|1|10", FonctionKind::Mask, true},
        {"UGA with an apostrophe", [](FunctionEditor &t) -> TAdresse & { return t.Uga(); }, "Temporisation = 12",
         typeLabel(QStringLiteral("UGA d'étage")), QStringLiteral("UGA d'étage"), "12|0|0|0|30|0|0|9", -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray id = QByteArray::number(c.node(*this).GetId());
        ASSERT_NO_FATAL_FAILURE(Sql("UPDATE adresse SET Libelle = 'Element' WHERE IDAdresse = " + id));
        // Duree is not among the columns reset. That holds as long as no case moves the duration
        // bar; one that did would hand its value to the later cases on the same node. The type is
        // not reset either, so each case of the ordinary function stores its own.
        ASSERT_NO_FATAL_FAILURE(Sql("UPDATE fonction SET Temporisation = 0, Mirroir = 0, Synthese = 0, NumInterdiction = 0, "
                                    "ComUGA = 0, FDO = 0 WHERE IDFonction = " + id));
        // Store comes after both resets: it overwrites just the columns the case names, and its
        // reload brings the label and the zeros into the tree as well.
        ASSERT_NO_FATAL_FAILURE(Store(c.node(*this), c.stored));
        Ask.Clear();
        if (c.asks)
            Ask.YesNo.push_back(true);
        const int result = Edit(c.node(*this), QStringLiteral("validated"), [&](TFormEditFonct &d) {
            c.act(d);
            d.BtnValid->click();
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), c.asks ? QStringList{TexteMulti(226)} : QStringList());
        // An answer left in the queue would mean the expected question was not asked.
        EXPECT_TRUE(Ask.YesNo.empty());
        TAdresse &node = c.node(*this);
        EXPECT_EQ(Row(node), c.row);
        EXPECT_EQ(Label(node), toCp1252(c.label));
        // The item's text is the type label, the position, " : " and the label. It is checked
        // before the Reload below, so it proves that validation itself updated the tree.
        EXPECT_EQ(ItemOf(node)->text(0), node.GetTypeLabel() + QString::number(node.GetPosition()) + QStringLiteral(" : ") + c.label);
        if (c.kind >= 0) {
            // The kind is read from the node in memory, still without a reload, so the object has
            // to have followed the new type along with its row.
            EXPECT_EQ(nodeAs<TFonction>(&node)->GetKind(), c.kind);
        }
        EXPECT_FALSE(State().Saved);
        // What was written reads back the same.
        Reload();
        // After a fresh load the tree and the database must agree; an empty text means no
        // difference was found.
        EXPECT_EQ(TreeDatabaseDifference(), QString());
    }
}

TEST_F(FunctionEditor, ChangesThatDropLinksAskFirstAndNoWritesNothing)
{
    // Links of a function go when its type, or a masked function's fil de l'eau mode, changes;
    // a UGA keeps them. No closes the editor with nothing written.
    using Action = std::function<void(TFormEditFonct &)>;
    struct Case {
        const char *what;
        std::function<TAdresse &(FunctionEditor &)> node;
        bool linked;
        Action act;
        // Three outcomes in one field: no value means no question may appear, true queues "yes"
        // and false queues "no".
        std::optional<bool> answer; // none: no question
        int linksAfter;
    };
    auto function = [](FunctionEditor &t) -> TAdresse & { return t.Function(); };
    auto rackZero = [](FunctionEditor &t) -> TAdresse & { return t.RackZeroFunction(); };
    auto uga = [](FunctionEditor &t) -> TAdresse & { return t.Uga(); };
    const Action newType = [](TFormEditFonct &d) { chooseType(d, 1); };
    const Action newLabel = [](TFormEditFonct &d) { d.LabelFonction->setText(QStringLiteral("Hall")); };
    const Action fdo = [](TFormEditFonct &d) { d.CheckFDO->click(); };
    // Paired cases isolate what triggers the question. A linked function asks for a new type but
    // not for a new label; an unlinked one does not ask even for a new type. In rack 0 the change
    // of mode asks without any link, so there the question does not depend on having one to lose.
    const Case cases[] = {
        {"unlinked, new type", function, false, newType, std::nullopt, 0},
        {"linked, new label", function, true, newLabel, std::nullopt, 1},
        {"linked, new type, yes", function, true, newType, true, 0},
        {"linked, new type, no", function, true, newType, false, 1},
        {"rack 0 unlinked, fil de l'eau, no", rackZero, false, fdo, false, 0},
        {"rack 0 linked, new label", rackZero, true, newLabel, std::nullopt, 1},
        {"UGA linked, new delay", uga, true, [](TFormEditFonct &d) { d.BarRetard->setValue(20); }, std::nullopt, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from no links, type 4 and FDO = 0, since a case answered with yes
        // leaves its new type behind. The reload then brings the nodes in line with the rows
        // before a link is made.
        ASSERT_NO_FATAL_FAILURE(Sql("DELETE FROM matricage"));
        ASSERT_NO_FATAL_FAILURE(
            Sql("UPDATE fonction SET IDTypeFonction = 4 WHERE IDFonction = " + QByteArray::number(Function().GetId())));
        ASSERT_NO_FATAL_FAILURE(Sql("UPDATE fonction SET FDO = 0"));
        Reload();
        if (c.linked) {
            ASSERT_TRUE(LinkBook::Link(c.node(*this), Zone(), kInputSide));
        }
        // Set after the link has been made, so that Saved and the snapshot both describe the state
        // the editor opens on. Any later change of either comes from the editor.
        State().SetSaved(true);
        const std::string before = Snapshot();
        Ask.Clear();
        if (c.answer)
            Ask.YesNo.push_back(*c.answer);
        TAdresse &node = c.node(*this);
        // Kept to prove that after a "no" the item still has its old text, with neither the new
        // type nor the new mode showing.
        const QString text = ItemOf(node)->text(0);
        const int result = Edit(node, QStringLiteral("confirmation"), [&](TFormEditFonct &d) {
            c.act(d);
            d.BtnValid->click();
        });
        EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), c.answer ? QStringList{TexteMulti(226)} : QStringList());
        EXPECT_TRUE(Ask.YesNo.empty());
        EXPECT_EQ(LinkRows(node), c.linksAfter);
        // The links are counted twice, as matricage rows and as partners in memory, because
        // dropping them on one side only would leave the tree and the database apart.
        EXPECT_EQ(LinkBook::Partners(node).size(), static_cast<std::size_t>(c.linksAfter));
        // Only an explicit "no" comes here. A case without a question and one answered "yes" both
        // have to be accepted and clear Saved.
        if (c.answer && !*c.answer) {
            EXPECT_EQ(result, QDialog::Rejected);
            EXPECT_EQ(Snapshot(), before);
            EXPECT_EQ(ItemOf(node)->text(0), text);
            EXPECT_TRUE(State().Saved);
        } else {
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_FALSE(State().Saved);
        }
        // Holds on both paths: a refused change leaves both sides as they were, an accepted one
        // changes both.
        EXPECT_EQ(TreeDatabaseDifference(), QString());
    }
}

TEST_F(FunctionEditor, RefusedOrMissingRowKeepsTheEditorOpenAndTheNodeAsItWas)
{
    struct Case {
        const char *what;
        QByteArrayList sql;
        QString message; // empty: the engine's own
    };
    const QByteArray id = QByteArray::number(Function().GetId());
    // The second case builds on the first, so their order is fixed: it removes the trigger that
    // refuses updates, then deletes the function's row while the node stays in the tree. The
    // editor thus meets first an error raised by the engine, then a row that is no longer there.
    const Case cases[] = {
        {"refused", {"CREATE EXCEPTION editor_test_refused 'refused for the test'",
                     "CREATE TRIGGER editor_test_refuse FOR fonction BEFORE UPDATE AS BEGIN EXCEPTION editor_test_refused; END"},
         QString()},
        {"missing", {"DROP TRIGGER editor_test_refuse", "DELETE FROM fonction WHERE IDFonction = " + id},
         ElementEdit::MissingRowMessage()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QByteArray &sql : c.sql)
            ASSERT_NO_FATAL_FAILURE(Sql(sql));
        State().SetSaved(true);
        // Taken after the case's own SQL, so the deleted row of the second case belongs to the
        // starting state and is not mistaken for something the editor did.
        const std::string before = Snapshot();
        const QString text = ItemOf(Function())->text(0);
        Ask.Clear();
        const int result = Edit(Function(), QStringLiteral("refused-") + QString::fromLatin1(c.what), [&](TFormEditFonct &d) {
            d.LabelFonction->setText(QStringLiteral("Jamais écrite"));
            // Index 6 is type 7, whose kind is SBtn. The later check for Cp would therefore notice
            // a node changed in memory before its row was accepted.
            chooseType(d, 6);
            d.BtnValid->click();
            // Told why, and still there to be cancelled or tried again.
            const QStringList informed = Ask.Texts(QStringLiteral("inform"));
            // Fatal on purpose: the lines below read the first message, which needs a list that is
            // not empty. It leaves the script only, not the test.
            ASSERT_EQ(informed.size(), 1);
            if (c.message.isEmpty()) {
                // The engine puts its own words around the text of the exception, so only that
                // part is looked for. The missing row has a fixed message and is compared whole.
                EXPECT_TRUE(informed.first().contains(QStringLiteral("refused for the test"))) << informed.first().toStdString();
            } else {
                EXPECT_EQ(informed.first(), c.message);
            }
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.LabelFonction->text(), QStringLiteral("Jamais écrite"));
            d.BtnAnnuler->click();
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(ItemOf(Function())->text(0), text);
        EXPECT_EQ(Function().GetKind(), FonctionKind::Cp);
        EXPECT_TRUE(State().Saved);
    }
}

TEST_F(FunctionEditor, CancelWritesNothing)
{
    struct Case {
        const char *what;
        std::function<void(TFormEditFonct &)> close;
    };
    const Case cases[] = {
        {"button", [](TFormEditFonct &d) { d.BtnAnnuler->click(); }},
        {"escape", [](TFormEditFonct &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    // The function is linked so that the type chosen below would raise the question if it were
    // validated. Cancelling must neither ask it nor touch the link.
    ASSERT_TRUE(LinkBook::Link(Function(), Zone(), kInputSide));
    State().SetSaved(true);
    // Both references are taken once, before the loop. The second way of closing is compared with
    // the same state as the first, so nothing may add up between them.
    const std::string before = Snapshot();
    const QStringList tree = TreeItems();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int result = Edit(Function(), QStringLiteral("cancelled"), [&](TFormEditFonct &d) {
            d.LabelFonction->setText(QStringLiteral("Oubliée"));
            chooseType(d, 5);
            // The timed command belongs to type 6, chosen on the line before. Label, type, command
            // and group have all been changed when the dialog is closed, so a write of any of them
            // would show in the snapshot.
            d.BtnUGATemp->click();
            d.BarGroupe->setValue(40);
            c.close(d);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(TreeItems(), tree);
        EXPECT_TRUE(State().Saved);
        EXPECT_TRUE(Ask.Texts(QStringLiteral("yesno")).isEmpty());
        Ask.Clear();
    }
}

TEST_F(FunctionEditor, DoubleClickAndPopupOpenTheEditor)
{
    Window().show();
    // An item inside a closed branch has no rectangle on screen. Expanding the tree and letting Qt
    // process its pending events gives the item a place before it is measured.
    Window().Tree()->expandAll();
    QApplication::processEvents();
    QTreeWidgetItem *item = ItemOf(Uga());
    // visualItemRect answers in viewport coordinates for the current scroll position, so scrolling
    // comes first and the centre is not valid for another position. The mouse events go to the
    // viewport for the same reason.
    Window().Tree()->scrollToItem(item);
    const QPoint centre = Window().Tree()->visualItemRect(item).center();
    QWidget *viewport = Window().Tree()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centre);
    Edit(Uga(), QStringLiteral("from-tree"), [](TFormEditFonct &d) { d.BtnAnnuler->click(); });
    Ask.Clear();
    // The click on Cancel is queued before the double click, because a modal dialog does not
    // return until it is closed. The recorded list must then hold this one form, which shows that
    // a double click opens a single editor.
    Ask.Dialogs.push_back(ScriptedPrompts::Click(QStringLiteral("BtnAnnuler")));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, centre);
    EXPECT_EQ(Ask.Texts(QStringLiteral("modal")), QStringList{QStringLiteral("FormEditFonct")});

    // The popup's edit entry.
    Ask.Clear();
    // The menu choice and the dialog's closing are both prepared ahead, since one right click runs
    // through the popup and the editor before it returns.
    Ask.Menus.push_back(ScriptedPrompts::Choose(TexteMulti(25)));
    Ask.Dialogs.push_back(ScriptedPrompts::Click(QStringLiteral("BtnAnnuler")));
    QTest::mouseClick(viewport, Qt::RightButton, {}, centre);
    EXPECT_EQ(Ask.Texts(QStringLiteral("modal")), QStringList{QStringLiteral("FormEditFonct")});
}

} // namespace
