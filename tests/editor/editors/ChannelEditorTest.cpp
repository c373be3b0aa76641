/*
 * Exercises the channel dialog TFormEditVoie and its device labels dialog TFormLabelKveb, from the
 * stored row to the controls and back to the database and the tree. A test leaves a channel
 * unconfigured or gives it a row with Store, works the controls, then compares short text
 * summaries of the dialog, the voietrans row, the device rows and the links. Dialogs opened
 * modally are answered by scripts that must be queued in Ask.Dialogs before the action that opens
 * them. Store loads the configuration again, so channels are looked up by number after it rather
 * than held across it.
 */
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "DeviceLabelList.h"
#include "EditLabelKveb.h"
#include "Editvoie.h"
#include "ElementEdit.h"
#include "ElementEditorFixture.h"
#include "LinkBook.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "TreeItemView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidgetItem>

#include <optional>

namespace {

// What a stored voietrans row holds, for setting a channel up through the database.
struct StoredRow {
    // The cases fill this structure by position, so the order of the fields matters and trailing
    // ones may be left out: {9, "dm", 3} keeps "entree" as ModeSortie and 0 for the rest.
    int Mode = 0;
    const char *TypeAdr = "collectif";
    // Units as counted by the bar, not devices: 10 with gorn212 stands for 20 devices.
    int NbKveb = 0;
    // In steps of ten seconds, like Temporisation: 12 is shown as 2 min 0 s.
    int Duree = 0;
    int Temporisation = 0;
    // 1 opens the dialog with NO selected, 0 with NF.
    int EntreeNO = 0;
    const char *ModeSortie = "entree";
    // The position in the filter list 0, 10, 30, 60, not the seconds: 2 means 30.
    int Filtrage = 0;
};

// Which controls the dialog shows: each group shown with its shown buttons and rows, in dialog
// order; then the direction, the selected buttons and the device count bar.
QString shownLayout(const TFormEditVoie &d)
{
    QStringList groups;
    auto group = [&](const char *name, const QGroupBox *box, std::initializer_list<std::pair<const char *, const QWidget *>> parts) {
        // isHidden tells the widget's own state, whether or not the dialog is on screen. A button
        // does not count as hidden because its group is, so a hidden group has to be left out here
        // as a whole.
        if (box->isHidden())
            return;
        QStringList shown;
        for (const auto &[part, widget] : parts) {
            if (!widget->isHidden())
                shown.append(QLatin1String(part));
        }
        // A group without shown parts gives its bare name, as in "devices[kveb] filter"; brackets
        // appear only around parts that are shown.
        groups.append(QLatin1String(name) + (shown.isEmpty() ? QString() : QLatin1Char('[') + shown.join(QLatin1Char(' ')) + QLatin1Char(']')));
    };
    group("interface", d.GroupInterface, {{"NO", d.RadioNO}, {"NF", d.RadioNF}});
    group("command", d.GroupModeCom, {{"emission", d.RadioEmission}, {"impulse", d.RadioImpulsionnel}, {"rupture", d.RadioRupture}});
    group("devices", d.GroupNbKveb,
          {{"kveb", d.RadioKVEB}, {"gorn", d.RadioGorn}, {"gorntype", d.ComboTypeGorn}, {"dm", d.RadioDM}, {"nocp", d.RadioKVEBnocp}});
    group("tempo", d.GroupTempo, {{"delay", d.BarRetard}, {"duration", d.BarDuree}});
    // The filter group is listed without parts, so only its presence is compared.
    group("filter", d.GroupFiltre, {});
    return groups.join(QLatin1Char(' '));
}

QString checkedOf(std::initializer_list<std::pair<const char *, const QAbstractButton *>> buttons)
{
    // Several checked buttons are joined, as in "entree+systeme", and none gives an empty string.
    // A wrongly double selection therefore shows in the comparison instead of being hidden by the
    // first match.
    QStringList checked;
    for (const auto &[name, button] : buttons) {
        if (button->isChecked())
            checked.append(QLatin1String(name));
    }
    return checked.join(QLatin1Char('+'));
}

QString selection(const TFormEditVoie &d)
{
    // Four fields separated by one space: direction, contact, command and device type. An empty
    // field leaves two spaces together, as in "entree NO  kveb". Buttons in hidden groups are read
    // too, which is why a sounder still gives "kveb" although its device group is not shown.
    return checkedOf({{"entree", d.RadioBtnEntree}, {"sortie", d.RadioBtnSortie}, {"systeme", d.CheckSysteme}}) +
           QLatin1Char(' ') + checkedOf({{"NO", d.RadioNO}, {"NF", d.RadioNF}}) + QLatin1Char(' ') +
           checkedOf({{"emission", d.RadioEmission}, {"impulse", d.RadioImpulsionnel}, {"rupture", d.RadioRupture}}) +
           QLatin1Char(' ') +
           checkedOf({{"kveb", d.RadioKVEB}, {"gorn", d.RadioGorn}, {"dm", d.RadioDM}, {"nocp", d.RadioKVEBnocp}});
}

QString countBar(const TFormEditVoie &d)
{
    // The bar's value and the number shown are both given because they differ for GORN devices:
    // "1..16=10 shows 20" is ten units of two devices each.
    return QStringLiteral("%1..%2=%3 shows %4")
        .arg(d.BarNbKveb->minimum())
        .arg(d.BarNbKveb->maximum())
        .arg(d.BarNbKveb->value())
        .arg(d.LabelNbkveb->text());
}

class ChannelEditor : public ElementEditorFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the reload below would run on a half-made fixture.
        ASSERT_NO_FATAL_FAILURE(ElementEditorFixture::SetUp());
        Reload();
        Ask.Clear();
    }
    TRTX4 &Module() { return *State().GetCmsi(1)->GetBus(1)->GetModule(1); }
    // Looked up at each call, so the result belongs to the configuration loaded last. A reference
    // taken before Store should not be used after it.
    TVoieTrans &Channel(int n) { return *Module().GetChannel(n); }
    TFonction &Function() { return *nodeAs<TFonction>(State().GetCmsi(1)->GetRack(1)->GetChild(2)); }
    QByteArray Id(const TAdresse &node) { return QByteArray::number(node.GetId()); }

    // Gives channel n the stored row and loads the configuration again, as a project would.
    void Store(int n, const StoredRow &row)
    {
        // The id is read before the reload and serves both statements, so the new row belongs to
        // the same channel as the one removed.
        const QByteArray id = Id(Channel(n));
        // Removing first allows the same channel to be stored again and again; for a channel
        // without a row it removes nothing.
        ASSERT_NO_FATAL_FAILURE(Sql("DELETE FROM voietrans WHERE IDVoieTrans = " + id));
        // The two texts are put between quotes as they stand, so a stored row must not hold an
        // apostrophe. Reboucle is not named and takes the column's default.
        ASSERT_NO_FATAL_FAILURE(
            Sql("INSERT INTO voietrans (IDVoieTrans, IdMode, TypeAdr, NbKveb, Duree, Temporisation, EntreeNO, "
                "ModeSortie, Filtrage) VALUES (" +
                id + "," + QByteArray::number(row.Mode) + ",'" + row.TypeAdr + "'," + QByteArray::number(row.NbKveb) +
                "," + QByteArray::number(row.Duree) + "," + QByteArray::number(row.Temporisation) + "," +
                QByteArray::number(row.EntreeNO) + ",'" + row.ModeSortie + "'," + QByteArray::number(row.Filtrage) + ")"));
        ASSERT_TRUE(State().LoadConfiguration());
        // Marked as saved after the load, so that a later false Saved comes from what the dialog
        // did.
        State().SetSaved(true);
    }
    QByteArray Row(const TAdresse &channel)
    {
        // The fields come back joined by | in the order of this SELECT, where Temporisation
        // precedes Duree; StoredRow has them the other way round. A delay of 3 without a duration
        // therefore ends the row with "3|0|0", the last field being Reboucle.
        const QByteArrayList rows = Data.Rows("SELECT IdMode, TypeAdr, NbKveb, EntreeNO, ModeSortie, Filtrage, Temporisation, "
                                              "Duree, Reboucle FROM voietrans WHERE IDVoieTrans = " +
                                              Id(channel));
        // Empty when the channel has no row, which is how an unconfigured channel reads.
        return rows.isEmpty() ? QByteArray() : rows.first();
    }
    QByteArrayList Devices(const TAdresse &channel)
    {
        // Devices are the adresse rows of type 10 whose parent is the channel. Sorting by Adresse
        // lets the tests compare whole lists by device number.
        return Data.Rows("SELECT Adresse, Libelle FROM adresse WHERE IdType = 10 AND Parent = " + Id(channel) +
                         " ORDER BY Adresse");
    }
    int LinkRows(const TAdresse &node)
    {
        // Either side counts, so the result does not depend on whether the channel is the master
        // or the slave of the link.
        return Data.Rows("SELECT AdresseMaitre FROM matricage WHERE AdresseMaitre = " + Id(node) +
                         " OR AdresseEsclave = " + Id(node))
            .size();
    }

    // A user's choice in a drop-down list: the entry becomes current and the list reports it as
    // chosen, as a click in its open list does.
    static void Choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        // findText gives -1 for a missing entry. The assertion leaves only this function, so
        // callers have to check for a fatal failure themselves.
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
        // it is emitted here.
        Q_EMIT box->activated(index);
        // Checked after the signal, because a slot may refill the list or move its current entry
        // in response.
        ASSERT_EQ(box->currentIndex(), index);
    }
    static void Click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
};

