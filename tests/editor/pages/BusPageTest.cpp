/*
 * Drives the bus page of the editor window with selections, drags, clicks and deletions, then
 * compares what it shows with the node tree, the stored links and the shared State(). The
 * selection controls the page: it decides which bus has module pictures, which pictures are framed
 * in red and whether the five channel panels show. The tests therefore build their modules,
 * channels and functions through the fixture, select a node, act on the widgets and read the
 * outcome back from pictures, panels and lists. Answers to menus and questions are queued in Ask
 * before the action that needs them.
 */
#include "BusPage.h"
#include "ChannelPanel.h"
#include "ChannelPicture.h"
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "DragController.h"
#include "ModulePicture.h"
#include "PagesFixture.h"
#include "ElementEdit.h"
#include "LinkBook.h"
#include "LinkListView.h"
#include "TForm1.h"
#include "Classfonction.h"
#include "TexteMulti.h"
#include "TreeItemView.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>

namespace {

// Compared exactly with a pixel of the rendered picture: red frames a module in the selection,
// green frames the others.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

// Adds two lookups to the shared fixture: the box that holds the module pictures, and the colour
// of a picture's frame. The colour is read from a rendered pixel on the left edge, halfway down
// the 33 pixels of height, so it tests what is painted and not a flag.
class BusPageTest : public PagesFixture {
protected:
    // Searches by object name inside the bus page and dereferences the result at once, so the page
    // must have been built with a box of exactly this name.
    QGroupBox &GroupBus() { return *Page(EditorHost::Page::Bus).findChild<QGroupBox *>(QStringLiteral("GroupBus")); }
    // Colours of a module picture's frame, as it shows on the page.
    static QColor FrameColour(ModulePicture &picture) { return picture.grab().toImage().pixelColor(0, 16); }
};

TEST_F(BusPageTest, ModulePicturesSitInTwoRowsOfSixteen)
{
    // The bus already holds a module when the test starts, so the loop fills it up to 32 instead
    // of adding a fixed number.
    while (Bus(1).GetChildCount() < 32)
        AddModule(1);
    Select(Bus(1));
    EXPECT_TRUE(Window().PageBox(EditorHost::Page::Bus)->isVisible());
    EXPECT_EQ(GroupBus().title(), TexteMulti(51) + QStringLiteral("1"));
    EXPECT_EQ(GroupBus().geometry(), QRect(3, 19, 862, 113));
    const QList<ModulePicture *> pictures = ModulePictures();
    // Fatal on purpose: the cases below index the list up to entry 31.
    ASSERT_EQ(pictures.size(), 32);
    struct Case {
        int Number;
        QPoint TopLeft;
    };
    // Columns are 53 pixels apart, a 49 pixel picture and a gap of 4. Module 9 is thus at 10 + 8 *
    // 53 = 434 and module 16 at 10 + 15 * 53 = 805. Module 17 starts the second row, back at 10
    // and 48 pixels lower.
    const Case cases[] = {{1, {10, 24}},  {2, {63, 24}},   {9, {434, 24}},  {16, {805, 24}},
                          {17, {10, 72}}, {18, {63, 72}}, {25, {434, 72}}, {32, {805, 72}}};
    for (const Case &c : cases) {
        ModulePicture &picture = *pictures[c.Number - 1];
        EXPECT_EQ(picture.Number(), c.Number);
        EXPECT_EQ(picture.geometry(), QRect(c.TopLeft, QSize(49, 33))) << c.Number;
    }
    // Every picture lies whole inside the group, and the group inside what the page shows.
    for (ModulePicture *picture : pictures)
        EXPECT_TRUE(GroupBus().rect().contains(picture->geometry())) << picture->Number();
    // The viewport is the part seen without scrolling, so this fails if the group box grows beyond
    // it, even when scroll bars could still reach the rest.
    const QRect shown(QPoint(0, 0), Window().PageBox(EditorHost::Page::Bus)->viewport()->size());
    EXPECT_TRUE(shown.contains(GroupBus().geometry()));
    SavePicture(Window(), QStringLiteral("bus-page-32-modules"));
}

} // namespace

