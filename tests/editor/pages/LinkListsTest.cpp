/*
 * Exercises the lists of linked partners on the rack, zone and bus pages. Links are made by drops,
 * by the zone picker or directly with TAdresse::Link, and removed by the Delete key, the popup
 * entries or code. A link shows in three places, which the tests hold against each other: the
 * list's rows, the stored rows counted by Rows and AllRows, and the partners that LinkBook gives
 * for both ends. A node has to be selected before its list can be used, and answers for popups and
 * dialogs are queued in Ask before the action that opens them.
 */
#include "ChannelPanel.h"
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "DragController.h"
#include "ElementEdit.h"
#include "LinkBook.h"
#include "LinkListView.h"
#include "PagesFixture.h"
#include "TForm1.h"
#include "TexteMulti.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Helpers that take a list by its object name, so the same steps work on each page. Dropping,
// selecting rows and opening the popup go through the widgets, while LinkTwoOutputsAndAZone links
// directly to give a test its starting point.
class LinkListsTest : public PagesFixture {
protected:
    // The function or UGA selected: the rack page with its two lists.
    void ShowOnRack(TAdresse &node)
    {
        Select(node);
        // A fatal failure here only ends this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        ASSERT_TRUE(Window().PageBox(EditorHost::Page::Rack)->isVisible());
    }
    QPoint ListCentre(const char *name) { return List(name).viewport()->rect().center(); }
    void DropFromTree(TAdresse &node, const char *list)
    {
        // The drop goes to the viewport, the child widget in which a tree widget draws its rows
        // and receives the mouse.
        DragFromTree(node, *List(list).viewport(), ListCentre(list));
    }
    void SelectRows(const char *name, const QStringList &captions)
    {
        QTreeWidget &list = List(name);
        // Cleared first so that exactly the named rows end up selected; an empty list of captions
        // leaves none.
        list.clearSelection();
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            if (captions.contains(list.topLevelItem(i)->text(0)))
                list.topLevelItem(i)->setSelected(true);
        }
    }
    // A right click in the list: the popup's entries, and the one the script chooses.
    QStringList OpenMenu(const char *name, const QString &choose = QString())
    {
        QStringList entries;
        // The script runs later, while the popup is open. It fills entries by reference, which is
        // still alive then because this function waits below, and holds its own copy of the
        // choice.
        Ask.Menus.push_back([&entries, choose](QMenu &menu) -> QAction * {
            // Stays null when no entry has the wanted text, and the popup then closes with nothing
            // chosen.
            QAction *chosen = nullptr;
            for (QAction *action : menu.actions()) {
                entries.append(action->text());
                if (action->text() == choose)
                    chosen = action;
            }
            return chosen;
        });
        QWidget *viewport = List(name).viewport();
        // Close to the bottom edge, below the rows of a short list, because the popup is meant to
        // depend on the selection made beforehand and not on a row under the mouse.
        const QPoint at(5, viewport->height() - 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        // Delivered at once, without passing through the event queue; processing events afterwards
        // completes whatever the handler posted before the entries are returned.
        QApplication::sendEvent(viewport, &event);
        QApplication::processEvents();
        return entries;
    }
    // Builds the text expected in the first column of a row: the type label, then the position or,
    // when that is 0, the number. A function at position 2 gives its label followed by 2.
    static QString CaptionOf(const TAdresse &node)
    {
        return node.GetTypeLabel() + QString::number(node.GetPosition() ? node.GetPosition() : node.GetNumber());
    }
    // Function f with outputs g and h and zone 1 as its input.
    struct Linked {
        TFonction &F, &G, &H;
        TZone &Input;
    };
    Linked LinkTwoOutputsAndAZone()
    {
        Linked linked{Function(Rack(2), 1, 0), Function(Rack(2), 2, 0), Function(Rack(2), 3, 0), Zone(1)};
        for (TFonction *output : {&linked.G, &linked.H}) {
            // Throws because the fatal assertions of Google Test need a function that returns
            // void, and this one returns the nodes.
            if (!TAdresse::Link(linked.F, output, kOutputSide))
                throw std::runtime_error("output not linked");
        }
        if (!TAdresse::Link(linked.F, &linked.Input, kInputSide))
            throw std::runtime_error("input not linked");
        return linked;
    }
    static bool Knows(const TAdresse &node, const TAdresse &partner)
    {
        // Kept in a local variable so that both iterators below come from the same vector.
        const std::vector<TAdresse *> partners = LinkBook::Partners(node);
        // Looks for the node's address, so another node with the same caption does not count.
        return std::find(partners.begin(), partners.end(), &partner) != partners.end();
    }
};