// Reads the dialog as it opens, before any control is touched. The cases cover the unconfigured
// defaults and one stored row for each layout that differs.
TEST_F(ChannelEditor, OpensWithTheLayoutOfItsStoredDirectionAndMode)
{
    struct Case {
        const char *what;
        // Channels 1 and 5 are never stored here and stay unconfigured, while the other cases
        // share channel 2, each replacing the row of the one before.
        int channel;
        std::optional<StoredRow> stored; // none: never configured
        QString modes;                   // the first mode offered: the one shown
        QString layout;
        QString selected;
        QString count;
    };
    // Three values depend on each other in these rows. The direction sets the lowest count, 0 for
    // outputs and 1 for inputs with addressable devices; the device type sets the highest; the
    // devices shown are the count times the size of a unit. GORN 212 with 10 units thus gives
    // 1..16=10 and shows 20.
    const Case cases[] = {
        {"never configured", 1, std::nullopt, "DAS: DAS",
         "command[emission impulse rupture] devices[kveb nocp] tempo[delay]", "sortie NO impulse kveb", "0..15=0 shows 0"},
        {"channel 5 never configured", 5, std::nullopt, "Contr\u00F4le de position adressable: Contr\u00F4le de position adressable",
         "devices[kveb] filter", "entree NO  kveb", "1..15=1 shows 1"},
        {"DAS with KVEB", 2, StoredRow{1, "kveb", 3, 0, 2, 0, "impulsionnel"}, "DAS: DAS",
         "command[impulse] devices[kveb nocp] tempo[delay] filter", "sortie NF impulse kveb", "0..15=3 shows 3"},
        {"DAS with KVEB without CP", 2, StoredRow{1, "kvebnocp", 2, 5, 0, 0, "impulsionnel"}, "DAS: DAS",
         "command[impulse] devices[kveb nocp] tempo[delay duration]", "sortie NF impulse nocp", "0..15=2 shows 2"},
        {"sounder", 2, StoredRow{2, "collectif", 0, 0, 0, 0, "emission"}, "DAS: Sir\u00E8ne",
         "command[emission] tempo[delay]", "sortie NF emission kveb", "0..15=0 shows 0"},
        {"relay", 2, StoredRow{3, "collectif", 0, 4, 2, 0, "rupture"}, "DAS: Relais",
         "command[emission impulse rupture] tempo[delay duration]", "sortie NF rupture kveb", "0..15=0 shows 0"},
        {"active on reset", 2, StoredRow{14, "collectif", 0, 0, 0, 0, "emission"}, "Active sur r\u00E9armement: Active sur r\u00E9armement",
         "command[emission impulse rupture] devices[kveb] tempo[duration]", "sortie+systeme NF emission kveb", "0..15=0 shows 0"},
        {"addressable DM", 2, StoredRow{9, "dm", 20, 0, 0, 0}, "Contr\u00F4le de position adressable: DM adressable",
         "devices[dm]", "entree NF  dm", "1..32=20 shows 20"},
        {"GORN 212", 2, StoredRow{11, "gorn212", 10, 0, 0, 1, "entree", 2}, "Contr\u00F4le de position adressable: Alarme technique adressable",
         "devices[kveb gorn gorntype] filter", "entree NO  gorn", "1..16=10 shows 20"},
        {"collective technical alarm", 2, StoredRow{10, "collectif", 0, 0, 0, 0}, "Contr\u00F4le de position adressable: Alarme technique collective",
         "interface[NO NF] filter", "entree NF  kveb", "0..32=0 shows 0"},
        {"conventional DM", 2, StoredRow{8}, "Contr\u00F4le de position adressable: DM conventionnel", "", "entree NF  kveb", "0..32=0 shows 0"},
        {"reset command", 2, StoredRow{23}, "Commande de r\u00E9armement: Commande de r\u00E9armement", "filter",
         "entree+systeme NF  kveb", "0..32=0 shows 0"},
        {"PUZO supervision", 2, StoredRow{28, "puzo", 1}, "Commande de r\u00E9armement: Surveillance alimentation PUZO", "",
         "entree+systeme NF  kveb", "0..32=1 shows 1"},
    };
    // Numbers the saved pictures from 1 in the order of the cases, so inserting a case renames the
    // pictures after it.
    int picture = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored) {
            ASSERT_NO_FATAL_FAILURE(Store(c.channel, *c.stored));
        }
        // Built after Store, since the dialog is given the channel node that the reload produced.
        TFormEditVoie dialog(&Window(), Channel(c.channel), Window());
        dialog.show();
        QApplication::processEvents();
        SavePicture(dialog, QStringLiteral("channel-editor-layout-%1").arg(++picture));
        // The first entry tells which list of modes is loaded, as the four combinations of
        // direction and system box begin with different entries; the current text tells the mode
        // within it.
        EXPECT_EQ(dialog.BoxMode->itemText(0) + QStringLiteral(": ") + dialog.BoxMode->currentText(), c.modes);
        EXPECT_EQ(shownLayout(dialog), c.layout);
        EXPECT_EQ(selection(dialog), c.selected);
        EXPECT_EQ(countBar(dialog), c.count);
        // Channel 5 is offered no output, which is also why it opens as an input when it was never
        // configured.
        EXPECT_EQ(dialog.RadioBtnSortie->isHidden(), c.channel == 5);
        EXPECT_TRUE(dialog.CheckReboucle->isHidden());
        // Whatever the layout, it fits the design size.
        EXPECT_EQ(dialog.size(), QSize(TFormEditVoie::kClientWidth, TFormEditVoie::kClientHeight));
        // Without devices there are no labels to edit, so a count of 0 has to leave the button
        // disabled.
        EXPECT_EQ(dialog.BtnEditerKVEB->isEnabled(), dialog.BarNbKveb->value() > 0);
    }
}

