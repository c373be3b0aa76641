#include "AddButton.h"
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classzone.h"
#include "DialogPrompts.h"
#include "DragController.h"
#include "EditTelecharge.h"
#include "EditorFixture.h"
#include "HeldAddButton.h"
#include "ListeMenu.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "NodePage.h"
#include "ProjectText.h"
#include "TempDir.h"
#include "TreeItemView.h"

#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <new>
#include <numeric>

namespace {

class TreeCommands : public EditorFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BuildConfiguration());
        State().LoadConfiguration();
        Ask.Clear();
    }
    TCMSI &Cmsi() { return *State().GetCmsi(1); }
    TECS &Ecs() { return *State().GetEcs(2); }
    // Selects the node's item alone, as a click does.
    void Select(TAdresse &node)
    {
        Window().SelectOnly(ItemOf(node));
        Window().UpdateSelection(node.GetTreeNode());
        ASSERT_EQ(State().CurrentNode, &node);
    }
    QPoint Centre(const TAdresse &node)
    {
        QTreeWidgetItem *item = ItemOf(node);
        Window().Tree()->scrollToItem(item);
        return Window().Tree()->visualItemRect(item).center();
    }
    QWidget *Viewport() { return Window().Tree()->viewport(); }
    // The window knows the node as a living one.
    bool Alive(const TAdresse &node) { return Window().NodeOf(Window().TokenOf(node)) == &node; }
    void ShowExpanded()
    {
        Window().show();
        Window().Tree()->expandAll();
        QApplication::processEvents();
    }
    QList<int> Racks()
    {
        QList<int> racks;
        for (int r = 0; r <= TCMSI::kMaxRack; ++r) {
            if (Cmsi().GetRack(r))
                racks.append(r);
        }
        return racks;
    }
    QList<int> Zones()
    {
        QList<int> zones;
        for (int z = 1; z <= Ecs().GetChildCount(); ++z) {
            if (Ecs().GetChild(z))
                zones.append(z);
        }
        return zones;
    }
};

TEST_F(TreeCommands, AddButtonsRepeatWhileHeldAndStopAtTheFirstRefusal)
{
    enum class Node { Cmsi, Ecs, Bus };
    struct Case {
        const char *what;
        Node node;
        int button;
        int racksBefore; // the CMSI's racks made first (1 to n)
        qint64 heldMs;
        QList<int> racks; // the CMSI's racks afterwards
        QList<int> zones; // the ECS's zones afterwards
        int modules;      // bus 2's modules afterwards
        int transfers;
        bool stoppedEarly; // the repeat stopped while the button was held
        int addedAtRelease; // children the release adds (a short click adds one)
    };
    const Case cases[] = {
        {"held 1.55 s: six racks, nothing at release", Node::Cmsi, 1, 1, 1550, {1, 2, 3, 4, 5, 6, 7}, {1, 3}, 0, 0, false, 0},
        {"short click: one rack", Node::Cmsi, 1, 1, 300, {1, 2}, {1, 3}, 0, 0, false, 1},
        {"held just short of a second: nothing while held, one rack at release", Node::Cmsi, 1, 1, 999, {1, 2}, {1, 3}, 0, 0,
         false, 1},
        {"held near the limit: stops at the first refusal", Node::Cmsi, 1, 28, 1550,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
         {1, 3}, 0, 0, true, 0},
        {"ECS held: zones after the last, no picker", Node::Ecs, 1, 1, 1250, {1}, {1, 3, 4, 5, 6}, 0, 0, false, 0},
        {"transfer held: no repeat, opens once on release", Node::Cmsi, 2, 1, 1550, {1}, {1, 3}, 0, 1, true, 0},
        {"held 2.55 s on a bus: sixteen modules", Node::Bus, 1, 1, 2550, {1}, {1, 3}, 16, 0, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(SetUp());
        while (Racks().size() < c.racksBefore)
            ASSERT_TRUE(Cmsi().AddRack());
        Ask.Clear();
        TAdresse &node = c.node == Node::Cmsi ? static_cast<TAdresse &>(Cmsi())
                         : c.node == Node::Ecs ? static_cast<TAdresse &>(Ecs())
                                               : static_cast<TAdresse &>(*Cmsi().GetBus(2));
        ASSERT_NO_FATAL_FAILURE(Select(node));
        QPushButton *button =
            Window().AddButtonOf(c.button == 2 ? EditorHost::AddSlot::Second : EditorHost::AddSlot::First);
        ASSERT_TRUE(button->isEnabled() && button->isVisibleTo(&Window()));
        if (c.transfers) {
            Ask.Dialogs.push_back([](QDialog &dialog) {
                EXPECT_TRUE(qobject_cast<TFormTelech *>(&dialog));
                return 0;
            });
        }
        const auto counts = [this] {
            return QList<qsizetype>{Racks().size(), Zones().size(), Cmsi().GetBus(2)->GetChildCount()};
        };
        HeldAddButton hold(button);
        hold.Press();
        EXPECT_FALSE(hold.Rescued()) << "the press ran the hold inside itself";
        hold.HoldUntil(c.heldMs);
        // Qt's coarse timer may come a little early or late: whenever it comes, it adds what the
        // time held calls for, no more.
        EXPECT_EQ(hold.FireRepeatTimer(), !c.stoppedEarly);
        const QList<qsizetype> held = counts();
        hold.Release();
        const QList<qsizetype> released = counts();
        EXPECT_EQ(std::accumulate(released.begin(), released.end(), qsizetype(0)) -
                      std::accumulate(held.begin(), held.end(), qsizetype(0)),
                  c.addedAtRelease);
        // The button is up: time goes by without an add.
        hold.HoldUntil(c.heldMs + 1000);
        EXPECT_FALSE(hold.FireRepeatTimer());
        EXPECT_EQ(counts(), released);
        EXPECT_EQ(Racks(), c.racks);
        EXPECT_EQ(Zones(), c.zones);
        EXPECT_EQ(Cmsi().GetBus(2)->GetChildCount(), c.modules);
        EXPECT_EQ(Ask.Texts(QStringLiteral("modal")).size(), c.transfers);
        EXPECT_FALSE(State().AutoRepeating);
        EXPECT_EQ(TreeDatabaseDifference(), QString());
    }
}

// The first child 1000 ms after the button went down, then one every 100 ms.
TEST(AddButtonRepeat, ChildrenDueForTheTimeHeld)
{
    struct Case {
        qint64 heldMs;
        int children;
    };
    const Case cases[] = {{0, 0}, {999, 0}, {1000, 1}, {1099, 1}, {1100, 2}, {1550, 6}, {2550, 16}, {4100, 32}};
    for (const Case &c : cases)
        EXPECT_EQ(AddButton::AddsDue(c.heldMs), c.children) << c.heldMs << " ms";
}

// Qt's repeat timer fires only when the window's thread lets events through: a hold whose timer
// could not fire still adds what its time calls for, by the release.
TEST_F(TreeCommands, AHoldAddsWhatItsTimeCallsForWhenTheTimerCouldNotFire)
{
    ASSERT_NO_FATAL_FAILURE(Select(Cmsi()));
    HeldAddButton hold(Window().AddButtonOf(EditorHost::AddSlot::First));
    hold.Press();
    // The thread busy elsewhere for the whole hold: no event goes through.
    hold.HoldUntil(1250, false);
    EXPECT_EQ(Racks(), QList<int>({1}));
    hold.Release();
    // Racks 2 to 4 at 1000, 1100 and 1200 ms, all at the release; nothing more for it.
    EXPECT_EQ(Racks(), QList<int>({1, 2, 3, 4}));
    EXPECT_FALSE(State().AutoRepeating);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

// The panel's buttons act on the tree's node: after a click on one, and after the question a
// delete asks, Delete and the arrows still act on the tree.
TEST_F(TreeCommands, AClickOnAPanelButtonLeavesTheKeyboardWithTheTree)
{
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    QTreeWidget *tree = Window().Tree();
    ASSERT_NO_FATAL_FAILURE(Select(*Cmsi().GetBus(2)));
    ASSERT_NO_FATAL_FAILURE(KeyboardOnTree());

    QTest::mouseClick(Window().AddButtonOf(EditorHost::AddSlot::First), Qt::LeftButton);
    EXPECT_EQ(Cmsi().GetBus(2)->GetChildCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), tree) << "the add button took the keyboard";

    Ask.Clear();
    Ask.YesNo.push_back(false);
    QTest::mouseClick(Window().findChild<QPushButton *>(QStringLiteral("BtnSupprimer")), Qt::LeftButton);
    EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")).size(), 1);
    // Offscreen, no window is active once the question has gone; a window system gives the main
    // window its activation back, and with it the keyboard to the window's focus.
    QApplication::setActiveWindow(&Window());
    EXPECT_EQ(QApplication::focusWidget(), tree) << "the delete button took the keyboard";
    SavePicture(Window(), QStringLiteral("main-window-keyboard-on-tree-after-buttons"));
}

// Tab reaches the add buttons, and Space on one adds once, as a short click does.
TEST_F(TreeCommands, SpaceOnAnAddButtonAddsOnce)
{
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    QApplication::setActiveWindow(&Window());
    ASSERT_NO_FATAL_FAILURE(Select(*Cmsi().GetBus(2)));
    QPushButton *add = Window().AddButtonOf(EditorHost::AddSlot::First);
    add->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), add);
    QTest::keyClick(add, Qt::Key_Space);
    EXPECT_EQ(Cmsi().GetBus(2)->GetChildCount(), 1);
    EXPECT_FALSE(State().AutoRepeating);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
    SavePicture(Window(), QStringLiteral("main-window-space-on-add-button"));
}