TEST_F(LinkListsTest, DropOnEachListMakesOneRowOfMatricageAndBothEndsKnowIt)
{
    TRTX4 &module = *Bus(1).GetModule(1);
    TVoieTrans &cp = Channel(module, 1, VoieDirection::Entree, VoieKind::CP);
    TVoieTrans &das = Channel(module, 2, VoieDirection::Sortie, VoieKind::Das);
    TVoieTrans &cp3 = Channel(module, 3, VoieDirection::Entree, VoieKind::CP);
    TVoieTrans &das4 = Channel(module, 4, VoieDirection::Sortie, VoieKind::Das);
    TVoieTrans &sirene = Channel(AddModule(1), 1, VoieDirection::Sortie, VoieKind::Sirene);
    TFonction &f = Function(Rack(2), 1, 0);
    TFonction &g = Function(Rack(2), 2, 0);
    TFonction &h = Function(Rack(2), 3, 0);
    TFonction &k = Function(Rack(2), 4, 0);
    TUGA &uga = Uga(Rack(2), 9);
    TZone &zone1 = Zone(1);
    TZone &zone3 = Zone(3);

    struct Case {
        const char *What;
        const char *List;
        TAdresse *Shown; // whose page shows the list
        TAdresse *Owner; // whose links the list shows
        TAdresse *Dragged;
        TAdresse *Master;
        TAdresse *Slave;
    };
    // Master and Slave give the direction of the stored row. On an input list the dragged node is
    // the master, on an output list the owner is. A zone or an input channel is the master of
    // functions dropped on its list, while an output channel is their slave.
    const Case cases[] = {
        {"input channel on the input list", "ListViewEntree", &f, &f, &cp, &cp, &f},
        {"zone on the input list", "ListViewEntree", &f, &f, &zone1, &zone1, &f},
        {"function on the input list", "ListViewEntree", &f, &f, &g, &g, &f},
        {"output channel on the output list", "ListViewSortie", &f, &f, &das, &f, &das},
        {"function on the output list", "ListViewSortie", &f, &f, &h, &f, &h},
        {"zone on a UGA's input list", "ListViewEntree", &uga, &uga, &zone3, &zone3, &uga},
        {"sounder on a UGA's output list", "ListViewSortie", &uga, &uga, &sirene, &uga, &sirene},
        {"function on the zone list", "ListViewZone", &zone1, &zone1, &k, &zone1, &k},
        {"function on the list of an input channel", "ListVoie3", &module, &cp3, &k, &cp3, &k},
        {"function on the list of an output channel", "ListVoie4", &module, &das4, &g, &g, &das4},
    };
    // Links stay in place from one case to the next: the input list of f already has two rows when
    // the third case begins. The expectations are therefore relative to counts taken just before
    // each drop.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Shown->GetType() == NodeType::Fonction || c.Shown->GetType() == NodeType::UGA) {
            ASSERT_NO_FATAL_FAILURE(ShowOnRack(*c.Shown));
        } else {
            Select(*c.Shown);
        }
        // Makes sure the list shows the intended node first; on the bus page that is one channel
        // of the selected module, not the module itself.
        ASSERT_EQ(ListView(c.List).Owner(), c.Owner);
        const int before = AllRows();
        const QStringList captions = Captions(c.List);
        DropFromTree(*c.Dragged, c.List);
        EXPECT_FALSE(Window().Drag().Active());
        EXPECT_EQ(Rows(*c.Master, *c.Slave), 1);
        // Exactly one more row in total, so a drop that also stored the reverse direction would
        // fail.
        EXPECT_EQ(AllRows(), before + 1);
        EXPECT_TRUE(Knows(*c.Owner, *c.Dragged));
        // Both ends are asked, because each could lack the link while the other has it.
        EXPECT_TRUE(Knows(*c.Dragged, *c.Owner));
        EXPECT_TRUE(LinkBook::IsMaster(*c.Master, *c.Slave));
        EXPECT_EQ(Captions(c.List).size(), captions.size() + 1);
        EXPECT_EQ(Captions(c.List).count(CaptionOf(*c.Dragged)), 1);
        // The page the drag started on stays.
        EXPECT_EQ(State().CurrentNode, c.Shown->GetType() == NodeType::Voie ? c.Shown->GetParent() : c.Shown);
    }
    ASSERT_NO_FATAL_FAILURE(ShowOnRack(f));
    SavePicture(*Window().PageBox(EditorHost::Page::Rack), QStringLiteral("rack-page-link-lists"));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(LinkListsTest, RefusedDropAddsNothing)
{
    TFonction &category = Function(Rack(2), 1, 2);
    TZone &zone = Zone(1);
    ASSERT_NO_FATAL_FAILURE(ShowOnRack(category));
    const int before = AllRows();
    // A category B function takes no zone as input.
    EXPECT_FALSE(DragFromTreeTo(zone, List("ListViewEntree").viewport(), ListCentre("ListViewEntree")));
    // The first call only brings the dragged node over the list and reports whether it would be
    // accepted. The drag goes on until the release, which must add nothing either.
    EXPECT_TRUE(Window().Drag().Active());
    ReleaseDrag(List("ListViewEntree").viewport(), ListCentre("ListViewEntree"));
    EXPECT_EQ(AllRows(), before);
    EXPECT_TRUE(Captions("ListViewEntree").isEmpty());
    EXPECT_EQ(State().CurrentNode, &category);
}