TEST_F(ChannelEditor, DialogShowsItsCaptions)
{
    TFormEditVoie dialog(&Window(), Channel(3), Window());
    dialog.show();
    // The numbers in the title carry a minus sign as part of the expected text.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("RTX4 n°-1   Voie n°-3"));
    // A channel never configured takes the window's caption as its label.
    EXPECT_EQ(dialog.LabelFonction->text(), dialog.windowTitle());
    EXPECT_EQ(dialog.LabelFonction->maxLength(), 40);
    struct Case {
        QString shown;
        int text;
    };
    // Captions are compared through their text numbers instead of fixed words, so the test holds
    // whatever text TexteMulti returns for them. A failure prints the number.
    const Case cases[] = {
        {dialog.GroupType->title(), 108},       {dialog.RadioBtnEntree->text(), 109},   {dialog.RadioBtnSortie->text(), 110},
        {dialog.CheckSysteme->text(), 111},     {dialog.CheckReboucle->text(), 112},    {dialog.LabelLibelle->text(), 86},
        {dialog.LabelType->text(), 113},        {dialog.GroupFiltre->title(), 114},     {dialog.LabelFiltre->text(), 115},
        {dialog.LabelSec->text(), 82},          {dialog.GroupNbKveb->title(), 116},     {dialog.BtnEditerKVEB->text(), 117},
        {dialog.GroupTempo->title(), 91},       {dialog.LabelRetard->text(), 81},       {dialog.LabelPos->text(), 93},
        {dialog.LabelDuree->text(), 94},        {dialog.LabelPos2->text(), 83},         {dialog.GroupModeCom->title(), 119},
        {dialog.RadioEmission->text(), 120},    {dialog.RadioImpulsionnel->text(), 121}, {dialog.RadioRupture->text(), 122},
        {dialog.GroupInterface->title(), 89},   {dialog.BtnValid->text(), 62},          {dialog.BtnSuprimVoie->text(), 118},
        {dialog.BtnAnnul->text(), 61},          {dialog.RadioKVEB->text(), 125},        {dialog.RadioDM->text(), 139},
        {dialog.RadioGorn->text(), 126},        {dialog.RadioNO->text(), 98},           {dialog.RadioNF->text(), 99},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.shown, TexteMulti(c.text)) << c.text;
    // This caption is compared as a fixed text, not through a text number.
    EXPECT_EQ(dialog.RadioKVEBnocp->text(), QStringLiteral("KVEB sans CP"));
    EXPECT_EQ(dialog.LabelNbkveb->text(), QStringLiteral("0"));
    // A step is ten seconds, so a page of 6 moves by one minute and the maximum of 120 is 20
    // minutes.
    EXPECT_EQ(dialog.BarRetard->pageStep(), 6);
    EXPECT_EQ(dialog.BarNbKveb->pageStep(), 10);
    EXPECT_EQ(dialog.BarRetard->maximum(), 120);
    EXPECT_EQ(dialog.BarDuree->maximum(), 120);
    QStringList filters;
    for (int i = 0; i < dialog.BoxFiltrage->count(); ++i)
        filters.append(dialog.BoxFiltrage->itemText(i));
    EXPECT_EQ(filters, QStringList({QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("60")}));
    QStringList gorn;
    for (int i = 0; i < dialog.ComboTypeGorn->count(); ++i)
        gorn.append(dialog.ComboTypeGorn->itemText(i));
    EXPECT_EQ(gorn, QStringList({QStringLiteral("112"), QStringLiteral("212"), QStringLiteral("412")}));
    // A longer label is cut where typing stops.
    dialog.LabelFonction->clear();
    // Typed key by key, as a user meets the limit: the text has 42 characters, and the 40 kept end
    // just after "niveau".
    QTest::keyClicks(dialog.LabelFonction, QStringLiteral("Clapet coupe-feu du couloir nord, niveau 3"));
    EXPECT_EQ(dialog.LabelFonction->text(), QStringLiteral("Clapet coupe-feu du couloir nord, niveau"));
    // The logic behind the dialog follows the edit as it is typed, without waiting for validation.
    EXPECT_EQ(dialog.Logic().Label(), dialog.LabelFonction->text());
}