namespace {

TEST_F(BusPageTest, SelectedModuleIsFramedInRedWithItsFiveChannelsAndGreenAfter)
{
    // These become modules 2 and 3, because bus 1 starts with one module; the panel titles checked
    // below contain that 2.
    TRTX4 &second = AddModule(1);
    TRTX4 &third = AddModule(1);
    // Four channels get a direction and a kind while channel 5 is left as created, so that the
    // last case covers the caption of an untouched channel.
    Channel(second, 1, VoieDirection::Entree, VoieKind::CP);
    Channel(second, 2, VoieDirection::Sortie, VoieKind::Das);
    Channel(second, 3, VoieDirection::Sortie, VoieKind::Relais);
    Channel(second, 4, VoieDirection::Entree, VoieKind::AlarmeTech);
    Select(second);
    ModulePicture *picture = ModulePictureOf(second);
    ASSERT_TRUE(picture);
    EXPECT_EQ(FrameColour(*picture), kRed);
    EXPECT_EQ(FrameColour(*ModulePictureOf(third)), kGreen);
    SavePicture(Window(), QStringLiteral("bus-page-module-2-selected"));

    // The five panels of the module's channels, where the window places them.
    struct Case {
        QRect Place;
        QPoint Picture;
        QString Caption;
    };
    // One entry per channel, in the order set above. The panels are 98 pixels apart and 90 high,
    // which leaves 8 between them. The first is 3 pixels wider than the others, and the picture of
    // the fourth sits 8 pixels lower. The captions of the two outputs, channels 2 and 3, are made
    // of two texts.
    const Case cases[] = {
        {{8, 152, 513, 90}, {8, 24}, TexteMulti(135)},
        {{8, 250, 510, 90}, {8, 24}, TexteMulti(131) + TexteMulti(138)},
        {{8, 348, 510, 90}, {8, 24}, TexteMulti(133) + TexteMulti(138)},
        {{8, 446, 510, 90}, {8, 32}, TexteMulti(137)},
        {{8, 544, 510, 90}, {8, 24}, TexteMulti(130)},
    };
    for (int n = 1; n <= 5; ++n) {
        // Channels and panels count from 1, the array from 0.
        const Case &c = cases[n - 1];
        ChannelPanel &panel = Panel(n);
        EXPECT_TRUE(panel.isVisible()) << n;
        EXPECT_EQ(panel.geometry(), c.Place) << n;
        EXPECT_EQ(panel.title(), TexteMulti(52) + QStringLiteral("2") + TexteMulti(53) + QString::number(n));
        EXPECT_EQ(panel.Picture().geometry(), QRect(c.Picture, QSize(80, 50))) << n;
        EXPECT_EQ(panel.Picture().Caption(), c.Caption) << n;
        // Compares addresses: the picture has to stand for the very channel of this module, not
        // one that merely looks the same.
        EXPECT_EQ(panel.Picture().Node(), second.GetChannel(n)) << n;
        EXPECT_EQ(panel.List().geometry(), QRect(104, 32, 401, 52)) << n;
        const QLabel *label = panel.findChild<QLabel *>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->pos(), QPoint(104, 18));
        EXPECT_EQ(label->text(), TexteMulti(17));
        // The label's text ends above the list.
        EXPECT_LE(label->geometry().bottom(), panel.List().geometry().top()) << n;
    }

    // Another module: the first one's frame is green again and the panels show the new one.
    Select(third);
    EXPECT_EQ(FrameColour(*ModulePictureOf(second)), kGreen);
    EXPECT_EQ(FrameColour(*ModulePictureOf(third)), kRed);
    EXPECT_EQ(Panel(1).Picture().Node(), third.GetChannel(1));
    // The channels of this module were never configured, so panel 1 goes from the caption of a CP
    // input to that of an untouched channel.
    EXPECT_EQ(Panel(1).Picture().Caption(), TexteMulti(130));

    // A bus selected: no module framed, no panel.
    Select(Bus(1));
    EXPECT_EQ(FrameColour(*ModulePictureOf(third)), kGreen);
    for (int n = 1; n <= 5; ++n)
        EXPECT_FALSE(Panel(n).isVisible()) << n;
}

} // namespace