TEST_F(TreeCommands, ShortClickOnAnEcsPicksFreeZoneNumbers)
{
    ASSERT_NO_FATAL_FAILURE(Select(Ecs()));
    QPushButton *button = Window().AddButtonOf(EditorHost::AddSlot::First);
    QStringList offered;
    int height = 0;
    Ask.Dialogs.push_back([&](QDialog &dialog) {
        auto &picker = static_cast<TFormListe &>(dialog);
        for (int row = 1; row < picker.List()->count(); ++row)
            offered.append(picker.List()->item(row)->text());
        height = picker.height();
        SavePicture(picker, QStringLiteral("zone-picker"));
        return ScriptedPrompts::Pick({QStringLiteral("2"), QStringLiteral("7")}, Qt::ControlModifier)(dialog);
    });
    HeldAddButton hold(button);
    hold.Press();
    EXPECT_FALSE(hold.Rescued());
    hold.HoldUntil(200);
    hold.Release();
    // Zones 1 and 3 exist: 2 and 4 to 512 are free.
    ASSERT_EQ(offered.size(), 510);
    EXPECT_EQ(offered.mid(0, 3), QStringList({QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(offered.last(), QStringLiteral("512"));
    EXPECT_EQ(height, 16 * 11 + 35);
    EXPECT_EQ(Zones(), QList<int>({1, 2, 3, 7}));
    EXPECT_EQ(State().PickedNumbers.Count, 0);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(TreeCommands, RootButtonsOfferTheFreeNumbers)
{
    ASSERT_TRUE(State().AddCmsi(3));
    Ask.Clear();
    QStringList offered;
    int height = 0;
    auto look = [&](const QStringList &pick, Qt::KeyboardModifiers modifiers) {
        return [&, pick, modifiers](QDialog &dialog) {
            auto &picker = static_cast<TFormListe &>(dialog);
            offered.clear();
            for (int row = 1; row < picker.List()->count(); ++row)
                offered.append(picker.List()->item(row)->text());
            height = picker.height();
            return ScriptedPrompts::Pick(pick, modifiers)(dialog);
        };
    };
    Ask.Dialogs.push_back(look({QStringLiteral("4")}, Qt::NoModifier));
    QTest::mouseClick(Window().findChild<QWidget *>(QStringLiteral("BtnCMSI")), Qt::LeftButton);
    EXPECT_EQ(offered, QStringList({QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(height, 16 * 6 + 35);
    ASSERT_TRUE(State().GetCmsi(4));
    EXPECT_EQ(State().CurrentNode, State().GetCmsi(4));

    Ask.Dialogs.push_back(look({QStringLiteral("1"), QStringLiteral("3")}, Qt::ControlModifier));
    QTest::mouseClick(Window().findChild<QWidget *>(QStringLiteral("BtnECS")), Qt::LeftButton);
    EXPECT_EQ(offered, QStringList({"1", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(height, 16 * 11 + 35);
    ASSERT_TRUE(State().GetEcs(1));
    ASSERT_TRUE(State().GetEcs(3));
    EXPECT_EQ(State().CurrentNode, State().GetEcs(3));
    EXPECT_EQ(State().NbECS, 4);

    // With five CMSI the button does nothing.
    ASSERT_TRUE(State().AddCmsi(2));
    ASSERT_TRUE(State().AddCmsi(5));
    Ask.Clear();
    QTest::mouseClick(Window().findChild<QWidget *>(QStringLiteral("BtnCMSI")), Qt::LeftButton);
    EXPECT_TRUE(Ask.Log.isEmpty());
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

// A file whose zone holds the largest identifier there is leaves no identifier for a new element:
// each command that adds says so once, in French, however many elements it was asked for, and the
// tree gets no item.
TEST_F(TreeCommands, EachAddCommandWithNoIdentifierLeftIsRefusedOnce)
{
    const QString project = Data.File(QStringLiteral("dernier.slv"));
    QByteArrayList lines = SaveProjectLines(project);
    ASSERT_FALSE(lines.isEmpty());
    lines += {"INSERT INTO adresse (IDAdresse,IdType,Parent,Adresse,Libelle) VALUES (2147483647,9," +
                  QByteArray::number(Ecs().GetId()) + ",5,'derniere');",
              "INSERT INTO zone (IdZone,Tempo) VALUES (2147483647,1);"};
    ASSERT_TRUE(writeFile(project, SealProjectLines(lines)));
    ASSERT_EQ(State().Db().LoadProject(project, false, "1.01"), LoadOutcome::Loaded);
    ASSERT_TRUE(State().LoadConfiguration());
    ASSERT_NE(Ecs().GetZone(5), nullptr);
    ASSERT_EQ(Ecs().GetZone(5)->GetId(), 2147483647);
    const QString refusal = QStringLiteral("Rien n'est ajouté : la base de données n'a plus d'identifiant libre pour "
                                           "un nouvel élément (le plus grand, 2147483647, est atteint).");
    const QStringList tree = TreeItems();

    const auto clickAdd = [this](TAdresse &node) {
        Select(node);
        QTest::mouseClick(Window().AddButtonOf(EditorHost::AddSlot::First), Qt::LeftButton);
    };
    struct Command {
        const char *what;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"CMSI 2 and 3 picked",
         [this] {
             Ask.Dialogs.push_back(ScriptedPrompts::Pick({QStringLiteral("2"), QStringLiteral("3")}, Qt::ControlModifier));
             QTest::mouseClick(Window().findChild<QWidget *>(QStringLiteral("BtnCMSI")), Qt::LeftButton);
         }},
        {"ECS 1 and 3 picked",
         [this] {
             Ask.Dialogs.push_back(ScriptedPrompts::Pick({QStringLiteral("1"), QStringLiteral("3")}, Qt::ControlModifier));
             QTest::mouseClick(Window().findChild<QWidget *>(QStringLiteral("BtnECS")), Qt::LeftButton);
         }},
        {"zones 2 and 4 picked",
         [this] {
             Ask.Dialogs.push_back(ScriptedPrompts::Pick({QStringLiteral("2"), QStringLiteral("4")}, Qt::ControlModifier));
             Select(Ecs());
             QTest::mouseClick(Window().AddButtonOf(EditorHost::AddSlot::First), Qt::LeftButton);
         }},
        {"a module with its channels", [&] { clickAdd(*Cmsi().GetBus(2)); }},
        {"a rack", [&] { clickAdd(Cmsi()); }},
        {"a function", [&] { clickAdd(*Cmsi().GetRack(1)); }},
        {"racks while the button is held",
         [this] {
             Select(Cmsi());
             HeldAddButton hold(Window().AddButtonOf(EditorHost::AddSlot::First));
             hold.Press();
             hold.HoldUntil(1550);
             hold.Release();
         }},
    };
    for (const Command &c : commands) {
        SCOPED_TRACE(c.what);
        Ask.Clear();
        c.run();
        EXPECT_EQ(Ask.Texts(QStringLiteral("inform")), QStringList{refusal});
        EXPECT_EQ(TreeItems(), tree);
        EXPECT_FALSE(State().AutoRepeating);
        EXPECT_EQ(State().PickedNumbers.Count, 0);
    }
    EXPECT_EQ(TreeDatabaseDifference(), QString());
    SavePicture(Window(), QStringLiteral("main-window-no-identifier-left"));
}

TEST_F(TreeCommands, DeleteSelectionAsksAndNeverLeavesADeletedNodeSelected)
{
    TRack &rack2 = *[&] {
        EXPECT_TRUE(Cmsi().AddRack());
        return Cmsi().GetRack(2);
    }();
    ASSERT_TRUE(rack2.AddFonction(2));
    ASSERT_TRUE(rack2.AddFonction(3));
    ASSERT_TRUE(Cmsi().GetBus(1)->AddModule());
    auto selectAll = [&](std::initializer_list<TAdresse *> nodes) {
        Window().Tree()->clearSelection();
        State().SelectedTreeNodes.clear();
        for (TAdresse *node : nodes) {
            ItemOf(*node)->setSelected(true);
            Window().UpdateSelection(node->GetTreeNode());
        }
    };

    // Two functions and a bus: one question, for the bus; the bus keeps itself, its modules go.
    selectAll({rack2.GetChild(2), rack2.GetChild(3), Cmsi().GetBus(1)});
    Ask.Clear();
    Ask.YesNo.push_back(true);
    Window().DeleteSelection();
    EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), QStringList({TexteMulti(254)}));
    EXPECT_FALSE(rack2.GetChild(2));
    EXPECT_FALSE(rack2.GetChild(3));
    ASSERT_TRUE(Cmsi().GetBus(1));
    EXPECT_EQ(Cmsi().GetBus(1)->GetChildCount(), 0);
    EXPECT_EQ(State().CurrentNode, &Cmsi()) << "the parent of the last node handled";
    EXPECT_EQ(TreeDatabaseDifference(), QString());

    // A rack and its own function: the function goes with the rack and is not handled again.
    ASSERT_TRUE(rack2.AddFonction(5));
    selectAll({&rack2, rack2.GetChild(5)});
    Ask.Clear();
    Ask.YesNo.push_back(true);
    Window().DeleteSelection();
    EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), QStringList({TexteMulti(252)}));
    EXPECT_FALSE(Cmsi().GetRack(2));
    for (NodeView *item : State().SelectedTreeNodes)
        EXPECT_TRUE(Alive(static_cast<TreeItemView *>(item)->Node()));
    for (QTreeWidgetItem *item : Window().Tree()->selectedItems())
        EXPECT_TRUE(Alive(TreeItemView::Of(item)->Node()));
    EXPECT_EQ(TreeDatabaseDifference(), QString());

    // A root: No keeps it, Yes deletes it with its subtree.
    selectAll({&Ecs()});
    Ask.Clear();
    Ask.YesNo.push_back(false);
    Window().DeleteSelection();
    EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), QStringList({TexteMulti(23)}));
    ASSERT_TRUE(State().GetEcs(2));
    selectAll({&Ecs()});
    Ask.YesNo.push_back(true);
    Window().DeleteSelection();
    EXPECT_FALSE(State().GetEcs(2));
    EXPECT_EQ(State().NbECS, 1);
    EXPECT_TRUE(Window().Tree()->selectedItems().isEmpty());
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(TreeCommands, DeleteKeyDeletesTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(Select(*Ecs().GetChild(3)));
    QTest::keyClick(Window().Tree(), Qt::Key_Delete);
    EXPECT_EQ(Zones(), QList<int>({1}));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(TreeCommands, DragAFunctionOntoAnotherRackMovesIt)
{
    ASSERT_TRUE(Cmsi().AddRack());
    ShowExpanded();
    TAdresse &function = *Cmsi().GetRack(1)->GetChild(2);
    TRack &rack2 = *Cmsi().GetRack(2);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Centre(function));
    QTest::mouseMove(Viewport(), Centre(rack2));
    EXPECT_TRUE(Window().Drag().Active());
    EXPECT_TRUE(Window().Drag().Accepting());
    SavePicture(Window(), QStringLiteral("drag-over-rack"));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Centre(rack2));
    EXPECT_FALSE(Window().Drag().Active());
    EXPECT_FALSE(State().Dragging);
    EXPECT_FALSE(State().TreeMouseDown);
    EXPECT_EQ(function.GetParent(), &rack2);
    EXPECT_EQ(ItemOf(function)->parent(), ItemOf(rack2));
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

// A token names its node for the session: once the node is freed it names none, also when a new
// node is made at the very address of the old one, as may happen while a modal window is open.
TEST_F(TreeCommands, ATokenNamesItsNodeOnlyNotANewOneAtItsAddress)
{
    // The storage of one node, so that the next takes the same address.
    alignas(TECS) unsigned char place[sizeof(TECS)];
    auto *freed = new (place) TECS(State(), 9);
    const EditorHost::NodeToken token = Window().TokenOf(*freed);
    EXPECT_EQ(Window().NodeOf(token), freed);
    freed->~TECS();
    EXPECT_EQ(Window().NodeOf(token), nullptr);
    auto *made = new (place) TECS(State(), 9);
    ASSERT_EQ(static_cast<void *>(made), static_cast<void *>(freed));
    EXPECT_EQ(Window().NodeOf(token), nullptr) << "a node made at the address of a freed one";
    EXPECT_NE(Window().TokenOf(*made), token);
    EXPECT_EQ(Window().NodeOf(Window().TokenOf(*made)), made);
    EXPECT_EQ(Window().NodeOf(EditorHost::NodeToken{}), nullptr);
    made->~TECS();
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

// A module dragged onto a folded bus moves there selected: the bus opens, so that the moved
// module's item is seen, and the keyboard, with the tree, goes on from it.
TEST_F(TreeCommands, AModuleDroppedOnAFoldedBusIsSeenThereSelected)
{
    TBus &bus2 = *Cmsi().GetBus(2);
    ASSERT_TRUE(bus2.AddModule());
    ShowExpanded();
    ItemOf(*bus2.GetModule(1))->setExpanded(false);
    ItemOf(bus2)->setExpanded(false);
    ASSERT_NO_FATAL_FAILURE(KeyboardOnTree());
    TAdresse &module = *Cmsi().GetBus(1)->GetModule(1);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Centre(module));
    QTest::mouseMove(Viewport(), Centre(bus2));
    ASSERT_TRUE(Window().Drag().Active());
    ASSERT_TRUE(Window().Drag().Accepting());
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Centre(bus2));
    QApplication::processEvents();
    ASSERT_EQ(module.GetParent(), &bus2);
    EXPECT_TRUE(ItemOf(bus2)->isExpanded());
    EXPECT_EQ(Window().Tree()->currentItem(), ItemOf(module));
    EXPECT_EQ(Window().Tree()->selectedItems(), QList<QTreeWidgetItem *>({ItemOf(module)}));
    EXPECT_TRUE(Viewport()->rect().intersects(Window().Tree()->visualItemRect(ItemOf(module))));
    EXPECT_EQ(State().CurrentNode, &module);
    EXPECT_EQ(QApplication::focusWidget(), Window().Tree());
    SavePicture(Window(), QStringLiteral("module-dropped-on-folded-bus"));
    ASSERT_EQ(Window().Tree()->itemAbove(ItemOf(module)), ItemOf(*bus2.GetModule(1)));
    ASSERT_NO_FATAL_FAILURE(UpSelectsTheItemAbove(module));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(TreeCommands, RefusedDropLeavesTreeAndDatabaseUnchanged)
{
    ShowExpanded();
    ASSERT_NO_FATAL_FAILURE(Select(Ecs()));
    TAdresse &function = *Cmsi().GetRack(1)->GetChild(2);
    const QStringList items = TreeItems();
    const QByteArrayList rows = Data.AllRows();
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Centre(function));
    QTest::mouseMove(Viewport(), Centre(*Cmsi().GetBus(1)));
    EXPECT_TRUE(Window().Drag().Active());
    EXPECT_FALSE(Window().Drag().Accepting());
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Centre(*Cmsi().GetBus(1)));
    EXPECT_FALSE(Window().Drag().Active());
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(TreeItems(), items);
    EXPECT_EQ(Data.AllRows(), rows);
    // The node current before the drag is selected again.
    EXPECT_EQ(State().CurrentNode, &Ecs());
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(TreeCommands, AClickWithoutMovingSelectsAndStartsNoDrag)
{
    ShowExpanded();
    TAdresse &bus = *Cmsi().GetBus(2);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Centre(bus));
    EXPECT_FALSE(Window().Drag().Active());
    EXPECT_EQ(State().CurrentNode, &bus);
    // A right click on an empty area clears the selection and opens no menu.
    QTest::mouseClick(Viewport(), Qt::RightButton, {}, QPoint(5, Viewport()->height() - 3));
    EXPECT_TRUE(Window().Tree()->selectedItems().isEmpty());
    EXPECT_TRUE(Ask.Texts(QStringLiteral("menu")).isEmpty());
}

TEST_F(TreeCommands, PopupOfACmsiOffersDeleteAddAndTransfer)
{
    ShowExpanded();
    QStringList entries;
    Ask.Menus.push_back([&](QMenu &menu) -> QAction * {
        for (QAction *action : menu.actions())
            entries.append(action->text());
        return nullptr;
    });
    QTest::mouseClick(Viewport(), Qt::RightButton, {}, Centre(Cmsi()));
    EXPECT_EQ(entries, QStringList({TexteMulti(11), TexteMulti(39), TexteMulti(143)}));

    // A channel has no delete entry.
    entries.clear();
    TAdresse &channel = *Cmsi().GetBus(1)->GetModule(1)->GetChild(1);
    Ask.Menus.push_back([&](QMenu &menu) -> QAction * {
        for (QAction *action : menu.actions())
            entries.append(action->text());
        return nullptr;
    });
    QTest::mouseClick(Viewport(), Qt::RightButton, {}, Centre(channel));
    EXPECT_FALSE(entries.contains(TexteMulti(11)));
}

// Each entry of the node's popup, chosen with the keys in the menu that opens on a right click,
// runs once: the menu fires it, nobody else.
TEST_F(TreeCommands, EachPopupEntryRunsOnce)
{
    int edited = 0;
    int scenarios = 0;
    Window().SetEditorOpener(NodeType::Zone, [&edited](TAdresse &, EditorHost &) { ++edited; });
    Window().SetScenarioOpener([&scenarios](TAdresse &, EditorHost &) { ++scenarios; });
    ShowExpanded();
    auto modules = [](const TBus &bus) {
        int count = 0;
        for (int n = 1; n <= 32; ++n)
            count += bus.GetModule(n) ? 1 : 0;
        return count;
    };
    auto rightClick = [&](TAdresse &node, const QString &entry) {
        Ask.Menus.push_back(ScriptedPrompts::Choose(entry));
        QTest::mouseClick(Viewport(), Qt::RightButton, {}, Centre(node));
    };

    TBus &bus = *Cmsi().GetBus(2);
    rightClick(bus, TexteMulti(50));
    EXPECT_EQ(modules(bus), 1) << "one module added";

    // Deleting a module asks once whether to delete it, never whether to empty its bus.
    ASSERT_TRUE(bus.AddModule());
    Window().Tree()->expandAll();
    Ask.Clear();
    Ask.YesNo.push_back(true);
    rightClick(*bus.GetModule(2), TexteMulti(11));
    EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), QStringList({TexteMulti(253)}));
    EXPECT_EQ(modules(bus), 1);

    // Deleting a zone asks nothing, and above all not whether to delete its ECS.
    Ask.Clear();
    rightClick(*Ecs().GetChild(3), TexteMulti(11));
    EXPECT_EQ(Zones(), QList<int>({1}));
    EXPECT_TRUE(State().GetEcs(2));
    EXPECT_TRUE(Ask.Texts(QStringLiteral("yesno")).isEmpty());

    rightClick(*Ecs().GetChild(1), TexteMulti(25));
    EXPECT_EQ(edited, 1);
    rightClick(*Ecs().GetChild(1), TexteMulti(142));
    EXPECT_EQ(scenarios, 1);
    EXPECT_EQ(Ask.Texts(QStringLiteral("menu")).size(), 3);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

// The script answers the program's own prompts as a user does: the same right click, answered by
// hand through the real menu and message box of a window that asks through Qt alone, ends alike.
TEST_F(TreeCommands, TheScriptAndTheRealPromptsAgree)
{
    auto deleteModuleTwo = [this](const std::function<void()> &answer) {
        BuildConfiguration();
        if (HasFatalFailure())
            return QStringList();
        TBus &bus = *State().GetCmsi(1)->GetBus(1);
        EXPECT_TRUE(bus.AddModule());
        EXPECT_TRUE(bus.AddModule());
        State().LoadConfiguration();
        ShowExpanded();
        answer();
        QTest::mouseClick(Viewport(), Qt::RightButton, {}, Centre(*State().GetCmsi(1)->GetBus(1)->GetModule(2)));
        QStringList left;
        for (int n = 1; n <= 32; ++n) {
            if (const TAdresse *module = State().GetCmsi(1)->GetBus(1)->GetModule(n))
                left.append(module->TreeText());
        }
        EXPECT_EQ(TreeDatabaseDifference(), QString());
        return left;
    };

    Ask.Clear();
    const QStringList scripted = deleteModuleTwo([this] {
        Ask.Menus.push_back(ScriptedPrompts::Choose(TexteMulti(11)));
        Ask.YesNo.push_back(true);
    });
    EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), QStringList({TexteMulti(253)}));

    DialogPrompts real;
    NewWindow(&real);
    QStringList asked;
    QObject guard;
    // Nobody answers what the hand below does not expect: it is closed and counted.
    QStringList leftOpen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &guard, [&leftOpen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            leftOpen.append(box->text());
            box->reject();
        }
    });
    closer.start(3000);
    const QStringList byHand = deleteModuleTwo([&] {
        QTimer::singleShot(0, &guard, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            // The first entry, Supprimer, then Enter; the box that follows gets Oui.
            QTest::keyClick(menu, Qt::Key_Down);
            ASSERT_EQ(menu->activeAction()->text(), TexteMulti(11));
            QTimer::singleShot(0, &guard, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                ASSERT_TRUE(box);
                asked.append(box->text());
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            });
            QTest::keyClick(menu, Qt::Key_Return);
        });
    });
    EXPECT_EQ(asked, QStringList({TexteMulti(253)}));
    EXPECT_EQ(leftOpen, QStringList());
    EXPECT_EQ(byHand, scripted);
    EXPECT_EQ(byHand.size(), 2);
    // The window goes before the prompts it asks through.
    NewWindow();
}