// One dialog goes through the whole sequence, and each step starts from the state left by the one
// before. Moving a block changes what the following ones should expect.
TEST_F(ChannelEditor, ControlChangesFollowTheLayoutsAndCaptions)
{
    TFormEditVoie d(&Window(), Channel(1), Window());
    d.show();
    ASSERT_EQ(shownLayout(d), QStringLiteral("command[emission impulse rupture] devices[kveb nocp] tempo[delay]"));

    // Devices on a DAS: impulse only, and the filter.
    d.BarNbKveb->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // triggerAction moves the bar as its arrows do, by one step, and reports the action as well as
    // the new value, which setValue alone would not.
    d.BarNbKveb->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(countBar(d), QStringLiteral("0..15=2 shows 2"));
    EXPECT_TRUE(d.BtnEditerKVEB->isEnabled());
    EXPECT_EQ(shownLayout(d), QStringLiteral("command[impulse] devices[kveb nocp] tempo[delay] filter"));

    // KVEB without CP: the duration comes back at 120 s and the filter goes.
    Click(d.RadioKVEBnocp);
    EXPECT_EQ(shownLayout(d), QStringLiteral("command[impulse] devices[kveb nocp] tempo[delay duration]"));
    // Twelve steps of ten seconds make the 120 s.
    EXPECT_EQ(d.BarDuree->value(), 12);
    EXPECT_EQ(d.LabelPos2->text(), QStringLiteral("2 min 0 s"));
    // One page is 6 steps, or 60 s; the single step after it makes 7, shown as 1 min 10 s.
    d.BarRetard->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(d.LabelPos->text(), QStringLiteral("1 min 0 s"));
    d.BarRetard->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(d.LabelPos->text(), QStringLiteral("1 min 10 s"));
    d.BarDuree->setValue(0);
    // A duration of 0 is shown as a text of its own instead of 0 min 0 s.
    EXPECT_EQ(d.LabelPos2->text(), TexteMulti(83));
    QApplication::processEvents();
    SavePicture(d, QStringLiteral("channel-editor-das-kveb-without-cp"));

    // Input: the input modes, the count from 1.
    Click(d.RadioBtnEntree);
    EXPECT_EQ(d.BoxMode->currentText(), QStringLiteral("Contrôle de position adressable"));
    EXPECT_EQ(d.BoxMode->count(), 9);
    EXPECT_EQ(shownLayout(d), QStringLiteral("devices[kveb] filter"));
    // The lower bound moves from 0 to 1 but the count of 2 still fits and is kept.
    EXPECT_EQ(countBar(d), QStringLiteral("1..15=2 shows 2"));

    // GORN and its sub-types: the devices shown are the count times 8, 2 or 4.
    ASSERT_NO_FATAL_FAILURE(Choose(d.BoxMode, QStringLiteral("Alarme technique adressable")));
    EXPECT_EQ(shownLayout(d), QStringLiteral("devices[kveb gorn] filter"));
    Click(d.RadioGorn);
    EXPECT_EQ(shownLayout(d), QStringLiteral("devices[kveb gorn gorntype] filter"));
    // Sub-type 112 is the one first selected and has 8 devices to a unit: 2 units show 16, and the
    // maximum of 4 units gives 32 devices. The other two sub-types reach the same 32, as 16 times
    // 2 and 8 times 4.
    EXPECT_EQ(countBar(d), QStringLiteral("1..4=2 shows 16"));
    ASSERT_NO_FATAL_FAILURE(Choose(d.ComboTypeGorn, QStringLiteral("212")));
    EXPECT_EQ(countBar(d), QStringLiteral("1..16=2 shows 4"));
    // Ten units fit the 16 of sub-type 212 but not the 8 of 412, which prepares the clamping
    // checked next.
    d.BarNbKveb->setValue(10);
    EXPECT_EQ(countBar(d), QStringLiteral("1..16=10 shows 20"));
    ASSERT_NO_FATAL_FAILURE(Choose(d.ComboTypeGorn, QStringLiteral("412")));
    // The count of 10 is cut to the new maximum of 8, so 8 times 4, or 32, devices are shown.
    EXPECT_EQ(countBar(d), QStringLiteral("1..8=8 shows 32"));
    QApplication::processEvents();
    SavePicture(d, QStringLiteral("channel-editor-gorn"));

    // The system box turns an input into a command.
    Click(d.CheckSysteme);
    EXPECT_EQ(d.BoxMode->currentText(), QStringLiteral("Commande de réarmement"));
    EXPECT_EQ(shownLayout(d), QStringLiteral("filter"));
    // Only the first field, the direction, is compared; the buttons left selected in hidden groups
    // do not matter here.
    EXPECT_EQ(selection(d).section(QLatin1Char(' '), 0, 0), QStringLiteral("entree+systeme"));
    ASSERT_NO_FATAL_FAILURE(Choose(d.BoxMode, QStringLiteral("Surveillance alimentation PUZO")));
    EXPECT_EQ(shownLayout(d), QString());
    EXPECT_EQ(d.size(), QSize(TFormEditVoie::kClientWidth, TFormEditVoie::kClientHeight));
    // Nothing is written before validation.
    EXPECT_TRUE(State().Saved);
    // The channel had no row at the start, and all the changes above must not have made one.
    EXPECT_EQ(Row(Channel(1)), QByteArray());
}