namespace {

TEST_F(BusPageTest, SeveralModulesSelectedShowNoChannelPanel)
{
    TRTX4 &first = *Bus(1).GetModule(1);
    TRTX4 &second = AddModule(1);
    TVoieTrans &cp = Channel(first, 1, VoieDirection::Entree, VoieKind::CP);
    // A CP input accepts this kind of function, as the drop test further down shows, so the
    // absence of a link below is due to the hidden panel and not to the linking rules.
    TFonction &command = Function(Rack(2), 1, 0);
    Select(first);
    ASSERT_TRUE(Panel(1).isVisible());
    SelectAlso(second);
    EXPECT_EQ(FrameColour(*ModulePictureOf(first)), kRed);
    EXPECT_EQ(FrameColour(*ModulePictureOf(second)), kRed);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(Panel(n).isVisible()) << n;
        // Being hidden is not enough: a panel that kept its channel could still link a drop to it,
        // so the channel has to be null as well.
        EXPECT_EQ(Panel(n).Channel(), nullptr) << n;
    }
    SavePicture(Window(), QStringLiteral("bus-page-two-modules-selected"));

    // Nothing dropped where the first module's panel was is linked to its channel.
    const int before = AllRows();
    // The point is the middle of the 80 by 50 picture, which would be a valid target if the panel
    // were still in use.
    DragFromTree(command, Panel(1).Picture(), QPoint(40, 25));
    // The total catches a row made for another pair of nodes too; the check after it looks at the
    // channel's own links.
    EXPECT_EQ(AllRows(), before);
    EXPECT_TRUE(cp.GetLinks().empty());

    // One module selected again shows its panels.
    Select(second);
    EXPECT_TRUE(Panel(1).isVisible());
    EXPECT_EQ(Panel(1).Picture().Node(), second.GetChannel(1));

    // A channel of another module added to the selection hides them too.
    SelectAlso(*first.GetChannel(3));
    for (int n = 1; n <= 5; ++n)
        EXPECT_FALSE(Panel(n).isVisible()) << n;
}

TEST_F(BusPageTest, SelectingAChannelShowsItsModuleAndTheBusPageComesBackInFront)
{
    TRTX4 &second = AddModule(1);
    Select(Bus(1));
    // Another page in front while bus 1 stays the shown bus.
    Select(Zone(1));
    // The shown bus is remembered while its page is hidden. Selecting something on bus 1 later
    // therefore changes no bus, and the page must still come to the front.
    EXPECT_EQ(State().ShownBus, &Bus(1));
    EXPECT_FALSE(Window().PageBox(EditorHost::Page::Bus)->isVisible());

    Select(*second.GetChannel(3));
    EXPECT_TRUE(Window().PageBox(EditorHost::Page::Bus)->isVisible());
    EXPECT_FALSE(Window().PageBox(EditorHost::Page::Zone)->isVisible());
    // The current node is the module, although a channel was selected: the page works on whole
    // modules and shows a channel through its parent.
    EXPECT_EQ(State().CurrentNode, &second);
    EXPECT_EQ(FrameColour(*ModulePictureOf(second)), kRed);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Panel(n).Picture().Node(), second.GetChannel(n)) << n;
}

TEST_F(BusPageTest, OneBusAtATimeHasPictures)
{
    AddModule(1);
    // Bus 2 starts empty, so these are its modules 1 and 2 and have to be the only two pictures
    // once it is shown.
    TRTX4 &first = AddModule(2);
    TRTX4 &second = AddModule(2);
    Select(Bus(1));
    EXPECT_EQ(ModulePictures().size(), 2);
    Select(Bus(2));
    EXPECT_EQ(State().ShownBus, &Bus(2));
    EXPECT_TRUE(Bus(2).IsShown());
    EXPECT_FALSE(Bus(1).IsShown());
    EXPECT_EQ(GroupBus().title(), TexteMulti(51) + QStringLiteral("2"));
    const QList<ModulePicture *> pictures = ModulePictures();
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0]->Node(), &first);
    EXPECT_EQ(pictures[1]->Node(), &second);

    // A module added to the shown bus has its picture at once; one added to another bus waits.
    TRTX4 &third = AddModule(2);
    ASSERT_TRUE(ModulePictureOf(third));
    // Third place in the first row: 10 + 2 * 53 = 116.
    EXPECT_EQ(ModulePictureOf(third)->geometry().topLeft(), QPoint(116, 24));
    AddModule(3);
    // Still the three pictures of bus 2: the module just added to bus 3 gets none while that bus
    // is not shown.
    EXPECT_EQ(ModulePictures().size(), 3);
    EXPECT_FALSE(Bus(3).IsShown());
}