TEST_F(TreeCommands, ItemsAreOrderedByKindAndNumber)
{
    // The default configuration alone: an empty tree.
    ASSERT_TRUE(IsLoaded(State().Db().LoadProject(Data.DefaultScript(), false, "1.01")));
    State().LoadConfiguration();
    ASSERT_TRUE(TreeItems().isEmpty());

    ASSERT_TRUE(State().AddEcs(1));
    ASSERT_TRUE(State().AddCmsi(2));
    ASSERT_TRUE(State().AddCmsi(1));
    auto top = [&] {
        QStringList texts;
        for (int i = 0; i < Window().Tree()->topLevelItemCount(); ++i)
            texts.append(Window().Tree()->topLevelItem(i)->text(0));
        return texts;
    };
    // A kind not yet present goes to the end; within a kind, by number.
    EXPECT_EQ(top(), QStringList({"ECS n°1", "CMSI n°1", "CMSI n°2"}));

    ASSERT_TRUE(IsLoaded(State().Db().LoadProject(Data.DefaultScript(), false, "1.01")));
    State().LoadConfiguration();
    ASSERT_TRUE(State().AddCmsi(5));
    ASSERT_TRUE(State().AddCmsi(1));
    ASSERT_TRUE(State().AddEcs(2));
    ASSERT_TRUE(State().AddCmsi(3));
    ASSERT_TRUE(State().AddEcs(1));
    EXPECT_EQ(top(), QStringList({"CMSI n°1", "CMSI n°3", "CMSI n°5", "ECS n°1", "ECS n°2"}));

    TCMSI &cmsi = *State().GetCmsi(1);
    ASSERT_TRUE(cmsi.AddRack());
    ASSERT_TRUE(cmsi.CreateRackZero());
    TRack &rack2 = *cmsi.GetRack(2);
    ASSERT_TRUE(rack2.AddFonction(7));
    ASSERT_TRUE(rack2.AddFonction(2));
    ASSERT_TRUE(rack2.AddFonction(3));
    TECS &ecs = *State().GetEcs(2);
    ASSERT_TRUE(ecs.AddZone(3));
    ASSERT_TRUE(ecs.AddZone(1));
    auto children = [&](const TAdresse &node) {
        QStringList texts;
        const QTreeWidgetItem *item = ItemOf(node);
        for (int i = 0; i < item->childCount(); ++i)
            texts.append(item->child(i)->text(0).section(QStringLiteral(" : "), 0, 0));
        return texts;
    };
    const QStringList cmsiChildren = {"Bus n°1", "Bus n°2", "Bus n°3", "Bus n°4", "Rack n°0", "Rack n°1", "Rack n°2"};
    // Functions show their rank in the rack; their items follow the positions 2, 3 and 7.
    const QStringList rackChildren = {"Fonction 2-1", "Fonction 2-2", "Fonction 2-3"};
    const QStringList zoneChildren = {"Zone n°1", "Zone n°3"};
    EXPECT_EQ(children(cmsi), cmsiChildren);
    EXPECT_EQ(children(rack2), rackChildren);
    EXPECT_EQ(children(ecs), zoneChildren);
    QList<int> positions;
    for (int i = 0; i < ItemOf(rack2)->childCount(); ++i)
        positions.append(TreeItemView::Of(ItemOf(rack2)->child(i))->Node().GetNumber());
    EXPECT_EQ(positions, QList<int>({2, 3, 7}));

    // Loaded back from the database: the same order.
    State().LoadConfiguration();
    EXPECT_EQ(children(*State().GetCmsi(1)), cmsiChildren);
    EXPECT_EQ(children(*State().GetCmsi(1)->GetRack(2)), rackChildren);
    EXPECT_EQ(children(*State().GetEcs(2)), zoneChildren);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

// A reload replaces the shown and selected tree as a whole: the same items, every one in the tree,
// the tree drawn again, and the last root loaded (the ECS) current and alone selected, its page up.
TEST_F(TreeCommands, ReloadPutsTheNewTreeInWithItsLastRootSelected)
{
    ShowExpanded();
    ASSERT_NO_FATAL_FAILURE(Select(*Ecs().GetChild(3)));
    const QStringList items = TreeItems();

    ASSERT_TRUE(State().LoadConfiguration());
    QApplication::processEvents();

    EXPECT_EQ(TreeItems(), items);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
    EXPECT_TRUE(Window().Tree()->updatesEnabled());
    QTreeWidgetItem *ecs = ItemOf(Ecs());
    ASSERT_NE(ecs, nullptr);
    EXPECT_EQ(ecs->treeWidget(), Window().Tree());
    EXPECT_EQ(Window().Tree()->currentItem(), ecs);
    EXPECT_EQ(Window().Tree()->selectedItems(), QList<QTreeWidgetItem *>({ecs}));
    EXPECT_EQ(State().CurrentNode, &Ecs());
    EXPECT_EQ(State().SelectedTreeNodes, QList<NodeView *>({Ecs().GetTreeNode()}));
    EXPECT_TRUE(Window().PageBox(EditorHost::Page::Zone)->isVisible());
    EXPECT_EQ(Window().AddButtonOf(EditorHost::AddSlot::First)->text(), TexteMulti(38));
    SavePicture(Window(), QStringLiteral("main-window-reloaded"));

    // The reloaded tree works as before: a click on a zone selects it alone.
    Window().Tree()->expandAll();
    ASSERT_NO_FATAL_FAILURE(Select(*Ecs().GetChild(1)));
    EXPECT_EQ(Window().Tree()->selectedItems(), QList<QTreeWidgetItem *>({ItemOf(*Ecs().GetChild(1))}));
}

// The shell builds the boxes of the page area and nothing in them: a window without its pages has
// empty boxes, and its nodes are selected, shown and deleted all the same.
TEST_F(TreeCommands, ThePageBoxesHoldOnlyWhatThePagesPutInThem)
{
    Form.reset();
    Form = std::make_unique<MainForm>(Ask, Data.Folder());
    State().LoadConfiguration();
    Window().show();
    for (EditorHost::Page page : {EditorHost::Page::Bus, EditorHost::Page::Rack, EditorHost::Page::Zone})
        EXPECT_TRUE(Window().PageContent(page)->children().isEmpty());
    Window().Tree()->expandAll();
    TRack &rack1 = *Cmsi().GetRack(1);
    for (TAdresse *node : {static_cast<TAdresse *>(&Cmsi()), static_cast<TAdresse *>(Cmsi().GetBus(1)),
                           static_cast<TAdresse *>(&rack1), rack1.GetChild(2), static_cast<TAdresse *>(&Ecs()),
                           Ecs().GetChild(1)})
        ASSERT_NO_FATAL_FAILURE(Select(*node));
    // The roots' panels are the shell's own.
    EXPECT_EQ(Window().AddButtonOf(EditorHost::AddSlot::First)->text(), TexteMulti(10));
    ASSERT_NO_FATAL_FAILURE(Select(Ecs()));
    EXPECT_EQ(Window().AddButtonOf(EditorHost::AddSlot::First)->text(), TexteMulti(38));
    ASSERT_NO_FATAL_FAILURE(Select(*Ecs().GetChild(3)));
    QTest::keyClick(Window().Tree(), Qt::Key_Delete);
    EXPECT_EQ(Zones(), QList<int>({1}));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
    SavePicture(Window(), QStringLiteral("main-window-without-pages"));
}

TEST_F(TreeCommands, MainWindowLooksAsLaidOut)
{
    Window().show();
    ASSERT_NO_FATAL_FAILURE(Select(Cmsi()));
    Window().Tree()->expandAll();
    QApplication::processEvents();
    EXPECT_EQ(Window().centralWidget()->size(), QSize(MainForm::kClientWidth, MainForm::kClientHeight));
    EXPECT_EQ(Window().Tree()->parentWidget()->geometry(), QRect(0, 33, 210, 671));
    EXPECT_EQ(Window().AddButtonOf(EditorHost::AddSlot::First)->text(), TexteMulti(39));
    EXPECT_TRUE(Window().AddButtonOf(EditorHost::AddSlot::Second)->isVisible());
    EXPECT_EQ(Window().AddButtonOf(EditorHost::AddSlot::Second)->text(), TexteMulti(141));
    SavePicture(Window(), QStringLiteral("main-window-cmsi"));
    ASSERT_NO_FATAL_FAILURE(Select(Ecs()));
    EXPECT_EQ(Window().AddButtonOf(EditorHost::AddSlot::First)->text(), TexteMulti(38));
    EXPECT_FALSE(Window().AddButtonOf(EditorHost::AddSlot::Second)->isVisible());
    EXPECT_TRUE(Window().PageBox(EditorHost::Page::Zone)->isVisible());
    SavePicture(Window(), QStringLiteral("main-window-ecs"));
}

} // namespace