TEST_F(ChannelEditor, ValidationFromTheTreeWritesTheRowDevicesAndNode)
{
    // Queued before Edit is called, because Edit does not return until the dialog has closed. The
    // cast relies on the channel dialog being the first one opened, which the list of modal
    // dialogs confirms afterwards.
    Ask.Dialogs.push_back([](QDialog &dialog) {
        auto &d = static_cast<TFormEditVoie &>(dialog);
        Click(d.RadioBtnEntree);
        // The lambda returns a value, so the fatal failure check used elsewhere, which returns
        // nothing, cannot wrap this call. A failed choice is caught by HasFatalFailure before the
        // last click instead.
        Choose(d.BoxMode, QStringLiteral("Alarme technique adressable"));
        Click(d.RadioGorn);
        Choose(d.ComboTypeGorn, QStringLiteral("212"));
        d.BarNbKveb->setValue(10);
        Click(d.RadioNF);
        Choose(d.BoxFiltrage, QStringLiteral("30"));
        d.LabelFonction->setText(QStringLiteral("Local d'archives"));
        QApplication::processEvents();
        SavePicture(d, QStringLiteral("channel-editor-before-validation"));
        // A choice that could not be made closes the dialog without validating it.
        Click(HasFatalFailure() ? d.BtnAnnul : d.BtnValid);
        return d.result();
    });
    TAdresse::Edit(Channel(3));
    ASSERT_EQ(Ask.Texts(QStringLiteral("modal")), QStringList({QStringLiteral("FormEditVoie")}));

    // Looked up again after the edit. In the expected row, 11 is the addressable technical alarm,
    // 10 the units, 0 the NF contact and 2 the position of 30 in the filter list.
    TVoieTrans &channel = Channel(3);
    // IdMode, TypeAdr, NbKveb, EntreeNO, ModeSortie, Filtrage, Temporisation, Duree, Reboucle
    EXPECT_EQ(Row(channel), QByteArray("11|gorn212|10|0|entree|2|0|0|0"));
    // The row keeps 10 units but the device rows count devices, so 212 with its two per unit gives
    // 20. Devices without a typed label get the default one.
    const QByteArrayList devices = Devices(channel);
    ASSERT_EQ(devices.size(), 20);
    EXPECT_EQ(devices.first(), QByteArray("1|Equipement 1 - voie 3"));
    EXPECT_EQ(devices.last(), QByteArray("20|Equipement 20 - voie 3"));
    // The apostrophe has to reach the database as typed, which a label put unescaped into a
    // statement would not do.
    EXPECT_EQ(One("SELECT Libelle FROM adresse WHERE IDAdresse = " + Id(channel)), QByteArray("Local d'archives"));
    EXPECT_EQ(channel.GetDirection(), VoieDirection::Entree);
    EXPECT_EQ(channel.GetKind(), VoieKind::AlarmeTech);
    EXPECT_EQ(ItemOf(channel)->text(0), QStringLiteral("Voie n°3 : Local d'archives"));
    // Follows the state of the channel: 6 for this configured input, 5 for a channel that has been
    // cleared.
    EXPECT_EQ(static_cast<TreeItemView *>(channel.GetTreeNode())->Image(), 6);
    EXPECT_FALSE(State().Saved);
    // An empty text means that the tree in memory and the database agree.
    EXPECT_EQ(TreeDatabaseDifference(), QString());

    // It opens again as it was saved.
    TFormEditVoie again(&Window(), channel, Window());
    EXPECT_EQ(again.BoxMode->currentText(), QStringLiteral("Alarme technique adressable"));
    EXPECT_EQ(countBar(again), QStringLiteral("1..16=10 shows 20"));
    EXPECT_EQ(again.ComboTypeGorn->currentText(), QStringLiteral("212"));
    EXPECT_EQ(again.BoxFiltrage->currentText(), QStringLiteral("30"));
    EXPECT_EQ(selection(again), QStringLiteral("entree NF  gorn"));
    EXPECT_EQ(again.LabelFonction->text(), QStringLiteral("Local d'archives"));
}

// Checks the values that validation derives from the device type: impulse for devices on a DAS, no
// duration for KVEB and one for KVEB without CP. The last case shows that a DAS without devices
// keeps its own command.
TEST_F(ChannelEditor, DasDevicesWriteImpulseAndTheDurationOfTheirType)
{
    struct Case {
        const char *what;
        std::optional<StoredRow> stored;
        bool withoutCp;
        QByteArray written;
    };
    // The two KVEB without CP cases differ only in their start: a new channel takes 12 steps, or
    // 120 s, while the stored 5 must survive the change of type and back.
    const Case cases[] = {
        {"KVEB: impulse and no duration", std::nullopt, false, "1|kveb|2|0|impulsionnel|0|0|0|0"},
        {"KVEB without CP on a new channel: 120 s", std::nullopt, true, "1|kvebnocp|2|0|impulsionnel|0|0|12|0"},
        {"KVEB without CP stored: its own duration", StoredRow{1, "kvebnocp", 2, 5, 0, 0, "impulsionnel"}, true,
         "1|kvebnocp|2|0|impulsionnel|0|0|5|0"},
        {"rupture kept without devices", StoredRow{1, "collectif", 0, 0, 3, 0, "rupture"}, false,
         "1|collectif|0|0|rupture|0|3|0|0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left a validated row on this channel. Removing it and loading again
        // makes the channel unconfigured for cases that store nothing.
        ASSERT_NO_FATAL_FAILURE(Sql("DELETE FROM voietrans WHERE IDVoieTrans = " + Id(Channel(2))));
        ASSERT_TRUE(State().LoadConfiguration());
        if (c.stored) {
            ASSERT_NO_FATAL_FAILURE(Store(2, *c.stored));
        }
        TFormEditVoie d(&Window(), Channel(2), Window());
        d.show();
        // Stored cases keep their own count, 2 or 0; only a new channel needs devices added.
        if (!c.stored)
            d.BarNbKveb->setValue(2);
        // Away and back: the stored duration is the one a KVEB without CP takes again.
        Click(d.RadioKVEB);
        if (c.withoutCp)
            Click(d.RadioKVEBnocp);
        Click(d.BtnValid);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(Row(Channel(2)), c.written);
    }
}

// A change of mode removes the channel's links, so it needs a confirmation, but only when there
// are links and the mode really changes. Turning an input into an output counts as such a change.
TEST_F(ChannelEditor, ModeChangeOfALinkedChannelAsksFirst)
{
    struct Case {
        const char *what;
        bool linked;
        QString mode;               // the mode chosen; empty: kept
        bool output;                // the output button clicked instead
        std::optional<bool> answer; // to text 226; none: not asked
        QByteArray writtenMode;
        int linksLeft;
    };
    // The channel starts in mode 5 with one link or none. No leaves "5" and the link; Yes writes
    // the new mode and leaves 0 links. The output case writes "1", DAS, since that is the mode an
    // output takes first.
    const Case cases[] = {
        {"linked, mode changed, No", true, QStringLiteral("DM adressable"), false, false, "5", 1},
        {"linked, mode changed, Yes", true, QStringLiteral("DM adressable"), false, true, "9", 0},
        {"linked, mode kept", true, QString(), false, std::nullopt, "5", 1},
        {"not linked, mode changed", false, QStringLiteral("DM adressable"), false, std::nullopt, "9", 0},
        {"linked, turned into an output, Yes", true, QString(), true, true, "1", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Before Store, whose reload then brings the channel back without links in memory as well.
        ASSERT_NO_FATAL_FAILURE(Sql("DELETE FROM matricage"));
        ASSERT_NO_FATAL_FAILURE(Store(2, StoredRow{5, "kveb", 2, 0, 0, 1}));
        if (c.linked) {
            // After Store, since the link is made between the nodes now loaded.
            ASSERT_TRUE(LinkBook::Link(Function(), Channel(2), kInputSide));
        }
        // Taken once the link exists, so that a refusal is compared with the linked state.
        const Before before = Take();
        Ask.Clear();
        // An answer is queued only where a question is expected; the texts asked are compared
        // below in both directions.
        if (c.answer)
            Ask.YesNo.push_back(*c.answer);

        TFormEditVoie d(&Window(), Channel(2), Window());
        d.show();
        if (!c.mode.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(Choose(d.BoxMode, c.mode));
        }
        if (c.output)
            Click(d.RadioBtnSortie);
        d.LabelFonction->setText(QStringLiteral("Issue de secours"));
        Click(d.BtnValid);

        // The whole list is compared, so a question too many fails as much as a missing one.
        EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), c.answer ? QStringList({TexteMulti(226)}) : QStringList());
        EXPECT_FALSE(d.isVisible());
        if (c.answer && !*c.answer) {
            // No writes nothing and closes.
            EXPECT_EQ(d.result(), QDialog::Rejected);
            // The label typed before validation must be dropped too: No refuses the whole edit,
            // not just the new mode.
            ExpectUnchanged(before);
        } else {
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(One("SELECT IdMode FROM voietrans WHERE IDVoieTrans = " + Id(Channel(2))), c.writtenMode);
            EXPECT_EQ(One("SELECT Libelle FROM adresse WHERE IDAdresse = " + Id(Channel(2))), QByteArray("Issue de secours"));
        }
        // Links are counted in the database and then in memory, since one could be removed without
        // the other.
        EXPECT_EQ(LinkRows(Channel(2)), c.linksLeft);
        EXPECT_EQ(static_cast<int>(Channel(2).GetLinks().size()), c.linksLeft);
        EXPECT_EQ(TreeDatabaseDifference(), QString());
    }
}