TEST_F(BusPageTest, ModuleDraggedToAnotherBusShowsThatBusWithTheModuleAtItsNewPlace)
{
    AddModule(1);
    TRTX4 &third = AddModule(1);
    AddModule(2);
    Select(Bus(1));
    ModulePicture &picture = *ModulePictureOf(third);
    // The drag starts on the picture and ends on the tree, so it crosses two widgets; the target
    // point is given in the coordinates of the tree's viewport.
    DragFromTo(picture, QPoint(20, 10), *Window().Tree()->viewport(), TreeCentre(Bus(2)));
    EXPECT_FALSE(Window().Drag().Active());
    EXPECT_EQ(third.GetParent(), &Bus(2));
    // Bus 2 had one module, and the one that arrives is placed after it: number 2, drawn at 10 +
    // 53 = 63.
    EXPECT_EQ(third.GetNumber(), 2);
    EXPECT_EQ(State().ShownBus, &Bus(2));
    EXPECT_FALSE(Bus(1).IsShown());
    // Looked up again instead of reusing the earlier reference, since the pictures of bus 1 may be
    // gone once bus 2 is shown.
    ASSERT_TRUE(ModulePictureOf(third));
    EXPECT_EQ(ModulePictureOf(third)->geometry().topLeft(), QPoint(63, 24));
    EXPECT_EQ(ModulePictureOf(third)->Number(), 2);
    EXPECT_EQ(ModulePictures().size(), 2);
    // An empty string means that no difference was found between the tree and the database after
    // the move.
    EXPECT_EQ(TreeDatabaseDifference(), QString());
    SavePicture(Window(), QStringLiteral("bus-page-module-moved"));
}