TEST_F(LinkListsTest, DeleteKeyUnlinksEverySelectedRowAtBothEnds)
{
    // The binding copies a struct of references, so the four names still refer to the nodes in the
    // configuration.
    auto [f, g, h, zone] = LinkTwoOutputsAndAZone();
    ASSERT_NO_FATAL_FAILURE(ShowOnRack(f));
    ASSERT_EQ(Captions("ListViewSortie"), QStringList({CaptionOf(g), CaptionOf(h)}));
    const int before = AllRows();

    SelectRows("ListViewSortie", {CaptionOf(g), CaptionOf(h)});
    List("ListViewSortie").setFocus();
    QTest::keyClick(&List("ListViewSortie"), Qt::Key_Delete);
    EXPECT_TRUE(Captions("ListViewSortie").isEmpty());
    EXPECT_EQ(Rows(f, g), 0);
    EXPECT_EQ(Rows(f, h), 0);
    // Two rows fewer and no more: the link from the zone to f has to survive the deletion in the
    // other list.
    EXPECT_EQ(AllRows(), before - 2);
    for (TFonction *partner : {&g, &h}) {
        EXPECT_FALSE(Knows(f, *partner));
        EXPECT_FALSE(Knows(*partner, f));
    }
    // The input list keeps its own row; another key does nothing.
    SelectRows("ListViewEntree", {CaptionOf(zone)});
    QTest::keyClick(&List("ListViewEntree"), Qt::Key_Backspace);
    EXPECT_EQ(Captions("ListViewEntree"), QStringList({CaptionOf(zone)}));
    QTest::keyClick(&List("ListViewEntree"), Qt::Key_Delete);
    EXPECT_TRUE(Captions("ListViewEntree").isEmpty());
    // The zone is the master here, being an input of f, so it comes first in the call.
    EXPECT_EQ(Rows(zone, f), 0);
    EXPECT_FALSE(Knows(zone, f));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(LinkListsTest, RowStaysWhileTheDatabaseKeepsItsLink)
{
    TFonction &f = Function(Rack(2), 1, 0);
    TZone &zone = Zone(1);
    // Linked before the trigger exists and through the input side of f, which makes the zone the
    // master of the row.
    ASSERT_TRUE(TAdresse::Link(f, &zone, kInputSide));
    // The trigger makes the database refuse to delete any row of matricage, so each way of
    // unlinking meets a real failure. The exception is created first because the trigger refers to
    // it.
    for (const char *statement : {"CREATE EXCEPTION page_test_failure 'refused for the test'",
                                  "CREATE TRIGGER page_test_keep_links FOR matricage BEFORE DELETE AS BEGIN "
                                  "EXCEPTION page_test_failure; END"})
        ASSERT_TRUE(Data.Db().ExecuteSql(statement));
    ASSERT_NO_FATAL_FAILURE(ShowOnRack(f));
    for (const char *action : {"Delete", "Effacer", "Vider la liste"}) {
        SCOPED_TRACE(action);
        // Cleared for each action, so that the message expected below cannot be one left by the
        // action before.
        Ask.Clear();
        SelectRows("ListViewEntree", {CaptionOf(zone)});
        // Wrapped in a QByteArray to compare the text; two plain character pointers would compare
        // addresses.
        if (QByteArray(action) == "Delete")
            QTest::keyClick(&List("ListViewEntree"), Qt::Key_Delete);
        else
            OpenMenu("ListViewEntree", QString::fromLatin1(action));
        // The user has to be told, and the row, the stored link and the partners at both ends must
        // all be as before.
        EXPECT_FALSE(Ask.Texts(QStringLiteral("inform")).isEmpty());
        EXPECT_EQ(Captions("ListViewEntree"), QStringList({CaptionOf(zone)}));
        EXPECT_EQ(Rows(zone, f), 1);
        EXPECT_TRUE(Knows(f, zone));
        EXPECT_TRUE(Knows(zone, f));
    }
}

TEST_F(LinkListsTest, PopupEntriesFollowTheListAndItsSelection)
{
    auto [f, g, h, zone] = LinkTwoOutputsAndAZone();
    const QString effacer = QStringLiteral("Effacer");
    const QString selectionner = QStringLiteral("Selectionner");
    const QString vider = QStringLiteral("Vider la liste");
    const QString zones = QStringLiteral("Ajouter zones");
    struct Case {
        const char *List;
        TAdresse *Shown;
        QStringList Selected;
        QStringList Entries;
    };
    // "Effacer" appears once a row is selected and "Selectionner" for exactly one. "Vider la
    // liste" is there with or without a selection, and "Ajouter zones" belongs to the input list
    // alone.
    const Case cases[] = {
        {"ListViewEntree", &f, {}, {vider, zones}},
        {"ListViewEntree", &f, {CaptionOf(zone)}, {effacer, selectionner, vider, zones}},
        {"ListViewSortie", &f, {}, {vider}},
        {"ListViewSortie", &f, {CaptionOf(g)}, {effacer, selectionner, vider}},
        {"ListViewSortie", &f, {CaptionOf(g), CaptionOf(h)}, {effacer, vider}},
        {"ListViewZone", &zone, {CaptionOf(f)}, {effacer, selectionner, vider}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.List) + " with " + std::to_string(c.Selected.size()) + " selected");
        if (c.Shown == &f) {
            ASSERT_NO_FATAL_FAILURE(ShowOnRack(f));
        } else {
            Select(*c.Shown);
        }
        // Comes after the node is shown, since showing a node can fill the list again and lose the
        // selected rows.
        SelectRows(c.List, c.Selected);
        // No choice is passed, so no entry is carried out and the links remain for the cases that
        // follow.
        EXPECT_EQ(OpenMenu(c.List), c.Entries);
    }
    // One popup per case: none was skipped and none opened twice.
    EXPECT_EQ(Ask.Texts(QStringLiteral("menu")).size(), std::size(cases));
    EXPECT_EQ(Ask.Texts(QStringLiteral("menu")).first(), QStringLiteral("PopupMenuListe"));
}