namespace {

// A page that records what the main window asks of it.
class RecordingPage : public NodePage {
public:
    RecordingPage(TAdresse &node, QStringList &log) : Node(node), Log(log) {}
    void ShowPanel(bool) override { Log.append(QStringLiteral("ShowPanel ") + Node.TreeText()); }
    void HidePanel() override { Log.append(QStringLiteral("HidePanel ") + Node.TreeText()); }
    void ShowPage() override { Log.append(QStringLiteral("ShowPage ") + Node.TreeText()); }
    void HidePage() override { Log.append(QStringLiteral("HidePage ") + Node.TreeText()); }

private:
    TAdresse &Node;
    QStringList &Log;
};

TEST_F(TreeCommands, PagesAndEditorsPlugInByNodeKind)
{
    QStringList log;
    auto recording = [&log](TAdresse &node, EditorHost &) -> std::unique_ptr<NodePage> {
        return std::make_unique<RecordingPage>(node, log);
    };
    // The page of every rack, and a part that follows each CMSI's own page.
    Window().SetPageMaker(NodeType::Rack, recording);
    Window().AddPagePart(NodeType::CMSI, recording);
    QStringList edited;
    Window().SetEditorOpener(NodeType::Zone, [&edited](TAdresse &node, EditorHost &) { edited.append(node.TreeText()); });
    State().LoadConfiguration();
    ShowExpanded();

    // A rack's page takes its panel's calls.
    TRack &rack1 = *Cmsi().GetRack(1);
    log.clear();
    ASSERT_NO_FATAL_FAILURE(Select(rack1));
    EXPECT_EQ(log, QStringList({QStringLiteral("ShowPanel ") + rack1.TreeText()}));

    // The CMSI's part follows its own panel; the rack page's part of a CMSI shows its rack 1.
    log.clear();
    ASSERT_NO_FATAL_FAILURE(Select(Cmsi()));
    EXPECT_EQ(log, QStringList({QStringLiteral("HidePanel ") + rack1.TreeText(),
                                QStringLiteral("ShowPanel ") + Cmsi().TreeText()}));
    EXPECT_EQ(Window().AddButtonOf(EditorHost::AddSlot::First)->text(), TexteMulti(39));
    EXPECT_EQ(State().ShownRack, &rack1);
    EXPECT_TRUE(Window().PageBox(EditorHost::Page::Rack)->isVisible());

    // A double click opens the editor of the node's kind, and only that.
    TAdresse &zone = *Ecs().GetChild(3);
    DoubleClick(Viewport(), Centre(zone));
    EXPECT_EQ(edited, QStringList({zone.TreeText()}));
    DoubleClick(Viewport(), Centre(*Cmsi().GetBus(2)));
    EXPECT_EQ(edited.size(), 1);
    EXPECT_TRUE(Ask.Log.isEmpty());

    // A CMSI without rack 1 (a file made elsewhere) shows no rack at all.
    ASSERT_TRUE(State().Db().ExecuteSql("DELETE FROM adresse WHERE IdType = 4"));
    State().LoadConfiguration();
    ASSERT_FALSE(Cmsi().GetRack(1));
    log.clear();
    ASSERT_NO_FATAL_FAILURE(Select(Cmsi()));
    EXPECT_EQ(log, QStringList({QStringLiteral("ShowPanel ") + Cmsi().TreeText()}));
    EXPECT_EQ(State().ShownRack, nullptr);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

} // namespace

namespace {

TEST_F(TreeCommands, HoveringDuringADragOpensAModuleOnlyForAFunction)
{
    ShowExpanded();
    TAdresse &module = *Cmsi().GetBus(1)->GetModule(1);
    const QPoint empty(5, Viewport()->height() - 3);
    struct Case {
        const char *what;
        TAdresse *dragged;
        bool opens;
    };
    const Case cases[] = {
        {"a function", Cmsi().GetRack(1)->GetChild(2), true},
        {"a zone", Ecs().GetChild(1), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ItemOf(module)->setExpanded(false);
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, Centre(*c.dragged));
        QTest::mouseMove(Viewport(), Centre(module));
        ASSERT_TRUE(Window().Drag().Active());
        Window().Timer1Timer();
        EXPECT_EQ(ItemOf(module)->isExpanded(), c.opens);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, empty);
        EXPECT_FALSE(Window().Drag().Active());
    }
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

} // namespace

namespace {

TEST_F(TreeCommands, ADraggedNodeDeletedDuringTheDragIsNoLongerOffered)
{
    ShowExpanded();
    TAdresse &zone = *Ecs().GetChild(3);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Centre(zone));
    ASSERT_EQ(State().CurrentNode, &zone);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Centre(zone));
    QTest::mouseMove(Viewport(), Centre(Ecs()));
    ASSERT_TRUE(Window().Drag().Active());
    // The Delete key still reaches the tree while the zone is dragged.
    QTest::keyClick(Window().Tree(), Qt::Key_Delete);
    ASSERT_EQ(Zones(), QList<int>({1}));
    TAdresse &other = *Ecs().GetChild(1);
    QTest::mouseMove(Viewport(), Centre(other));
    EXPECT_TRUE(Window().Drag().Active());
    EXPECT_FALSE(Window().Drag().Accepting());
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Centre(other));
    EXPECT_FALSE(Window().Drag().Active());
    EXPECT_FALSE(State().Dragging);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(TreeCommands, AfterAnEditorOpenedByADoubleClickTheKeyboardSelectsAgain)
{
    QStringList edited;
    Window().SetEditorOpener(NodeType::Zone, [&edited](TAdresse &node, EditorHost &) { edited.append(node.TreeText()); });
    ShowExpanded();
    TAdresse &zone1 = *Ecs().GetChild(1);
    const QPoint at = Centre(*Ecs().GetChild(3));
    // Press, release, then the double click alone, as Qt sends them; the editor's modal window
    // takes the last release: it never reaches the tree.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(edited.size(), 1);
    QTest::keyClick(Window().Tree(), Qt::Key_Up);
    EXPECT_EQ(State().CurrentNode, &zone1);
    QTest::keyClick(Window().Tree(), Qt::Key_Delete);
    EXPECT_EQ(Zones(), QList<int>({3})) << "the zone shown selected is the one deleted";
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(TreeCommands, ADoubleClickOpensOrFoldsANodeWithChildrenAndOpensItsEditorOnce)
{
    QStringList edited;
    for (NodeType type : {NodeType::CMSI, NodeType::Zone})
        Window().SetEditorOpener(type, [&edited](TAdresse &node, EditorHost &) { edited.append(node.TreeText()); });
    Window().show();
    QApplication::processEvents();
    TBus &bus = *Cmsi().GetBus(1);
    ASSERT_GT(bus.GetChildCount(), 0);
    struct Case {
        const char *what;
        TAdresse *node;
        int edits; // by each double click
    };
    const Case cases[] = {
        {"a bus with its module", &bus, 0},
        {"a module with its channels", bus.GetModule(1), 0},
        {"a rack with its function", Cmsi().GetRack(1), 0},
        {"an ECS with its zones", &Ecs(), 0},
        {"a CMSI, which has an editor", &Cmsi(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTreeWidgetItem *item = ItemOf(*c.node);
        const QPoint at = Centre(*c.node);
        const bool open = item->isExpanded();
        edited.clear();
        DoubleClick(Viewport(), at);
        EXPECT_NE(item->isExpanded(), open) << "the first double click";
        DoubleClick(Viewport(), at);
        EXPECT_EQ(item->isExpanded(), open) << "the second double click";
        EXPECT_EQ(edited.size(), 2 * c.edits);
        EXPECT_EQ(State().CurrentNode, c.node);
    }
    // A node without children opens its editor once, and nothing more.
    TAdresse &zone = *Ecs().GetChild(3);
    edited.clear();
    DoubleClick(Viewport(), Centre(zone));
    EXPECT_EQ(edited, QStringList({zone.TreeText()}));
    EXPECT_FALSE(ItemOf(zone)->isExpanded());

    // A node whose folding narrows the tree's column (its long-named channel goes out of sight):
    // the point double-clicked is past the narrowed row then, the node's editor opens all the same.
    TAdresse &channel = *bus.GetModule(1)->GetChild(5);
    channel.SetNameSuffix(QStringLiteral(" : ") + QString(60, QLatin1Char('W')));
    channel.RefreshTreeText();
    Window().Tree()->expandAll();
    QApplication::processEvents();
    Window().Tree()->scrollToTop();
    const QPoint farRight(Viewport()->width() - 5, Window().Tree()->visualItemRect(ItemOf(Cmsi())).center().y());
    ASSERT_EQ(Window().Tree()->itemAt(farRight), ItemOf(Cmsi()));
    edited.clear();
    DoubleClick(Viewport(), farRight);
    EXPECT_EQ(edited, QStringList({Cmsi().TreeText()}));
    EXPECT_FALSE(ItemOf(Cmsi())->isExpanded());
    EXPECT_TRUE(Ask.Log.isEmpty());
    SavePicture(Window(), QStringLiteral("main-window-after-double-clicks"));
}

TEST_F(TreeCommands, ADoubleClickArmsNoDragButThePressAfterItDoes)
{
    QStringList edited;
    Window().SetEditorOpener(NodeType::Zone, [&edited](TAdresse &node, EditorHost &) { edited.append(node.TreeText()); });
    ShowExpanded();
    TAdresse &zone = *Ecs().GetChild(3);
    const QPoint at = Centre(zone);
    const QPoint away = at + QPoint(3 * QApplication::startDragDistance(), 0);
    DoubleClick(Viewport(), at);
    ASSERT_EQ(edited, QStringList({zone.TreeText()}));
    EXPECT_FALSE(Window().Drag().Active());

    // The double click's own press, held and moved, drags nothing.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, at);
    QTest::mouseMove(Viewport(), away);
    EXPECT_FALSE(Window().Drag().Active());
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, away);
    ASSERT_EQ(edited.size(), 2);

    // The user's next press drags as any other.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, at);
    QTest::mouseMove(Viewport(), away);
    EXPECT_TRUE(Window().Drag().Active());
    EXPECT_EQ(Window().Drag().Source(), &zone);
    Window().Drag().Cancel();
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, away);
    EXPECT_FALSE(State().Dragging);
}

TEST_F(TreeCommands, AHeldDeleteKeyDeletesOnce)
{
    ASSERT_NO_FATAL_FAILURE(Select(*Ecs().GetChild(3)));
    QTest::simulateEvent(Window().Tree(), true, Qt::Key_Delete, {}, {}, false);
    QTest::simulateEvent(Window().Tree(), true, Qt::Key_Delete, {}, {}, true);
    QTest::simulateEvent(Window().Tree(), true, Qt::Key_Delete, {}, {}, true);
    QTest::simulateEvent(Window().Tree(), false, Qt::Key_Delete, {}, {}, false);
    EXPECT_EQ(Zones(), QList<int>({1}));
    EXPECT_TRUE(State().GetEcs(2));
    EXPECT_TRUE(Ask.Log.isEmpty()) << "the key's repeats ask nothing about the ECS";
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

} // namespace

namespace {

TEST_F(TreeCommands, OnlyTheCtrlKeyChoosesSeveralItemsSoTheCommandsTakeWhatIsShown)
{
    ASSERT_TRUE(Ecs().AddZone(2));
    ShowExpanded();
    auto click = [&](int zone, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(Viewport(), Qt::LeftButton, modifiers, Centre(*Ecs().GetChild(zone)));
    };
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers) { QTest::keyClick(Window().Tree(), k, modifiers); };
    struct Case {
        const char *what;
        std::function<void()> act; // after a plain click on zone 1
        QList<int> selected;
    };
    const Case cases[] = {
        {"Ctrl-click", [&] { click(3, Qt::ControlModifier); }, {1, 3}},
        {"Shift-click", [&] { click(3, Qt::ShiftModifier); }, {3}},
        {"Shift+Down", [&] { key(Qt::Key_Down, Qt::ShiftModifier); }, {2}},
        {"Shift+End", [&] { key(Qt::Key_End, Qt::ShiftModifier); }, {3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        click(1, Qt::NoModifier);
        c.act();
        QList<int> shown;
        for (QTreeWidgetItem *item : Window().Tree()->selectedItems())
            shown.append(TreeItemView::Of(item)->Node().GetNumber());
        std::sort(shown.begin(), shown.end());
        QList<int> taken;
        for (NodeView *item : State().SelectedTreeNodes)
            taken.append(static_cast<TreeItemView *>(item)->Node().GetNumber());
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(shown, c.selected);
        EXPECT_EQ(taken, c.selected) << "the selection the commands take";
    }
}

} // namespace