TEST_F(BusPageTest, ModuleDroppedOnAnotherModuleTakesItsPlace)
{
    TRTX4 &first = *Bus(1).GetModule(1);
    TRTX4 &second = AddModule(1);
    TRTX4 &third = AddModule(1);
    Select(Bus(1));
    DragFromTo(*ModulePictureOf(first), QPoint(20, 10), *ModulePictureOf(third), QPoint(20, 10));
    // The dragged module takes number 3 from its target and the modules in between close the gap:
    // first, second, third becomes second, third, first.
    EXPECT_EQ(first.GetNumber(), 3);
    EXPECT_EQ(second.GetNumber(), 1);
    EXPECT_EQ(third.GetNumber(), 2);
    for (TRTX4 *module : {&first, &second, &third}) {
        ASSERT_TRUE(ModulePictureOf(*module));
        EXPECT_EQ(ModulePictureOf(*module)->Number(), module->GetNumber());
        // The place follows from the new number alone, so a picture that kept its old position
        // after the renumbering fails here.
        EXPECT_EQ(ModulePictureOf(*module)->geometry().topLeft(), QPoint(10 + 53 * (module->GetNumber() - 1), 24));
    }
    // A module dropped on itself is refused.
    DragFromTo(*ModulePictureOf(second), QPoint(20, 10), *ModulePictureOf(second), QPoint(30, 12));
    EXPECT_EQ(second.GetNumber(), 1);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(BusPageTest, ModuleRenumberedWhileNoBusIsShownShowsOnlyItsBus)
{
    AddModule(1);
    TRTX4 &third = AddModule(1);
    AddModule(2);
    // Loading again leaves no bus shown, which is the starting state this test needs; the
    // assertion below makes sure of it.
    State().LoadConfiguration();
    ASSERT_FALSE(State().ShownBus);
    // Fetched by number after the reload, because references taken before it may no longer point
    // to live nodes.
    TRTX4 &moved = *Bus(1).GetModule(3);
    ASSERT_TRUE(TAdresse::MoveTo(moved, 1, Bus(1)));
    // With no shown bus to keep, the move has to pick one, and it must be the bus of the moved
    // module. Bus 2 holds a module too and stays hidden.
    EXPECT_EQ(State().ShownBus, &Bus(1));
    EXPECT_TRUE(Window().PageBox(EditorHost::Page::Bus)->isVisible());
    for (int b = 2; b <= 4; ++b)
        EXPECT_FALSE(Bus(b).IsShown()) << b;
    ASSERT_EQ(ModulePictures().size(), 3);
    EXPECT_EQ(ModulePictures().first()->Node(), &moved);
    (void)third;
}

TEST_F(BusPageTest, RightButtonOnAModuleSelectsItAndOpensItsMenuDoubleClickOpensNothing)
{
    TRTX4 &second = AddModule(1);
    Select(Bus(1));
    QStringList entries;
    // Queued before the click, as the popup asks for its answer while it opens. The script only
    // records the entries and returns null, which chooses nothing.
    Ask.Menus.push_back([&entries](QMenu &menu) -> QAction * {
        for (const QAction *action : menu.actions())
            entries.append(action->text());
        return nullptr;
    });
    QTest::mouseClick(ModulePictureOf(second), Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_EQ(State().CurrentNode, &second);
    EXPECT_EQ(Ask.Texts(QStringLiteral("menu")), QStringList({QStringLiteral("PopupMenu1")}));
    EXPECT_EQ(entries, QStringList({TexteMulti(11)}));

    // Empties the log so that the check at the end covers just the left click and the double
    // click.
    Ask.Clear();
    TRTX4 &first = *Bus(1).GetModule(1);
    QTest::mouseClick(ModulePictureOf(first), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(State().CurrentNode, &first);
    QTest::mouseDClick(ModulePictureOf(first), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(Ask.Log.isEmpty());
    EXPECT_FALSE(Window().Drag().Active());
}

TEST_F(BusPageTest, ChannelPictureDoubleClickOpensTheEditorAndShowsWhatItLeft)
{
    TRTX4 &module = *Bus(1).GetModule(1);
    TVoieTrans &channel = *module.GetChannel(2);
    int opened = 0;
    // An editor that makes the channel a DAS output and gives it a label, as a validation does.
    Window().SetEditorOpener(NodeType::Voie, [&opened](TAdresse &node, EditorHost &) {
        ++opened;
        // The value 1 stands both in ModeId and in the assignment text, so the two have to be
        // changed together.
        ChannelChange change;
        change.Label = QStringLiteral("Clapet hall");
        change.ModeType = "sortie";
        change.ModeId = 1;
        change.Mode = 0;
        change.Assignments = "IdMode = 1, ModeSortie = 'rupture'";
        // The cast is valid because this opener is registered for channel nodes only. Applying the
        // change through ElementEdit is what lets the page hear of it.
        ElementEdit(node.Form()).Apply(static_cast<TVoieTrans &>(node), change, true);
    });
    Select(module);
    ChannelPicture &picture = Panel(2).Picture();
    EXPECT_EQ(picture.Caption(), TexteMulti(130));
    // Kept to prove that the tip really changed and did not carry the label from the start.
    const QString before = picture.toolTip();
    DoubleClick(&picture, QPoint(40, 25));
    EXPECT_EQ(opened, 1);
    // No new selection is made after the edit, so the panel must have refreshed itself to show the
    // output text followed by its mode.
    EXPECT_EQ(picture.Caption(), TexteMulti(131) + QLatin1Char(' ') + TexteMulti(122));
    // The picture's tip follows the label.
    EXPECT_NE(before, QStringLiteral("Clapet hall"));
    EXPECT_EQ(picture.toolTip(), QStringLiteral("Clapet hall"));
    EXPECT_EQ(channel.TreeText(), ItemOf(channel)->text(0));
    SavePicture(Panel(2), QStringLiteral("channel-panel-after-edit"));
}

TEST_F(BusPageTest, FunctionDroppedOnAChannelPictureIsLinkedThroughTheRules)
{
    TRTX4 &module = *Bus(1).GetModule(1);
    TVoieTrans &cp = Channel(module, 1, VoieDirection::Entree, VoieKind::CP);
    TFonction &command = Function(Rack(2), 1, 0);
    // The third argument sets the category: 2 gives the category B function that is refused below,
    // 0 the one that is accepted.
    TFonction &category = Function(Rack(2), 2, 2);
    Select(module);
    ChannelPicture &picture = Panel(1).Picture();
    const int before = AllRows();

    // A category B function is refused by a CP input: nothing changes.
    DragFromTree(category, picture, QPoint(40, 25));
    EXPECT_EQ(AllRows(), before);
    EXPECT_TRUE(Captions("ListVoie1").isEmpty());

    DragFromTree(command, picture, QPoint(40, 25));
    // Rows takes the master first, and an input channel is the master of the functions linked to
    // it.
    EXPECT_EQ(Rows(cp, command), 1);
    EXPECT_EQ(AllRows(), before + 1);
    EXPECT_TRUE(LinkBook::IsMaster(cp, command));
    EXPECT_EQ(Captions("ListVoie1"), QStringList({command.GetTypeLabel() + QStringLiteral("1")}));
    // The drag from the tree ends on the page it started from.
    EXPECT_EQ(State().CurrentNode, &module);
    // An override cursor applies to the whole application until it is restored, so a drag that
    // left one behind would affect every window.
    EXPECT_FALSE(QApplication::overrideCursor());
    SavePicture(Window(), QStringLiteral("bus-page-channel-linked"));
}

} // namespace

namespace {

TEST_F(BusPageTest, AClickOnAModulePictureLeavesTheKeyboardWithTheTreeOnTheModulePicked)
{
    TRTX4 &second = AddModule(1);
    Select(Bus(1));
    // A fatal assertion inside a helper only leaves the helper; the wrapper makes the test stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(KeyboardOnTree());
    QTest::mouseClick(ModulePictureOf(second), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(State().CurrentNode, &second);
    EXPECT_EQ(QApplication::focusWidget(), Window().Tree()) << "the keyboard went elsewhere than the tree";
    SavePicture(Window(), QStringLiteral("bus-page-module-clicked"));

    // The arrows move the tree's selection from the module picked.
    QTreeWidgetItem *above = Window().Tree()->itemAbove(ItemOf(second));
    ASSERT_TRUE(above);
    ASSERT_NO_FATAL_FAILURE(Type(Qt::Key_Up));
    EXPECT_EQ(Window().Tree()->selectedItems(), QList<QTreeWidgetItem *>({above}));
    // The tree's own selection and the node list in State() are kept separately, so both are
    // checked after the key press.
    EXPECT_EQ(State().SelectedTreeNodes, QList<NodeView *>({TreeItemView::Of(above)}));

    // Delete asks about the module picked by its picture.
    QTest::mouseClick(ModulePictureOf(second), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(State().CurrentNode, &second);
    // The refusal is queued before the key is pressed, since the question is asked while the key
    // is being handled.
    Ask.YesNo.push_back(false);
    ASSERT_NO_FATAL_FAILURE(Type(Qt::Key_Delete));
    EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), QStringList({TexteMulti(253)}));
    EXPECT_TRUE(Bus(1).GetModule(2));
}

TEST_F(BusPageTest, AModuleWhoseDeletionWasRefusedLeavesThePageAndIsPickedAgainAtOnce)
{
    TRTX4 &first = *Bus(1).GetModule(1);
    TRTX4 &second = AddModule(1);
    TFonction &command = Function(Rack(2), 1, 0);
    // True only if all five panels are visible and each shows the channel with its own number; the
    // first mismatch ends the search.
    auto showsChannelsOf = [this](const TRTX4 &module) {
        for (int n = 1; n <= 5; ++n) {
            if (!Panel(n).isVisible() || !Panel(n).Shows(*module.GetChannel(n)))
                return false;
        }
        return true;
    };
    // Deletes the selection and answers no. Events are processed so that updates posted by the
    // refusal are done before the checks, and the log is cleared so that each call sees exactly
    // one question.
    auto refuseDeletion = [this] {
        Ask.YesNo.push_back(false);
        Window().DeleteSelection();
        QApplication::processEvents();
        EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), QStringList({TexteMulti(253)}));
        Ask.Clear();
    };
    Select(second);
    ASSERT_TRUE(showsChannelsOf(second));
    refuseDeletion();

    // The tree, the add button and the page all go to the bus: the module is neither framed nor
    // shown in the channel panels, which take no drop.
    EXPECT_EQ(State().CurrentNode, &Bus(1));
    // The flag and the painted frame are checked separately, as either could be left behind
    // without the other.
    EXPECT_FALSE(ModulePictureOf(second)->Selected());
    EXPECT_EQ(FrameColour(*ModulePictureOf(second)), kGreen);
    for (int n = 1; n <= 5; ++n)
        EXPECT_FALSE(Panel(n).isVisible()) << n;
    SavePicture(Window(), QStringLiteral("bus-page-deletion-refused"));
    const int before = AllRows();
    DragFromTree(command, Panel(1).Picture(), QPoint(40, 25));
    EXPECT_EQ(AllRows(), before);

    // A click on its picture picks it again at once.
    QTest::mouseClick(ModulePictureOf(second), Qt::LeftButton, {}, QPoint(20, 10));
    // Fails if the page still took the module for the selected one and ignored the click as no
    // change.
    EXPECT_EQ(State().CurrentNode, &second);
    EXPECT_EQ(FrameColour(*ModulePictureOf(second)), kRed);
    EXPECT_TRUE(showsChannelsOf(second));

    // Refused again, another module shown, then the module picked in the tree: its channels.
    refuseDeletion();
    // Showing another module in between fills the panels with other channels, so they have to be
    // loaded again when the second module is picked.
    Select(first);
    EXPECT_TRUE(showsChannelsOf(first));
    Select(second);
    EXPECT_TRUE(showsChannelsOf(second));
    EXPECT_EQ(FrameColour(*ModulePictureOf(first)), kGreen);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(BusPageTest, DeletedNodesTakeTheirRowsPicturesAndPanelsWithThem)
{
    TRTX4 &first = *Bus(1).GetModule(1);
    TRTX4 &second = AddModule(1);
    TRTX4 &third = AddModule(1);
    TVoieTrans &cp = Channel(second, 1, VoieDirection::Entree, VoieKind::CP);
    TFonction &f = Function(Rack(2), 1, 0);
    TFonction &g = Function(Rack(2), 2, 0);
    ASSERT_TRUE(TAdresse::Link(cp, &f, kInputSide));
    ASSERT_TRUE(TAdresse::Link(cp, &g, kInputSide));
    Select(second);
    ASSERT_EQ(Panel(1).List().topLevelItemCount(), 2);

    // A linked function deleted elsewhere leaves the channel's list.
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(Rack(2), 1));
    // From here on the test uses g alone, since f has been deleted.
    ASSERT_EQ(Panel(1).List().topLevelItemCount(), 1);
    EXPECT_EQ(ListView("ListVoie1").Owner(), &cp);
    EXPECT_EQ(LinkListView::PartnerOf(Panel(1).List().topLevelItem(0)), &g);

    // The module shown deleted: its panels go, the modules after it move up.
    Ask.YesNo.push_back(true);
    Select(second);
    Window().DeleteSelection();
    QApplication::processEvents();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(Panel(n).isVisible()) << n;
        // The picture must let go of its channel, which is deleted with the module; a pointer kept
        // here would dangle.
        EXPECT_FALSE(Panel(n).Picture().Node()) << n;
    }
    const QList<ModulePicture *> pictures = ModulePictures();
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0]->Node(), &first);
    EXPECT_EQ(pictures[1]->Node(), &third);
    // The third module was number 3 and closes the gap as number 2, so its picture moves from 116
    // to 63.
    EXPECT_EQ(pictures[1]->Number(), 2);
    EXPECT_EQ(pictures[1]->geometry().topLeft(), QPoint(63, 24));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

} // namespace