TEST_F(LinkListsTest, EffacerUnlinksTheSelectedRowsAndViderLaListeEveryRow)
{
    TRTX4 &module = *Bus(1).GetModule(1);
    TVoieTrans &output = Channel(module, 2, VoieDirection::Sortie, VoieKind::Das);
    TFonction &f = Function(Rack(2), 1, 0);
    TFonction &g = Function(Rack(2), 2, 0);
    TFonction &h = Function(Rack(2), 3, 0);
    // Linked on the channel's input side, so each function is the master and the output channel
    // the slave, as in the Rows check below.
    for (TFonction *function : {&f, &g, &h})
        ASSERT_TRUE(TAdresse::Link(output, function, kInputSide));
    Select(module);
    ASSERT_EQ(Captions("ListVoie2").size(), 3);
    const int before = AllRows();

    SelectRows("ListVoie2", {CaptionOf(g)});
    OpenMenu("ListVoie2", QStringLiteral("Effacer"));
    EXPECT_EQ(Captions("ListVoie2"), QStringList({CaptionOf(f), CaptionOf(h)}));
    EXPECT_EQ(Rows(g, output), 0);
    EXPECT_EQ(AllRows(), before - 1);

    // An output channel's list emptied: every function's row goes.
    OpenMenu("ListVoie2", QStringLiteral("Vider la liste"));
    EXPECT_TRUE(Captions("ListVoie2").isEmpty());
    // Three in all: one row removed by "Effacer" and the remaining two by emptying the list.
    EXPECT_EQ(AllRows(), before - 3);
    EXPECT_TRUE(LinkBook::Partners(output).empty());
    for (TFonction *function : {&f, &g, &h})
        EXPECT_FALSE(Knows(*function, output));
    SavePicture(Panel(2), QStringLiteral("channel-panel-emptied"));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(LinkListsTest, AjouterZonesLinksThePickedZonesAsInputs)
{
    TFonction &f = Function(Rack(2), 1, 0);
    TZone &zone3 = Zone(3);
    // A second ECS makes the picker offer zones from more than one, told apart by the ECS number
    // in their text.
    TECS &ecs10 = *State().AddEcs(10);
    ASSERT_TRUE(ecs10.AddZone(512));
    TZone &zone512 = *ecs10.GetZone(512);
    ASSERT_NO_FATAL_FAILURE(ShowOnRack(f));
    // The script picks the entries by their text; the Control modifier adds the second to the
    // first instead of replacing it.
    Ask.Dialogs.push_back(ScriptedPrompts::Pick({QStringLiteral("ECS 10 Zone 512"), QStringLiteral("ECS 1 Zone 3")},
                                                Qt::ControlModifier));
    OpenMenu("ListViewEntree", QStringLiteral("Ajouter zones"));
    EXPECT_EQ(Ask.Texts(QStringLiteral("modal")).size(), 1);
    EXPECT_EQ(Rows(zone512, f), 1);
    EXPECT_EQ(Rows(zone3, f), 1);
    // Zone 512 was picked first but comes last, so the row order does not follow the order of
    // picking.
    EXPECT_EQ(Captions("ListViewEntree"), QStringList({CaptionOf(zone3), CaptionOf(zone512)}));
    EXPECT_EQ(State().PickedZones, QStringList({QStringLiteral("ECS 1 Zone 3"), QStringLiteral("ECS 10 Zone 512")}));

    // With no zone left in the configuration no picker opens and nothing is linked.
    ASSERT_TRUE(State().DeleteRoot(ecs10));
    ASSERT_TRUE(State().DeleteRoot(Ecs()));
    ASSERT_NO_FATAL_FAILURE(ShowOnRack(f));
    Ask.Clear();
    // Counted after the deletions, so that links removed along with the zones do not disturb the
    // comparison.
    const int before = AllRows();
    OpenMenu("ListViewEntree", QStringLiteral("Ajouter zones"));
    EXPECT_TRUE(Ask.Texts(QStringLiteral("modal")).isEmpty());
    EXPECT_EQ(AllRows(), before);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(LinkListsTest, DoubleClickShowsThePartnerAndSelectionnerAddsItToTheSelection)
{
    TFonction &f = Function(Rack(2), 1, 0);
    TZone &zone = Zone(3);
    ASSERT_TRUE(TAdresse::Link(f, &zone, kInputSide));
    ASSERT_NO_FATAL_FAILURE(ShowOnRack(f));
    SelectRows("ListViewEntree", {CaptionOf(zone)});
    OpenMenu("ListViewEntree", QStringLiteral("Selectionner"));
    // The partner joins the selection and f stays in it, unlike the double click below, which
    // replaces the selection.
    EXPECT_TRUE(ItemOf(zone)->isSelected());
    EXPECT_TRUE(ItemOf(f)->isSelected());

    // Selects f alone again, because the lists are hidden while two nodes are selected.
    ASSERT_NO_FATAL_FAILURE(ShowOnRack(f));
    QTreeWidget &list = List("ListViewEntree");
    // visualItemRect gives viewport coordinates, which is why the clicks go to the viewport and
    // not to the list.
    const QPoint row = list.visualItemRect(list.topLevelItem(0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(Window().Tree()->selectedItems(), QList<QTreeWidgetItem *>({ItemOf(zone)}));
    EXPECT_EQ(State().CurrentNode, &zone);
    EXPECT_TRUE(Window().PageBox(EditorHost::Page::Zone)->isVisible());
    // The same link seen from its other end: the zone's list now names the function the jump
    // started from.
    EXPECT_EQ(Captions("ListViewZone"), QStringList({CaptionOf(f)}));
}

// A jump from a list to its partner takes the list's page away with the list, which had the
// keyboard from the click on its row: the keyboard goes to the tree, on the partner's item, where
// the arrows go on from.
TEST_F(LinkListsTest, AJumpFromAListLeavesTheKeyboardOnTheTreeOnThePartner)
{
    TRTX4 &module = *Bus(1).GetModule(1);
    TVoieTrans &cp = Channel(module, 1, VoieDirection::Entree, VoieKind::CP);
    TFonction &f = Function(Rack(2), 1, 0);
    TZone &zone = Zone(1);
    ASSERT_TRUE(TAdresse::Link(f, &zone, kInputSide));
    ASSERT_TRUE(TAdresse::Link(cp, &f, kInputSide));
    // Expanded so that the items around each partner are visible rows, which the Up key at the end
    // of each case needs.
    Window().Tree()->expandAll();
    struct Case {
        const char *What;
        TAdresse *Shown; // whose page shows the list
        const char *List;
        TAdresse *Partner;
        bool Menu; // "Selectionner" in the list's popup, else a double click on the row
    };
    // The cases only jump and never change a link, so one link between f and the zone serves for
    // both directions.
    const Case cases[] = {
        {"double click in a function's input list", &f, "ListViewEntree", &zone, false},
        {"double click in a zone's list", &zone, "ListViewZone", &f, false},
        {"Selectionner in a channel's list", &module, "ListVoie1", &f, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Select(*c.Shown);
        // Starts on the tree so that the click on the row has to move the keyboard to the list.
        // The assertion after the click confirms it, as otherwise the final check could pass
        // without any focus having moved.
        ASSERT_NO_FATAL_FAILURE(KeyboardOnTree());
        QTreeWidget &list = List(c.List);
        ASSERT_TRUE(list.isVisible());
        // Needs exactly one match, since the click goes to the first row found.
        const QList<QTreeWidgetItem *> rows = list.findItems(CaptionOf(*c.Partner), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        const QPoint row = list.visualItemRect(rows.first()).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
        ASSERT_EQ(QApplication::focusWidget(), &list);
        if (c.Menu)
            OpenMenu(c.List, QStringLiteral("Selectionner"));
        else
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
        // Offscreen, no window is active once the popup has gone; a window system gives the main
        // window its activation back, and with it the keyboard to the window's focus.
        QApplication::processEvents();
        QApplication::setActiveWindow(&Window());
        EXPECT_EQ(State().CurrentNode, c.Partner);
        EXPECT_FALSE(list.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), Window().Tree()) << "the keyboard went elsewhere than the tree";
        // The arrow keys move from the current item, which is separate from the selection, so it
        // has to be the partner too.
        EXPECT_EQ(Window().Tree()->currentItem(), ItemOf(*c.Partner));
        SavePicture(Window(), QStringLiteral("keyboard-after-jump-%1").arg(c.List));

        ASSERT_NO_FATAL_FAILURE(UpSelectsTheItemAbove(*c.Partner));
    }
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

// The rack and zone pages build their link lists and the lists' titles themselves, in their own
// boxes, with the names, places and captions of the design; the lists hidden until a node shows
// them. No node is selected yet.
TEST_F(LinkListsTest, ThePagesBuildTheirListsAndTitlesWhereTheDesignPutsThem)
{
    using Box = EditorHost::Page;
    struct Case {
        const char *name;
        Box page;
        QPoint at;
        QSize size;  // of a list; a label is as large as its caption
        int caption; // of a label; 0 for a list
        bool shown;  // visible in its box at start
    };
    // Each title on the rack page shares its left edge with its list: 8 for the inputs, 424 for
    // the outputs.
    const Case cases[] = {
        {"Label1", Box::Rack, {8, 488}, {}, 13, false},
        {"Label2", Box::Rack, {424, 488}, {}, 14, false},
        {"ListViewEntree", Box::Rack, {8, 520}, {401, 115}, 0, false},
        {"ListViewSortie", Box::Rack, {424, 520}, {433, 111}, 0, false},
        {"LabelZone", Box::Zone, {112, 16}, {}, 18, true},
        {"ListViewZone", Box::Zone, {8, 45}, {401, 578}, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Searched from the page's own box, so a widget built on another page is not found and the
        // case fails.
        QWidget *widget = Page(c.page).findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->pos(), c.at);
        // isVisibleTo tells whether the widget would show if its box did. isVisible would be false
        // for every widget in a hidden box.
        EXPECT_EQ(widget->isVisibleTo(&Page(c.page)), c.shown);
        // The cast separates the two kinds of case: labels are checked by caption and natural
        // size, lists by fixed size.
        if (const auto *label = qobject_cast<QLabel *>(widget)) {
            EXPECT_EQ(label->text(), TexteMulti(c.caption));
            EXPECT_EQ(label->size(), label->sizeHint()) << "the caption whole";
        } else {
            EXPECT_EQ(widget->size(), c.size);
        }
    }
    // The zone list's title reads above the list.
    const QLabel &label9 = *Page(Box::Zone).findChild<QLabel *>(QStringLiteral("Label9"));
    EXPECT_EQ(label9.text(), TexteMulti(19));
    EXPECT_EQ(label9.x(), 8);
    // The list starts at 45, so the title ends just above it.
    EXPECT_EQ(label9.geometry().bottom(), 43);
    // Nothing of one page is in another's box.
    for (const char *name : {"Label1", "Label2", "ListViewEntree", "ListViewSortie"})
        EXPECT_FALSE(Page(Box::Zone).findChild<QWidget *>(QString::fromLatin1(name))) << name;
    for (const char *name : {"LabelZone", "Label9", "ListViewZone"})
        EXPECT_FALSE(Page(Box::Rack).findChild<QWidget *>(QString::fromLatin1(name))) << name;
}

TEST_F(LinkListsTest, ListsShowOneNodeAloneAndGrowForAUga)
{
    TFonction &f = Function(Rack(2), 1, 0);
    TFonction &g = Function(Rack(2), 2, 0);
    TUGA &uga = Uga(Rack(2), 5);
    QLabel &label1 = *Page(EditorHost::Page::Rack).findChild<QLabel *>(QStringLiteral("Label1"));
    ASSERT_NO_FATAL_FAILURE(ShowOnRack(f));
    EXPECT_TRUE(List("ListViewEntree").isVisible());
    EXPECT_TRUE(label1.isVisible());
    // The starting heights, before a UGA has been shown; the same function is measured again at
    // the end with other values.
    EXPECT_EQ(List("ListViewEntree").height(), 115);
    EXPECT_EQ(List("ListViewSortie").height(), 111);

    // Two nodes selected: no list.
    SelectAlso(g);
    for (const char *name : {"ListViewEntree", "ListViewSortie"})
        EXPECT_FALSE(List(name).isVisible()) << name;
    EXPECT_FALSE(label1.isVisible());

    // A UGA's lists are 160 pixels high, and stay so for a function after it.
    ASSERT_NO_FATAL_FAILURE(ShowOnRack(uga));
    // The UGA is shown just before, so the heights checked next are those it leaves behind.
    ASSERT_NO_FATAL_FAILURE(ShowOnRack(f));
    for (const char *name : {"ListViewEntree", "ListViewSortie"}) {
        EXPECT_TRUE(List(name).isVisible()) << name;
        EXPECT_EQ(List(name).height(), 160) << name;
        // A list that starts at 520 and is 160 high ends at 679, since bottom() in Qt is the top
        // plus the height minus one.
        EXPECT_LE(List(name).geometry().bottom(), Page(EditorHost::Page::Rack).height()) << name;
    }
    EXPECT_EQ(ListView("ListViewEntree").Owner(), &f);
}

TEST_F(LinkListsTest, RowsFollowLinksMadeElsewhereAndTheirPartnersTexts)
{
    TFonction &f = Function(Rack(2), 1, 0);
    TFonction &g = Function(Rack(2), 2, 0);
    TZone &zone = Zone(1);
    ASSERT_NO_FATAL_FAILURE(ShowOnRack(f));
    // Made from the zone's side while f is on show, so the input list has to update without a new
    // selection or a drop on it.
    ASSERT_TRUE(TAdresse::Link(zone, &f, kInputSide));
    ASSERT_TRUE(TAdresse::Link(f, &g, kOutputSide));
    EXPECT_EQ(Captions("ListViewEntree"), QStringList({CaptionOf(zone)}));
    EXPECT_EQ(Captions("ListViewSortie"), QStringList({CaptionOf(g)}));
    // The partner renamed in its editor: its row's path ends with the new name.
    ZoneChange change;
    change.Label = QStringLiteral("Hall");
    change.Tempo = true;
    ASSERT_EQ(ElementEdit(State()).Apply(zone, change), EditOutcome::Applied);
    // The second column holds the path to the partner; its last part is the zone's text, its
    // number and then the new label.
    EXPECT_EQ(List("ListViewEntree").topLevelItem(0)->text(1), QStringLiteral("->") + TexteMulti(41) +
                                                                    QStringLiteral("1 : Hall"));
    ASSERT_TRUE(TAdresse::Unlink(f, &g, false));
    EXPECT_TRUE(Captions("ListViewSortie").isEmpty());
    // Removing the output link must leave the other list of the same node alone.
    EXPECT_EQ(Captions("ListViewEntree"), QStringList({CaptionOf(zone)}));
}

// The window refreshes the link lists registered with it, wherever their widgets are: a list
// outside the page boxes follows its partner's new name too, and a list that is gone is forgotten.
TEST_F(LinkListsTest, TheWindowRefreshesEveryListRegisteredWithIt)
{
    TFonction &f = Function(Rack(2), 1, 0);
    TZone &zone = Zone(1);
    ASSERT_TRUE(TAdresse::Link(zone, &f, kInputSide));
    // Has no parent and lies outside the window, so it can be refreshed only through the window's
    // own record of lists.
    auto elsewhere = std::make_unique<QTreeWidget>();
    auto *view = new LinkListView(*elsewhere, LinkListKind::Inputs, Window());
    view->Show(&f);
    ASSERT_EQ(elsewhere->topLevelItemCount(), 1);
    ZoneChange change;
    change.Label = QStringLiteral("Quai");
    change.Tempo = true;
    ASSERT_EQ(ElementEdit(State()).Apply(zone, change), EditOutcome::Applied);
    // Just the end of the path is compared, because only the label matters here; the full text is
    // printed on failure.
    EXPECT_TRUE(elsewhere->topLevelItem(0)->text(1).endsWith(QStringLiteral(" : Quai")))
        << elsewhere->topLevelItem(0)->text(1).toStdString();
    // With the widget destroyed, the next change makes the window refresh its lists again. A list
    // still registered would then be used after its end, so getting through the last call is the
    // test.
    elsewhere.reset();
    change.Label = QStringLiteral("Hall");
    ASSERT_EQ(ElementEdit(State()).Apply(zone, change), EditOutcome::Applied);
}

} // namespace
