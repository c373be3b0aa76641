#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "EditTelecharge.h"
#include "EditionCMSI.h"
#include "EditionECS.h"
#include "EditionZone.h"
#include "Editfonction.h"
#include "Editvoie.h"
#include "EditorFixture.h"
#include "EnvironmentVariable.h"
#include "FormVignette.h"
#include "ImageDecoder.h"
#include "LinkTestSupport.h"
#include "MenuPrincipale.h"
#include "NewConfiguration.h"
#include "RackMemberPage.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "TreeItemView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] ::testing::Environment *const kApplication =
    ::testing::AddGlobalTestEnvironment(new EditorApplicationEnvironment);

using Lines = std::vector<std::string>;

// An installer's whole way through the editor: everything is made with the mouse and the keys on
// the real windows; the prompts answer only the questions, the file dialogs and the modal windows
// (each of which the script drives with the mouse and the keys as well).
class Installation : public EditorFixture {
protected:
    // The program's window: its pages and its element editors.
    Installation() : EditorFixture(EditorParts::PagesAndEditors) {}

    QWidget *Viewport() { return Window().Tree()->viewport(); }
    QPoint Centre(const TAdresse &node)
    {
        QTreeWidgetItem *item = ItemOf(node);
        Window().Tree()->scrollToItem(item);
        return Window().Tree()->visualItemRect(item).center();
    }
    void Click(const TAdresse &node)
    {
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Centre(node));
        QApplication::processEvents();
    }
    // Runs what opens an editor; the script drives the editor. False when no dialog of the kind
    // opened.
    template <typename D>
    bool RunEditor(const std::function<void()> &open, const QString &picture, std::function<void(D &)> script)
    {
        bool ran = false;
        Ask.Dialogs.push_back([&ran, picture, script](QDialog &dialog) {
            auto *editor = qobject_cast<D *>(&dialog);
            if (!editor)
                return -1;
            ran = true;
            script(*editor);
            SavePicture(*editor, picture);
            return editor->result();
        });
        open();
        QApplication::processEvents();
        return ran;
    }
    // The node's editor opened with a double click on its tree item.
    template <typename D>
    bool Edit(const TAdresse &node, const QString &picture, std::function<void(D &)> script)
    {
        return RunEditor<D>(
            [this, &node] {
                const QPoint at = Centre(node);
                QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, at);
            },
            picture, script);
    }
    // A short click on add button 1 or 2 of the selected node.
    void ClickAdd(EditorHost::AddSlot slot)
    {
        QTest::mouseClick(Window().AddButtonOf(slot), Qt::LeftButton);
        QApplication::processEvents();
    }
    // A tool bar button whose picker the script answers with the entry.
    void AddRoot(const char *button, const QString &number)
    {
        Ask.Dialogs.push_back(ScriptedPrompts::Pick({number}));
        QTest::mouseClick(Window().findChild<QWidget *>(QString::fromLatin1(button)), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The node dragged from its tree item and dropped in the middle of the widget.
    void DropOn(const TAdresse &node, QWidget *target)
    {
        ASSERT_TRUE(target && target->isVisible());
        const QPoint start = Centre(node);
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(Viewport(), start + QPoint(QApplication::startDragDistance() + 4, 0));
        const QPoint middle = target->rect().center();
        QTest::mouseMove(target, middle);
        QTest::mouseRelease(target, Qt::LeftButton, {}, middle);
        QApplication::processEvents();
    }
    void DropOnList(const TAdresse &node, const char *list)
    {
        auto *target = Window().findChild<QTreeWidget *>(QString::fromLatin1(list));
        ASSERT_TRUE(target) << list;
        ASSERT_NO_FATAL_FAILURE(DropOn(node, target->viewport()));
    }
    // The picture of a function or UGA on the rack page.
    static QWidget *PictureOf(const TAdresse &node)
    {
        const auto *page = dynamic_cast<RackMemberPage *>(static_cast<TreeItemView *>(node.GetTreeNode())->Page());
        return page ? page->Picture() : nullptr;
    }
    QStringList ListCaptions(const char *list)
    {
        QStringList captions;
        const auto *target = Window().findChild<QTreeWidget *>(QString::fromLatin1(list));
        for (int i = 0; target && i < target->topLevelItemCount(); ++i)
            captions.append(target->topLevelItem(i)->text(0));
        return captions;
    }
    // What the installer works with is on screen and enabled.
    static void ExpectReachable(const QWidget *widget)
    {
        EXPECT_TRUE(widget->isVisible() && widget->isEnabled()) << widget->objectName().toStdString();
    }
    // n clicks on the right arrow of a horizontal scroll bar.
    static void ClickRightArrow(QScrollBar *bar, int n)
    {
        ExpectReachable(bar);
        for (int i = 0; i < n; ++i)
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
    }
    // Typed key by key, accented letters too (their key codes are their capitals' code points).
    static void Keys(QWidget *widget, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    // Typed over what the field holds.
    static void Type(QLineEdit *edit, const QString &text)
    {
        ExpectReachable(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        Keys(edit, text);
    }
    // An entry of a closed drop-down list chosen with the arrow keys.
    static void ChooseWithKeys(QComboBox *box, const QString &text)
    {
        ExpectReachable(box);
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentText() != text; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(box->currentText(), text);
    }
    // A click on a button; on the box or the circle of a check box or a radio button, which take
    // only clicks on their box and caption.
    static void Press(QAbstractButton *button)
    {
        ExpectReachable(button);
        const bool boxed = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, boxed ? QPoint(8, button->height() / 2) : button->rect().center());
    }

    TCMSI &Cmsi() { return *State().GetCmsi(1); }
    TECS &Ecs() { return *State().GetEcs(1); }
    TRTX4 &Module() { return *Cmsi().GetBus(1)->GetModule(1); }
    TVoieTrans &Channel(int n) { return *Module().GetChannel(n); }
    TFonction &Function() { return *static_cast<TFonction *>(Cmsi().GetRack(1)->GetChild(1)); }
    TUGA &Uga() { return *static_cast<TUGA *>(Cmsi().GetRack(2)->GetChild(1)); }
    TZone &Zone() { return *static_cast<TZone *>(Ecs().GetChild(2)); }
};

TEST_F(Installation, BuiltThroughTheWindowsItReachesThePanelAsConfigured)
{
    // Named without its extension, which the editor adds.
    const QString project = Data.File(QStringLiteral("musee.slv"));

    // A new configuration from the start screen.
    Ask.Dialogs.push_back([](QDialog &dialog) {
        auto &screen = static_cast<TMenuConfig &>(dialog);
        SavePicture(screen, QStringLiteral("installation-1-start-screen"));
        Press(screen.BtnNewConf);
        return screen.result();
    });
    Ask.Dialogs.push_back([](QDialog &dialog) {
        auto &newConf = static_cast<TNewConf &>(dialog);
        Type(newConf.TitreEdit, QStringLiteral("Musée"));
        Type(newConf.AuteurEdit, QStringLiteral("Éric"));
        SavePicture(newConf, QStringLiteral("installation-2-new-configuration"));
        QTest::keyClick(newConf.AuteurEdit, Qt::Key_Return);
        return newConf.result();
    });
    ASSERT_TRUE(Window().Start({}));
    const QDate created = QDate::currentDate();
    Window().show();
    QApplication::processEvents();

    // CMSI 1 with a second rack, a module on bus 1, a function in rack 1 and a UGA in rack 2;
    // ECS 1 with zone 2.
    AddRoot("BtnCMSI", QStringLiteral("1"));
    ASSERT_TRUE(State().GetCmsi(1));
    Click(Cmsi());
    ClickAdd(EditorHost::AddSlot::First);
    ASSERT_TRUE(Cmsi().GetRack(2));
    Click(*Cmsi().GetBus(1));
    ClickAdd(EditorHost::AddSlot::First);
    ASSERT_TRUE(Cmsi().GetBus(1)->GetModule(1));
    Click(*Cmsi().GetRack(1));
    ClickAdd(EditorHost::AddSlot::First);
    ASSERT_TRUE(Cmsi().GetRack(1)->GetChild(1));
    Click(*Cmsi().GetRack(2));
    ClickAdd(EditorHost::AddSlot::Second);
    ASSERT_TRUE(Cmsi().GetRack(2)->GetChild(1));
    ASSERT_EQ(Cmsi().GetRack(2)->GetChild(1)->GetType(), NodeType::UGA);
    AddRoot("BtnECS", QStringLiteral("1"));
    ASSERT_TRUE(State().GetEcs(1));
    Click(Ecs());
    Ask.Dialogs.push_back(ScriptedPrompts::Pick({QStringLiteral("2")}));
    ClickAdd(EditorHost::AddSlot::First);
    ASSERT_TRUE(Ecs().GetChild(2));
    ASSERT_FALSE(Ecs().GetChild(1));
    SavePicture(Window(), QStringLiteral("installation-3-tree-built"));

    // The module's channels 1 and 2: an input and an output.
    ASSERT_TRUE(Edit<TFormEditVoie>(Channel(1), QStringLiteral("installation-4-input-channel"), [](TFormEditVoie &d) {
        Press(d.RadioBtnEntree);
        ChooseWithKeys(d.BoxMode, QStringLiteral("Contrôle de position PA"));
        ChooseWithKeys(d.BoxFiltrage, QStringLiteral("30"));
        Type(d.LabelFonction, QStringLiteral("CP porte hall"));
        QTest::keyClick(d.LabelFonction, Qt::Key_Return);
    }));
    ASSERT_TRUE(Edit<TFormEditVoie>(Channel(2), QStringLiteral("installation-5-output-channel"), [](TFormEditVoie &d) {
        Press(d.RadioBtnSortie);
        ChooseWithKeys(d.BoxMode, QStringLiteral("DAS"));
        Press(d.RadioRupture);
        ClickRightArrow(d.BarRetard, 2); // 20 s
        Type(d.LabelFonction, QStringLiteral("Clapet hall"));
        Press(d.BtnValid);
    }));
    ASSERT_EQ(Channel(1).GetDirection(), VoieDirection::Entree);
    ASSERT_EQ(Channel(2).GetDirection(), VoieDirection::Sortie);

    // The function's links, dropped from the tree: the input channel on its input list and the
    // zone on its picture on the rack page, the function on the output channel's list on the
    // module's page.
    Click(Function());
    ASSERT_NO_FATAL_FAILURE(DropOnList(Channel(1), "ListViewEntree"));
    ASSERT_NO_FATAL_FAILURE(DropOn(Zone(), PictureOf(Function())));
    Click(Module());
    ASSERT_NO_FATAL_FAILURE(DropOnList(Function(), "ListVoie2"));
    SavePicture(Window(), QStringLiteral("installation-6-module-links"));
    EXPECT_EQ(ListCaptions("ListVoie1"), QStringList({QStringLiteral("Fonction 1-1")}));
    EXPECT_EQ(ListCaptions("ListVoie2"), QStringList({QStringLiteral("Fonction 1-1")}));
    Click(Function());
    SavePicture(Window(), QStringLiteral("installation-7-function-links"));
    EXPECT_EQ(ListCaptions("ListViewEntree"), QStringList({QStringLiteral("Voie n°1"), QStringLiteral("Zone n°2")}));
    EXPECT_EQ(ListCaptions("ListViewSortie"), QStringList({QStringLiteral("Voie n°2")}));

    // Every element in its editor.
    // The function's editor opened from its picture on the rack page, the UGA's from the tree's
    // popup menu, the others with a double click in the tree.
    Click(Function());
    const auto doubleClickPicture = [this] {
        QWidget *picture = PictureOf(Function());
        ASSERT_TRUE(picture && picture->isVisible());
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(20, 20));
    };
    ASSERT_TRUE(RunEditor<TFormEditFonct>(doubleClickPicture, QStringLiteral("installation-8-function-editor"), [](TFormEditFonct &d) {
        Type(d.LabelFonction, QStringLiteral("Désenfumage hall"));
        ClickRightArrow(d.BarGroupe, 3); // blocking group 3
        EXPECT_EQ(d.LabelNumGroup->text(), QStringLiteral("3"));
        QTest::keyClick(d.LabelFonction, Qt::Key_Return);
    }));
    const auto popupEdit = [this] {
        Ask.Menus.push_back(ScriptedPrompts::Choose(TexteMulti(25)));
        QTest::mouseClick(Viewport(), Qt::RightButton, {}, Centre(Uga()));
    };
    ASSERT_TRUE(RunEditor<TFormEditFonct>(popupEdit, QStringLiteral("installation-9-uga-editor"), [](TFormEditFonct &d) {
        Type(d.LabelFonction, QStringLiteral("UGA hall"));
        Press(d.CheckTempUGA);
        // Past the conform limit: the bar goes to its end, 120 (20 minutes).
        ExpectReachable(d.BarRetard);
        QTest::keyClick(d.BarRetard, Qt::Key_End);
        Press(d.BtnValid);
    }));
    ASSERT_TRUE(Edit<TEditCMSI>(Cmsi(), QStringLiteral("installation-10-cmsi-editor"), [](TEditCMSI &d) {
        Type(d.Edit1, QStringLiteral("CMSI musée"));
        // The codes are taken in capitals whatever is typed.
        Type(d.EditNiv2, QStringLiteral("abcd"));
        Type(d.EditNiv3, QStringLiteral("ccBA"));
        Press(d.CheckS12);
        Press(d.CheckDgt);
        Press(d.RadioNoLogo);
        Press(d.BtnValid);
    }));
    ASSERT_TRUE(Edit<TEditECS>(Ecs(), QStringLiteral("installation-11-ecs-editor"), [](TEditECS &d) {
        Type(d.Edit1, QStringLiteral("ECS accueil"));
        Press(d.BtnPort2);
        QTest::keyClick(d.Edit1, Qt::Key_Return);
    }));
    ASSERT_TRUE(Edit<TEditZone>(Zone(), QStringLiteral("installation-12-zone-editor"), [](TEditZone &d) {
        Type(d.Edit1, QStringLiteral("Zone hall"));
        Press(d.BtnTempo);
        Press(d.BtnCheckNoBloc);
        QTest::keyClick(d.Edit1, Qt::Key_Return);
    }));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
    Click(Function());
    SavePicture(Window(), QStringLiteral("installation-13-configured"));

    // Saved under a name, closed.
    Ask.SaveNames.push_back(Data.File(QStringLiteral("musee")));
    ASSERT_NO_FATAL_FAILURE(FileMenu(6));
    const QDate modified = QDate::currentDate();
    ASSERT_TRUE(QFile::exists(project));
    EXPECT_TRUE(State().Saved);
    const QByteArrayList saved = Data.AllRows();
    ASSERT_NO_FATAL_FAILURE(FileMenu(7));
    EXPECT_FALSE(Window().isVisible());
    EXPECT_TRUE(Ask.Texts(QStringLiteral("yesnocancel")).isEmpty());
    // Another configuration is worked on meanwhile: what comes back must come from the file.
    ASSERT_TRUE(IsLoaded(Data.Db().LoadProject(Data.DefaultScript(), false, State().ConfigVersion)));
    ASSERT_NE(Data.AllRows(), saved);

    // The program again: the recent project from the start screen.
    NewWindow();
    Ask.Dialogs.push_back([](QDialog &dialog) {
        auto &screen = static_cast<TMenuConfig &>(dialog);
        SavePicture(screen, QStringLiteral("installation-14-start-screen-recent"));
        Press(screen.BtnDernConf);
        return screen.result();
    });
    ASSERT_TRUE(Window().Start({}));
    Window().show();
    QApplication::processEvents();
    EXPECT_EQ(Window().ProjectPath(), project);
    // Loaded nodes show their labels, the default ones of the unused channels too.
    EXPECT_EQ(TreeItems(),
              QStringList({QStringLiteral("CMSI n°1 : CMSI musée"), QStringLiteral("  Bus n°1"), QStringLiteral("    RTX4 n°1"),
                           QStringLiteral("      Voie n°1 : CP porte hall"), QStringLiteral("      Voie n°2 : Clapet hall"),
                           QStringLiteral("      Voie n°3 : Voie-n°3"), QStringLiteral("      Voie n°4 : Voie-n°4"),
                           QStringLiteral("      Voie n°5 : Voie-n°5"), QStringLiteral("  Bus n°2"), QStringLiteral("  Bus n°3"),
                           QStringLiteral("  Bus n°4"), QStringLiteral("  Rack n°1"),
                           QStringLiteral("    Fonction 1-1 : Désenfumage hall"), QStringLiteral("  Rack n°2"),
                           QStringLiteral("    UGA 2-1 : UGA hall"), QStringLiteral("ECS n°1 : ECS accueil"),
                           QStringLiteral("  Zone n°2 : Zone hall")}));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
    EXPECT_EQ(Data.AllRows(), saved);
    EXPECT_TRUE(State().Saved);
    SavePicture(Window(), QStringLiteral("installation-15-reopened"));

    // Compiled and downloaded through the transfer window to the simulated panel.
    const std::unique_ptr<PanelSimulator> panel = StartPanel();
    ASSERT_TRUE(panel);
    const EnvironmentVariable ports("SOLVANE_SERIAL_PORTS", QString::fromStdString(panel->DevicePath()));
    QStringList memo;
    bool connected = false;
    Ask.Dialogs.push_back([&](QDialog &dialog) {
        auto *window = qobject_cast<TFormTelech *>(&dialog);
        if (!window)
            return -1;
        const auto button = [window](const char *name) { return window->findChild<QPushButton *>(QString::fromLatin1(name)); };
        // The scan gives each port a short time; a panel busy starting is tried again, as anyone would.
        for (int attempt = 0; attempt < 3 && !window->IsConnected(); ++attempt)
            Press(button("BtnConnect"));
        connected = window->IsConnected();
        SavePicture(*window, QStringLiteral("installation-16-transfer-connected"));
        if (connected)
            Press(button("BtnTelecharge"));
        memo = window->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText().split(u'\n');
        SavePicture(*window, QStringLiteral("installation-18-transfer-done"));
        Press(button("BtnQuit"));
        return window->result();
    });
    Ask.Dialogs.push_back([](QDialog &dialog) {
        auto &acceptance = static_cast<TFormConform &>(dialog);
        EXPECT_FALSE(acceptance.Button1->isEnabled());
        Press(acceptance.Check);
        SavePicture(acceptance, QStringLiteral("installation-17-acceptance"));
        Press(acceptance.Button1);
        return acceptance.result();
    });
    Ask.YesNo.push_back(true); // text 220: send it all the same
    Click(Cmsi());
    Ask.Clear();
    ClickAdd(EditorHost::AddSlot::Second);
    ASSERT_TRUE(connected);
    // The compile reads the configuration only; the window is the installer's again.
    EXPECT_EQ(Data.AllRows(), saved);
    EXPECT_TRUE(State().Saved);
    EXPECT_TRUE(Window().Tree()->isEnabled());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    // The compile's list, the UGA's restricted alarm delay accepted, then the download.
    EXPECT_EQ(memo, QStringList({QStringLiteral("UGA 2-1 : aucune entrée"), QStringLiteral("UGA 2-1 : aucune sortie"),
                                 QStringLiteral("NON CONFORME UGA 2-1 TEMPO ALARME RESTREINTE"),
                                 QStringLiteral("Téléchargement terminé")}));
    EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), QStringList({TexteMulti(220)}));
    const QStringList modal = Ask.Texts(QStringLiteral("modal"));
    EXPECT_EQ(modal.size(), 2);
    EXPECT_EQ(modal.value(1), QStringLiteral("FormConform"));
    EXPECT_TRUE(Ask.Dialogs.empty());
    EXPECT_TRUE(Ask.YesNo.empty());

    // The panel's memory, listed by the viewer's decoder.
    const std::vector<std::uint8_t> head = panel->Memory(0, 8);
    ASSERT_EQ(head, (std::vector<std::uint8_t>{0, 0, 0, 64, 0, 0, 2, 15})); // 527 bytes
    const std::vector<std::uint8_t> image = panel->Memory(0, 527);
    const ImageListing listing = DecodeImage(image.data(), image.size());
    EXPECT_EQ(listing.Problem, "");
    EXPECT_EQ(listing[ImageList::Pointeurs],
              (Lines{"Table Systeme  = 100", "Table Config   = 182", "Table Fonction = 278", "Table RTX4     = 334",
                     "Table ECS      = 398", "Table Zone     = 410", "Table Libellé  = 432", "Table Fct->Das = 517",
                     "Table Scenario = 523"}));
    const auto shown = [](const QDate &day) {
        return QStringLiteral("%1/%2/%3/").arg(day.year() - 2000).arg(day.month()).arg(day.day()).toStdString();
    };
    EXPECT_EQ(listing[ImageList::InfoConfig], (Lines{"Musée", "Éric", shown(created), shown(modified), "1.1.", "0"}));
    const std::string rule(26, '_');
    // The function (rack 1, group 3) drives the output channel (global number 1) and is driven by
    // the input channel (0) and the zone; the UGA (rack 2, the first card after rack 1's four
    // positions) has no link.
    EXPECT_EQ(listing[ImageList::Fonctions],
              (Lines{rule, "Fonction 1", "Position = 1", "1.3.0.0.0.", "Pointeur 1  517", "Pointeur 2  0", "Pointeur 3  0",
                     "Pointeur 4  443", "Position 1.1.",
                     rule, "Fonction 2", "Position = 5", "9.0.120.30.0.", "Pointeur 1  0", "Pointeur 2  0", "Pointeur 3  0",
                     "Pointeur 4  460", "Position 2.1."}));
    const std::string dashes(16, '-');
    // Channel 1: position control PA (2) of an input (+ 32) filtered 30 s (2 x 64), triggering
    // function 1; channel 2: a DAS in rupture (4) delayed 20 s, driven by function 1.
    EXPECT_EQ(listing[ImageList::Rtx4],
              (Lines{"Nb RTX4/BUS 1.0.0.0.", dashes, "RTX 4 n°1", dashes, "Config voie 1 162.0.0.0.1.0.",
                     "Config voie 2 4.0.2.0.1.0.", "Config voie 3 0.0.0.0.0.0.", "Config voie 4 0.0.0.0.0.0.",
                     "Config voie 5 0.0.0.0.", "Crc : 92.38.", "Pointeur Libellé 1  469", "Pointeur Libellé 2  483",
                     "Pointeur Libellé 3  0", "Pointeur Libellé 4  0", "Pointeur Libellé 5  0"}));
    EXPECT_EQ(listing[ImageList::Ecs],
              (Lines{dashes, "ECS n° 1", "Port n° 1", "Pointeur 1  495", "Pointeur 2  410", "NbZone 2"}));
    // Slot 1 holds no zone; zone 2 is temporised and forces the blocking groups.
    EXPECT_EQ(listing[ImageList::Zones],
              (Lines{dashes, "Zone 0", "Temporisée =0", "Pointeur 1  0", "Pointeur 2  0",
                     dashes, "Zone 2", "Temporisée =3", "Pointeur 1  507", "Pointeur 2  523"}));
    // Channel 1 went through the addressable position control (at least one device) on its way to
    // PA: its device row stays in the database, but PA announces no device, so no device label
    // follows the channel's own (13 characters and the NUL: 469 + 14 = 483).
    EXPECT_EQ(listing[ImageList::Labels],
              (Lines{"432 = CMSI musée", "443 = Désenfumage hall", "460 = UGA hall", "469 = CP porte hall",
                     "483 = Clapet hall", "495 = ECS accueil", "507 = Zone hall"}));
    EXPECT_EQ(listing[ImageList::FctDas], (Lines{"517 = 1.0."}));
    EXPECT_EQ(listing[ImageList::Scenarios], (Lines{"523 = 1."}));

    // The system table, which the viewer does not list: one ECS, two records, rack 2's one card,
    // the options 12 V output and masked faults, the access codes, one UGA, one zone, no logo,
    // one function.
    std::vector<std::uint8_t> system = {1, 0, 2, 1, 9, 'A', 'B', 'C', 'D', 'C', 'C', 'B', 'A', 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    system.resize(system.size() + 48, 0);
    system.insert(system.end(), {0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 100, image.begin() + 182), system);
}

} // namespace