// A write that fails must leave the rows, the tree and the channel in memory as they were, and
// keep what the user typed on screen for another try.
TEST_F(ChannelEditor, RefusedWriteKeepsTheDialogOpenAndEverythingAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(Store(2, StoredRow{5, "kveb", 2, 0, 0, 1}));
    {
        // The devices first, so that the refused validation has rows to leave alone.
        TFormEditVoie d(&Window(), Channel(2), Window());
        // Validated without a change, to create the two device rows. The block then destroys this
        // dialog before the next one opens.
        Click(d.BtnValid);
        ASSERT_EQ(d.result(), QDialog::Accepted);
    }
    // Set after the first validation, which had to succeed.
    ASSERT_NO_FATAL_FAILURE(RefuseUpdates("voietrans"));
    const QString suffix = Channel(2).GetNameSuffix();
    const Before before = Take();
    TFormEditVoie d(&Window(), Channel(2), Window());
    d.show();
    // Count, mode and label are all changed, so a partial write would show in at least one of the
    // comparisons below.
    d.BarNbKveb->setValue(4);
    ASSERT_NO_FATAL_FAILURE(Choose(d.BoxMode, QStringLiteral("DM adressable")));
    d.LabelFonction->setText(QStringLiteral("Jamais écrit"));
    Click(d.BtnValid);
    EXPECT_TRUE(d.isVisible());
    // 0 is both the initial result and QDialog::Rejected, so it is the visible dialog above that
    // tells it has not closed.
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(d.LabelFonction->text(), QStringLiteral("Jamais écrit"));
    const QStringList shown = Ask.Texts(QStringLiteral("inform"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("refused for the test"))) << shown[0].toStdString();
    // Covers what was taken before the edit; the suffix and the kind below are read from the
    // channel itself.
    ExpectUnchanged(before);
    EXPECT_EQ(Channel(2).GetNameSuffix(), suffix);
    EXPECT_EQ(Channel(2).GetKind(), VoieKind::CP);
    QApplication::processEvents();
    SavePicture(d, QStringLiteral("channel-editor-after-refused-write"));
}

// The channel is configured in memory but has lost its row. Validation must report this and not
// create a row in its place.
TEST_F(ChannelEditor, ConfiguredChannelWithoutItsRowIsReportedNotWritten)
{
    ASSERT_NO_FATAL_FAILURE(Store(2, StoredRow{9, "dm", 3}));
    // Deliberately without a reload: after one, the channel would simply be unconfigured and the
    // two sides would agree.
    ASSERT_NO_FATAL_FAILURE(Sql("DELETE FROM voietrans WHERE IDVoieTrans = " + Id(Channel(2))));
    const Before before = Take();
    TFormEditVoie d(&Window(), Channel(2), Window());
    d.show();
    Click(d.RadioBtnEntree);
    Click(d.BtnValid);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Ask.Texts(QStringLiteral("inform")), QStringList({ElementEdit::MissingRowMessage()}));
    // The database and the tree are compared each with its own earlier state, as they already
    // differ from each other here.
    EXPECT_EQ(Data.AllRows(), before.Rows);
    EXPECT_EQ(TreeItems(), before.Tree);
    EXPECT_TRUE(State().Saved);
    EXPECT_EQ(Channel(2).GetKind(), VoieKind::DM);
}

// Cancelling has to drop changes made at both levels, including labels already accepted in the
// labels dialog.
TEST_F(ChannelEditor, CancelWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Store(2, StoredRow{1, "kveb", 3, 0, 2, 0, "impulsionnel"}));
    const Before before = Take();
    const bool option = Channel(2).GetOption();
    // Queued before the button that opens the labels dialog is clicked. That dialog is validated
    // on purpose: its labels may go no further than the channel dialog until this one is validated
    // too.
    Ask.Dialogs.push_back([](QDialog &dialog) {
        auto &labels = static_cast<TFormLabelKveb &>(dialog);
        labels.Edits().first()->setText(QStringLiteral("Jamais"));
        Click(labels.BtnValid);
        return dialog.result();
    });
    TFormEditVoie d(&Window(), Channel(2), Window());
    d.show();
    d.BarNbKveb->setValue(5);
    Click(d.BtnEditerKVEB);
    ASSERT_NO_FATAL_FAILURE(Choose(d.BoxMode, QStringLiteral("Relais")));
    d.LabelFonction->setText(QStringLiteral("Jamais"));
    Click(d.BtnAnnul);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
    // Three stored devices against five on the bar, a new mode and two typed labels: none of it
    // may be found anywhere.
    ExpectUnchanged(before);
    EXPECT_EQ(Channel(2).GetKind(), VoieKind::Das);
    EXPECT_EQ(Channel(2).GetOption(), option);
    // One modal dialog was met, the labels editor. The channel dialog is opened here with show and
    // so is not in the list.
    EXPECT_EQ(Ask.Texts(QStringLiteral("modal")), QStringList({QStringLiteral("FormLabelKveb")}));
}

// Clearing a channel removes its configuration row and its links but leaves its label and its
// devices in the database.
TEST_F(ChannelEditor, ClearingKeepsTheLabelAndTheDevices)
{
    {
        // Gives the channel a label and two devices to keep. The block closes this dialog before
        // the channel is opened again from the tree.
        TFormEditVoie d(&Window(), Channel(2), Window());
        Click(d.RadioBtnEntree);
        d.BarNbKveb->setValue(2);
        d.LabelFonction->setText(QStringLiteral("Gardé"));
        Click(d.BtnValid);
        ASSERT_EQ(d.result(), QDialog::Accepted);
    }
    ASSERT_TRUE(LinkBook::Link(Function(), Channel(2), kInputSide));
    Ask.Dialogs.push_back([](QDialog &dialog) {
        Click(static_cast<TFormEditVoie &>(dialog).BtnSuprimVoie);
        return dialog.result();
    });
    TAdresse::Edit(Channel(2));
    TVoieTrans &channel = Channel(2);
    EXPECT_EQ(channel.GetDirection(), VoieDirection::NotConfigured);
    // The caption loses the label although the database keeps it, as the next checks show.
    EXPECT_EQ(ItemOf(channel)->text(0), QStringLiteral("Voie n°2"));
    EXPECT_EQ(static_cast<TreeItemView *>(channel.GetTreeNode())->Image(), 5);
    EXPECT_TRUE(channel.GetLinks().empty());
    EXPECT_EQ(LinkRows(channel), 0);
    EXPECT_EQ(Row(channel), QByteArray());
    // Stored in Latin-1, where the accent is the single byte E9.
    EXPECT_EQ(One("SELECT Libelle FROM adresse WHERE IDAdresse = " + Id(channel)), QByteArray("Gard\xE9"));
    // The device rows outlive the row that held their count.
    EXPECT_EQ(Devices(channel).size(), 2);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(ChannelEditor, DeviceRowsFollowTheCountAndTheLabelsTyped)
{
    const auto defaultLabel = [](int n) { return QStringLiteral("Equipement %1 - voie 2").arg(n); };
    // The labels editor's texts when it opens, and what it types (none: cancelled).
    QStringList opened;
    // Makes a script that notes the labels shown, then types one or cancels. The typed pair is
    // captured by value because the script runs later, after this call has returned; the noted
    // labels are shared by reference.
    auto labelsEditor = [&opened](std::optional<std::pair<int, QString>> typed) {
        return [&opened, typed](QDialog &dialog) {
            auto &labels = static_cast<TFormLabelKveb &>(dialog);
            opened = labels.Texts();
            if (!typed) {
                Click(labels.BtnAnnuler);
                return dialog.result();
            }
            // Devices are numbered from 1, the edits from 0.
            QLineEdit *edit = labels.Edits()[typed->first - 1];
            edit->clear();
            QTest::keyClicks(edit, typed->second);
            Click(labels.BtnValid);
            return dialog.result();
        };
    };
    // Opens a new dialog for each call, so the labels it starts from are those the previous call
    // stored and not ones still held in a dialog.
    auto validate = [this](int count, std::initializer_list<ScriptedPrompts::DialogScript> labelEdits) {
        TFormEditVoie d(&Window(), Channel(2), Window());
        d.show();
        // True on the first call only: an unconfigured channel 2 opens as an output, and later
        // calls find the input saved before.
        if (d.RadioBtnSortie->isChecked())
            Click(d.RadioBtnEntree);
        d.BarNbKveb->setValue(count);
        for (const ScriptedPrompts::DialogScript &script : labelEdits) {
            // Queued just before its click, one script for one opening of the labels editor.
            Ask.Dialogs.push_back(script);
            Click(d.BtnEditerKVEB);
        }
        Click(d.BtnValid);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };

    // Five new devices, the second one named in the labels editor.
    validate(5, {labelsEditor(std::pair(2, QStringLiteral("Porte l'atelier")))});
    EXPECT_EQ(opened, QStringList({defaultLabel(1), defaultLabel(2), defaultLabel(3), defaultLabel(4), defaultLabel(5)}));
    EXPECT_EQ(Devices(Channel(2)), QByteArrayList({"1|Equipement 1 - voie 2", "2|Porte l'atelier", "3|Equipement 3 - voie 2",
                                                   "4|Equipement 4 - voie 2", "5|Equipement 5 - voie 2"}));

    // Fewer: devices 4 and 5 go.
    validate(3, {});
    // The rows kept are the lowest numbers, with the typed label of device 2 untouched.
    EXPECT_EQ(Devices(Channel(2)), QByteArrayList({"1|Equipement 1 - voie 2", "2|Porte l'atelier", "3|Equipement 3 - voie 2"}));

    // More: the stored labels for the devices that have a row, the defaults for the others; a
    // label typed earlier in the same editor shows again when the labels editor reopens.
    QStringList firstOpening;
    // The second script copies the labels noted by the first opening before it runs a cancelling
    // script, which overwrites them with its own.
    validate(5, {labelsEditor(std::pair(1, QStringLiteral("Sortie est"))), [&](QDialog &dialog) {
                     firstOpening = opened;
                     return labelsEditor(std::nullopt)(dialog);
                 }});
    EXPECT_EQ(firstOpening, QStringList({defaultLabel(1), QStringLiteral("Porte l'atelier"), defaultLabel(3),
                                         defaultLabel(4), defaultLabel(5)}));
    // Cancelling the second opening drops only what was done in it; the label accepted in the
    // first stays and is written.
    EXPECT_EQ(opened, QStringList({QStringLiteral("Sortie est"), QStringLiteral("Porte l'atelier"), defaultLabel(3),
                                   defaultLabel(4), defaultLabel(5)}));
    EXPECT_EQ(Devices(Channel(2)), QByteArrayList({"1|Sortie est", "2|Porte l'atelier", "3|Equipement 3 - voie 2",
                                                   "4|Equipement 4 - voie 2", "5|Equipement 5 - voie 2"}));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

// The new modes have no device group, yet the count and the rows must survive them, since the user
// neither removed a device nor was asked.
TEST_F(ChannelEditor, AChangeOfModeKeepsTheDevicesShownAndTheirLabels)
{
    // Each channel's devices with labels of their own, then a mode that has no device group.
    struct Case {
        const char *what;
        StoredRow stored;
        int devices;
        bool system; // the system box ticked first
        const char *mode;
        const char *shows;
    };
    // Ten GORN 212 units are 20 devices, and the number shown stays 20 although the new mode no
    // longer shows the group. Its mode belongs to the command list, which needs the system box
    // first.
    const Case cases[] = {
        {"DAS with three KVEB to sounder", {1, "kveb", 3, 0, 0, 0, "impulsionnel"}, 3, false, "Sirène", "3"},
        {"GORN 212 x 10 to KVEB supply fault", {11, "gorn212", 10}, 20, true, "Défaut alimentation KVEB", "20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Store(2, c.stored));
        TVoieTrans &channel = Channel(2);
        const QByteArray id = Id(channel);
        // Clears the devices left by the case before, so that the numbers inserted next start
        // again from 1.
        ASSERT_NO_FATAL_FAILURE(Sql("DELETE FROM adresse WHERE IdType = 10 AND Parent = " + id));
        QByteArrayList labelled;
        for (int n = 1; n <= c.devices; ++n) {
            // Given labels other than the defaults, so that rows deleted and made again would be
            // noticed. A negative result is taken as a failed insertion.
            ASSERT_GE(State().Db().InsertKVEB(n, channel.GetId(), "Poste " + QByteArray::number(n)), 0);
            labelled.append(QByteArray::number(n) + "|Poste " + QByteArray::number(n));
        }
        ASSERT_EQ(Devices(channel), labelled);

        TFormEditVoie d(&Window(), channel, Window());
        d.show();
        // Confirms the starting count before the mode changes; otherwise the check after it could
        // hold for the wrong reason.
        ASSERT_EQ(d.LabelNbkveb->text(), QString::number(c.devices));
        if (c.system)
            Click(d.CheckSysteme);
        ASSERT_NO_FATAL_FAILURE(Choose(d.BoxMode, QString::fromUtf8(c.mode)));
        ASSERT_EQ(d.BoxMode->currentText(), QString::fromUtf8(c.mode));
        // Read with the group hidden: the count must not fall back because its controls are gone.
        EXPECT_TRUE(d.GroupNbKveb->isHidden());
        EXPECT_EQ(d.LabelNbkveb->text(), QString::fromLatin1(c.shows));
        Click(d.BtnValid);
        ASSERT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(Devices(Channel(2)), labelled) << "no device row and no label lost, without a question";
        EXPECT_TRUE(Ask.Texts(QStringLiteral("yesno")).isEmpty());
        EXPECT_EQ(TreeDatabaseDifference(), QString());
    }
}

// The window grows with the number of devices up to a limit, then scrolls; the buttons keep their
// place below the last row.
TEST_F(ChannelEditor, LabelsEditorGeometryFollowsTheDeviceCount)
{
    struct Case {
        int count;
        int height;
        int buttonsTop;
        bool scrolls;
    };
    // The height is 150 plus 24 for each device, at most 390: 3 devices give 222 and 10 reach the
    // limit. The buttons start at 60 plus 24 for each device. With 11 they end at 324 + 41 = 365
    // and still fit, with 13 at 413, so the window scrolls.
    const Case cases[] = {
        {1, 174, 84, false},
        {3, 222, 132, false},
        {10, 390, 300, false},
        {11, 390, 324, false},
        {13, 390, 372, true},
        {32, 390, 828, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        // The argument is the number of the channel, as it appears in the default labels
        // "Equipement 1 - voie 2".
        DeviceLabelList labels(2);
        TFormLabelKveb d(&Window(), State().Db(), c.count, Channel(2).GetId(), labels);
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.size(), QSize(TFormLabelKveb::kWidth, c.height));
        EXPECT_EQ(d.windowTitle(), TexteMulti(77));
        EXPECT_EQ(d.Label1->text(), TexteMulti(78));
        EXPECT_EQ(d.Label1->pos(), QPoint(8, 8));
        EXPECT_TRUE(d.Label1->font().bold());
        EXPECT_EQ(d.BtnValid->geometry(), QRect(11, c.buttonsTop, 123, 41));
        EXPECT_EQ(d.BtnAnnuler->geometry(), QRect(360, c.buttonsTop, 123, 41));
        EXPECT_EQ(d.BtnValid->text(), TexteMulti(62));
        EXPECT_EQ(d.BtnAnnuler->text(), TexteMulti(61));
        ASSERT_EQ(d.Edits().size(), c.count);
        ASSERT_EQ(d.Captions().size(), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(d.Captions()[i]->text(), TexteMulti(79) + QString::number(i + 1));
            // Rows are 24 apart. The caption starts 8 lower than its edit, so the two positions
            // are not meant to be equal.
            EXPECT_EQ(d.Captions()[i]->pos(), QPoint(14, i * 24 + 48));
            EXPECT_EQ(d.Edits()[i]->geometry(), QRect(90, i * 24 + 40, 300, 21));
            // One character fewer than the 40 of the channel's own label.
            EXPECT_EQ(d.Edits()[i]->maxLength(), 39);
        }
        EXPECT_EQ(d.Scroller->verticalScrollBar()->maximum() > 0, c.scrolls);
        EXPECT_EQ(d.Scroller->verticalScrollBar()->value(), 0);
        // Two pictures are enough, one of a window that fits and one that scrolls.
        if (c.count == 3 || c.count == 13) {
            QApplication::processEvents();
            SavePicture(d, QStringLiteral("labels-editor-%1").arg(c.count));
        }
    }
}

TEST_F(ChannelEditor, LabelsEditorCancelLeavesTheLabelsAndCutsAt39)
{
    // Outlives both dialogs, which work on it in turn: the first must leave it untouched, the
    // second must change it.
    DeviceLabelList labels(2);
    {
        TFormLabelKveb d(&Window(), State().Db(), 2, Channel(2).GetId(), labels);
        d.Edits()[0]->setText(QStringLiteral("Jamais"));
        Click(d.BtnAnnuler);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    // Edited stays false after a cancel, even though the text was changed in the dialog.
    EXPECT_FALSE(labels.Edited());
    // Labels are numbered from 0 here, so the first one belongs to device 1.
    EXPECT_EQ(labels.Label(0), QStringLiteral("Equipement 1 - voie 2"));
    {
        TFormLabelKveb d(&Window(), State().Db(), 2, Channel(2).GetId(), labels);
        d.Edits()[1]->clear();
        // The text has 41 characters; the limit of 39 falls right after "archives" and drops the
        // space and the B.
        QTest::keyClicks(d.Edits()[1], QStringLiteral("Detecteur optique du local des archives B"));
        Click(d.BtnValid);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(labels.Edited());
    EXPECT_EQ(labels.Label(1), QStringLiteral("Detecteur optique du local des archives"));
}

} // namespace
