/*
 * Checks the rack page through the real window: where pictures sit, what selection, drags, double
 * clicks, menus and keys do, and what is printed. A test builds racks with the fixture's helpers,
 * selects a node so that its rack comes onto the page, sends mouse or key events, then reads the
 * widgets, the model and the link table. One rack is on the page at a time and PictureOf gives
 * null for a function of another, so selection comes before lookup. Points are pixels of the group
 * or of one picture, on a grid of cells 190 by 38.
 */
#include "Classcmsi.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "DragController.h"
#include "Cp1252.h"
#include "ElementEdit.h"
#include "PictureCheck.h"
#include "RackItemPicture.h"
#include "RackPageFixture.h"
#include "RackPageView.h"
#include "RackPrint.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "TreeItemView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// One application for the whole program, which holds the other pages' tests too.
[[maybe_unused]] ::testing::Environment *const kApplication =
    ::testing::AddGlobalTestEnvironment(new EditorApplicationEnvironment);

// Pixels are compared for exact equality with these, so the test points must fall on plain colour
// and not on a smoothed edge.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// Finds the page's labels and lists by object name. A name that is not on the page gives null, and
// the tests use the result directly, so renaming a widget means changing its name here too.
class RackPageTest : public RackPageFixture {
protected:
    QLabel *PageLabel(const char *name) const
    {
        return RackPage()->findChild<QLabel *>(QString::fromLatin1(name));
    }
    QTreeWidget *List(const char *name) const
    {
        return RackPage()->findChild<QTreeWidget *>(QString::fromLatin1(name));
    }
};

// Outside rack 1, position p is in column (p - 1) / 8 and row (p - 1) % 8, at x = 190 * column and
// y = 6 + 38 * row. Position 32 is column 3, row 7, so (570, 272); position 11 is column 1, row 2,
// so (190, 82). Rack 1 has one column at x 395 starting at y 158, so its position 3 is at 158 + 2
// * 38 = 234. A UGA is four rows high, 152 pixels.
TEST_F(RackPageTest, PicturesSitAtTheirPositionsWithTheirCaptions)
{
    TRack &rack1 = Rack(1);
    TRack &rack2 = Rack(2);
    TFonction &f13 = Function(rack1, 3);
    TFonction &f21 = Function(rack2, 1);
    TFonction &f211 = Function(rack2, 11, 2);
    TUGA &u213 = Uga(rack2, 13);
    TFonction &f232 = Function(rack2, 32, 8);
    struct Case {
        TAdresse *Node;
        TRack *Rack;
        QRect Place; // in the group
        QString Caption;
    };
    // Positions are numbered apart for functions and UGA, in slot order.
    const Case cases[] = {
        {&f13, &rack1, QRect(395, 234, 190, 38), QStringLiteral("Fonction1-1 ")},
        {&f21, &rack2, QRect(0, 6, 190, 38), QStringLiteral("Fonction2-1 ")},
        {&f211, &rack2, QRect(190, 82, 190, 38), QStringLiteral("Fonction2-2 ")},
        {&u213, &rack2, QRect(190, 158, 190, 152), QStringLiteral("UGA 2-1 ")},
        {&f232, &rack2, QRect(570, 272, 190, 38), QStringLiteral("Fonction2-3 ")},
    };
    for (const Case &c : cases) {
        // Selecting the node brings its rack onto the page; without it PictureOf would give null
        // for a node of the rack not shown.
        Select(*c.Node);
        ASSERT_EQ(State().ShownRack, c.Rack);
        RackItemPicture *picture = PictureOf(*c.Node);
        ASSERT_TRUE(picture) << c.Caption.toStdString();
        EXPECT_EQ(picture->parentWidget(), Group());
        EXPECT_EQ(picture->geometry(), c.Place) << c.Caption.toStdString();
        EXPECT_EQ(picture->Caption(), c.Caption);
        EXPECT_TRUE(picture->isVisible());
    }
    Select(rack2);
    // Three functions and one UGA: the function of rack 1 is not counted, since its rack has left
    // the page.
    EXPECT_EQ(VisiblePictures(), 4);
    // The group holds the whole grid: 4 columns of 190 make 760, and 8 rows of 38 under the 6
    // pixels at the top make 310.
    EXPECT_EQ(Group()->geometry(), QRect(50, 44, 760, 310));
    EXPECT_EQ(PageLabel("LabelNumRack")->text(), QStringLiteral("Rack n° 2"));
    EXPECT_EQ(PageLabel("LabelNumRack")->pos(), QPoint(400, 8));
    struct Frame {
        const char *Name;
        QRect Place;
    };
    for (const Frame &f : {Frame{"ImageRackTop", {52, 6, 757, 42}}, Frame{"ImageRackLeft", {8, 6, 44, 448}},
                           Frame{"ImageRackRight", {808, 6, 44, 448}}, Frame{"ImageRackBottom", {51, 350, 758, 104}}}) {
        QWidget *frame = RackPage()->findChild<QWidget *>(QString::fromLatin1(f.Name));
        ASSERT_TRUE(frame) << f.Name;
        EXPECT_EQ(frame->geometry(), f.Place) << f.Name;
    }
    // The print button at its place, its whole caption showing.
    const QPushButton *print = RackPage()->findChild<QPushButton *>(QStringLiteral("BtnRackImprim"));
    EXPECT_EQ(print->geometry().topLeft(), QPoint(672, 430));
    EXPECT_EQ(print->height(), 25);
    // The width is only a lower bound, because the room the caption needs depends on the font of
    // the machine.
    EXPECT_GE(print->width(), std::max(92, print->sizeHint().width()));
    // Only rack 1 has its backgrounds, beside its four positions.
    EXPECT_FALSE(Group()->findChild<QWidget *>(QStringLiteral("Fond1")));
    SavePicture(*RackPage(), QStringLiteral("rack_page_rack2"));
    Select(rack1);
    QWidget *fond1 = Group()->findChild<QWidget *>(QStringLiteral("Fond1"));
    QWidget *fond2 = Group()->findChild<QWidget *>(QStringLiteral("Fond2"));
    ASSERT_TRUE(fond1 && fond2);
    // The first background fills everything left of the column at x 395, over all eight rows (304
    // pixels). The second fills the upper four rows of that column (152 pixels) and ends at y 158,
    // where position 1 begins.
    EXPECT_EQ(fond1->geometry(), QRect(0, 6, 395, 304));
    EXPECT_EQ(fond2->geometry(), QRect(395, 6, 190, 152));
    SavePicture(*RackPage(), QStringLiteral("rack_page_rack1"));
}

// Follows State().ShownRack and IsShown while the selection goes from rack to rack. Both have to
// change together, for the old rack as well as the new one.
TEST_F(RackPageTest, OneRackAtATimeIsShownAndThePageKeepsWhatTheModelReads)
{
    TRack &rack2 = Rack(2);
    TRack &rack3 = Rack(3);
    Function(rack2, 1);
    Function(rack2, 2);
    TFonction &f3 = Function(rack3, 1);
    Select(rack2);
    EXPECT_EQ(State().ShownRack, &rack2);
    EXPECT_TRUE(rack2.IsShown());
    EXPECT_TRUE(RackPage()->isVisible());
    EXPECT_EQ(VisiblePictures(), 2);
    EXPECT_EQ(Window().AddButtonOf(EditorHost::AddSlot::First)->text(), TexteMulti(54));
    EXPECT_TRUE(Window().AddButtonOf(EditorHost::AddSlot::Second)->isVisible());
    EXPECT_EQ(Window().AddButtonOf(EditorHost::AddSlot::Second)->text(), TexteMulti(55));

    Select(rack3);
    EXPECT_EQ(State().ShownRack, &rack3);
    EXPECT_FALSE(rack2.IsShown());
    EXPECT_TRUE(rack3.IsShown());
    QApplication::processEvents();
    EXPECT_EQ(VisiblePictures(), 1);
    EXPECT_TRUE(PictureOf(f3));

    // The CMSI shows its rack 1, alone.
    Select(Cmsi());
    EXPECT_EQ(State().ShownRack, Cmsi().GetRack(1));
    EXPECT_FALSE(rack3.IsShown());
    // A node whose rack is off the page has no picture at all, not a hidden one, so a picture
    // pointer must not be kept over a change of rack.
    EXPECT_FALSE(PictureOf(f3));
    EXPECT_EQ(PageLabel("LabelNumRack")->text(), QStringLiteral("Rack n° 1"));

    // A function refreshed while no rack is on the page brings its own rack.
    Cmsi().GetRack(1)->GetTreeNode()->HidePage();
    EXPECT_FALSE(State().ShownRack);
    TAdresse::RefreshLabel(f3);
    EXPECT_EQ(State().ShownRack, &rack3);
    EXPECT_TRUE(PictureOf(f3) && PictureOf(f3)->isVisible());
}

// Clicks each picture, reads pixels from a grab of it, then selects the rack and reads the same
// pixels again. The click has to make the node current as well as paint it red.
TEST_F(RackPageTest, SelectionFramesAreRedOnTheScreenAndTheirOwnColourAfter)
{
    TRack &rack2 = Rack(2);
    TFonction &f = Function(rack2, 1);
    TUGA &u = Uga(rack2, 5);
    Select(rack2);
    struct Case {
        TAdresse *Node;
        QPoint Frame; // on the frame line
        QPoint Box;   // in the first indicator box
    };
    // Points are in the picture's own coordinates. (188, 20) is near the right edge of a function,
    // 190 wide; (2, 100) is near the left edge of a UGA, at a height a function does not reach.
    const Case cases[] = {{&f, {188, 20}, {150, 6}}, {&u, {2, 100}, {150, 120}}};
    for (const Case &c : cases) {
        RackItemPicture *picture = PictureOf(*c.Node);
        ASSERT_TRUE(picture);
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(30, 20));
        QApplication::processEvents();
        EXPECT_EQ(State().CurrentNode, c.Node);
        QImage shot = picture->grab().toImage();
        EXPECT_EQ(shot.pixelColor(c.Frame), kRed);
        EXPECT_EQ(shot.pixelColor(c.Box), kRed);
        SavePicture(*RackPage(), QStringLiteral("rack_page_selected_%1").arg(c.Node == &f ? "function" : "uga"));
        // Its label and lists are below the rack.
        EXPECT_EQ(PageLabel("LabelFonction")->text(), c.Node->TreeText());
        EXPECT_EQ(PageLabel("LabelFonction")->pos(), QPoint(8, 456));
        EXPECT_TRUE(List("ListViewEntree")->isVisible());
        EXPECT_TRUE(List("ListViewSortie")->isVisible());

        // The same picture pointer is used after this line. That holds only because rack 2 stays
        // on the page; selecting another rack here would take the picture away.
        Select(rack2);
        shot = picture->grab().toImage();
        EXPECT_EQ(shot.pixelColor(c.Frame), kBlack);
        EXPECT_EQ(shot.pixelColor(c.Box), kWhite);
        EXPECT_TRUE(PageLabel("LabelFonction")->text().isEmpty());
        EXPECT_FALSE(List("ListViewEntree")->isVisible());
    }
}

// The label and lists below the rack describe one node, so with two selected the label is empty,
// while both pictures show as selected.
TEST_F(RackPageTest, SeveralSelectedNodesAreAllRedAndHideTheLists)
{
    TRack &rack2 = Rack(2);
    TFonction &a = Function(rack2, 1);
    TFonction &b = Function(rack2, 2);
    Select(a);
    // Adds b to the selection without clearing a, which Select would do. UpdateSelection then
    // passes the wider selection on to the page.
    ItemOf(b)->setSelected(true);
    Window().UpdateSelection(b.GetTreeNode());
    EXPECT_TRUE(PictureOf(a)->IsSelected());
    EXPECT_TRUE(PictureOf(b)->IsSelected());
    EXPECT_TRUE(PageLabel("LabelFonction")->text().isEmpty());
    // Back to one: the first is black again.
    ItemOf(b)->setSelected(false);
    Window().UpdateSelection(nullptr);
    // With b taken out, a is the one item still selected, and its picture must stay marked even
    // though UpdateSelection was given no node.
    EXPECT_TRUE(PictureOf(a)->IsSelected());
    EXPECT_FALSE(PictureOf(b)->IsSelected());
    SavePicture(*RackPage(), QStringLiteral("rack_page_two_selected"));
}

// Drags from the tree over the group and compares the position the view reports, without ever
// dropping. The points sit on the edges of the grid, so a change of one pixel in the limits shows
// here.
TEST_F(RackPageTest, DropPositionsOnTheGroupFollowTheRackAndItsUsedCards)
{
    TRack &rack1 = Rack(1);
    TRack &rack2 = Rack(2);
    TRack &rack3 = Rack(3);
    TFonction &moved = Function(rack2, 1);
    TUGA &movedUga = Uga(rack2, 5);
    Function(rack1, 3);
    Function(rack3, 1);
    Function(rack3, 10); // slot count 10: cards 0 and 1 used, card 2 open
    // Made last, with its own functions already in it: position 1 is taken from it below without
    // adding anything.
    TRack &rack0 = Rack(0);
    TAdresse &masked = *rack0.GetChild(1);
    struct Case {
        TRack *Shown;
        TAdresse *Dragged;
        QPoint Point; // in the group
        int Position; // 0: refused
    };
    // Rack 1: y 200 lies in 196 to 233, so position 2; x 584 is the column's last pixel, while x
    // 394 and y 157 are just outside. A UGA needs all four positions there, so it gets 1. Rack 3:
    // (400, 50) is column 2, row 1, so 2 * 8 + 1 + 1 = 18. Column 3 is refused, being past the
    // open card, and so is y 6 itself, though y 7 is taken. A UGA starts at the top or the middle
    // of a card: (200, 200) is in the lower half, so 8 + 5 = 13.
    const Case cases[] = {
        // Rack 1: its four positions in the lower half of the third column.
        {&rack1, &moved, {400, 200}, 2},
        {&rack1, &moved, {584, 300}, 4},
        {&rack1, &moved, {400, 157}, 0},
        {&rack1, &moved, {394, 200}, 0},
        {&rack1, &moved, {600, 200}, 0},
        {&rack1, &moved, {100, 200}, 0},
        {&rack1, &movedUga, {500, 300}, 1},
        // Another rack: four columns of eight rows from y 6, up to the card after the last used.
        {&rack3, &moved, {200, 7}, 9},
        {&rack3, &moved, {10, 50}, 2},
        {&rack3, &moved, {200, 6}, 0},
        {&rack3, &moved, {400, 50}, 18},
        {&rack3, &moved, {570, 50}, 0},
        {&rack3, &moved, {600, 50}, 0},
        {&rack3, &moved, {200, 300}, 16},
        {&rack3, &movedUga, {200, 200}, 13},
        {&rack3, &movedUga, {200, 100}, 9},
        {&rack3, &movedUga, {390, 300}, 21},
        // Nothing goes into or out of rack 0.
        {&rack3, &masked, {400, 50}, 0},
        {&rack0, &moved, {400, 300}, 0},
    };
    for (const Case &c : cases) {
        Select(*c.Shown);
        const bool accepted = DragFromTreeTo(*c.Dragged, Group(), c.Point);
        const std::string name = "rack " + std::to_string(c.Shown->GetNumber()) + " at " + std::to_string(c.Point.x()) +
                                 "," + std::to_string(c.Point.y());
        EXPECT_EQ(accepted, c.Position != 0) << name;
        // The position is read only for an accepted drag; for a refused one the flag alone is
        // checked.
        if (c.Position != 0) {
            EXPECT_EQ(View().DropPosition(), c.Position) << name;
        }
        // Cancelled before the button goes up, so the release drops nothing and the next case
        // finds the same racks. The release goes to the tree's viewport because the press was made
        // there.
        Window().Drag().Cancel();
        QTest::mouseRelease(Window().Tree()->viewport(), Qt::LeftButton);
    }
}

// The drop has to go by the rack on the page, not by the current node: here that node is the CMSI,
// which is no rack itself.
TEST_F(RackPageTest, ADropOnTheGroupMovesIntoTheRackShownAlsoWithTheCmsiCurrent)
{
    TRack &rack2 = Rack(2);
    TFonction &f = Function(rack2, 1);
    Function(rack2, 2);
    // The CMSI is current; its rack 1 is on the page.
    Select(Cmsi());
    ASSERT_TRUE(DragFromTreeTo(f, Group(), QPoint(400, 200)));
    ReleaseDrag(Group(), QPoint(400, 200));
    // The point (400, 200) is in the cell from y 196 to 233, the second of rack 1, so the function
    // gets number 2 and its picture lands at y 196.
    EXPECT_EQ(f.GetParent(), Cmsi().GetRack(1));
    EXPECT_EQ(f.GetNumber(), 2);
    EXPECT_TRUE(TreeDatabaseDifference().isEmpty()) << TreeDatabaseDifference().toStdString();
    ASSERT_TRUE(PictureOf(f));
    EXPECT_EQ(PictureOf(f)->geometry(), QRect(395, 196, 190, 38));
    SavePicture(*RackPage(), QStringLiteral("rack_page_rack1_after_drop"));
}

// The point (200, 100) is column 1, row 2: 8 + 2 + 1 = position 11. The card is open because card
// 0, before it, is in use.
TEST_F(RackPageTest, APictureDraggedToAFreePositionMovesThereOnThePage)
{
    TRack &rack2 = Rack(2);
    TFonction &a = Function(rack2, 1);
    TFonction &b = Function(rack2, 2);
    Select(rack2);
    ASSERT_NO_FATAL_FAILURE(DragPicture(a, Group(), QPoint(200, 100), true));
    QApplication::processEvents();
    EXPECT_FALSE(Window().Drag().Active());
    EXPECT_EQ(a.GetNumber(), 11);
    EXPECT_EQ(b.GetNumber(), 2);
    ASSERT_TRUE(PictureOf(a));
    EXPECT_EQ(PictureOf(a)->geometry(), QRect(190, 82, 190, 38));
    // Captions count the functions in slot order, so the move swaps them: b at position 2 is now
    // the first, a at position 11 the second.
    EXPECT_EQ(PictureOf(a)->Caption(), QStringLiteral("Fonction2-2 "));
    EXPECT_EQ(PictureOf(b)->Caption(), QStringLiteral("Fonction2-1 "));
    EXPECT_TRUE(TreeDatabaseDifference().isEmpty()) << TreeDatabaseDifference().toStdString();
    EXPECT_FALSE(State().MovedByDrag);
}

// The steps build on each other: the link table holds 1 row after the zone, 2 after the output,
// and still 2 after the refusal and the move. Changing one step changes the counts expected by
// those after it.
TEST_F(RackPageTest, DropsOnPicturesLinkOrMoveThroughTheRules)
{
    TRack &rack2 = Rack(2);
    TRack &rack3 = Rack(3);
    TFonction &target = Function(rack2, 1);
    TFonction &catB = Function(rack2, 2, FonctionKind::CatB);
    TFonction &other = Function(rack3, 1);
    TVoieTrans &output = Output();
    TZone &zone = Zone(1);
    // Puts rack 2 on the page, so that the pictures used as drop targets exist.
    Select(target);

    // A zone on a function: one row, the zone driving it, both ends knowing it, the list showing it.
    ASSERT_TRUE(DragFromTreeTo(zone, PictureOf(target), QPoint(50, 20)));
    ReleaseDrag(PictureOf(target), QPoint(50, 20));
    // Rows takes the driving end first: the zone drives the function here, while below the
    // function drives the output channel.
    EXPECT_EQ(Rows(zone, target), 1);
    EXPECT_EQ(AllRows(), 1);
    EXPECT_EQ(target.GetInputs(), std::vector<TAdresse *>{&zone});
    EXPECT_EQ(zone.GetLinks(), std::vector<TAdresse *>{&target});

    // An output channel on a function: the function drives it.
    Select(target);
    ASSERT_TRUE(DragFromTreeTo(output, PictureOf(target), QPoint(50, 20)));
    ReleaseDrag(PictureOf(target), QPoint(50, 20));
    EXPECT_EQ(Rows(target, output), 1);
    EXPECT_EQ(AllRows(), 2);
    EXPECT_EQ(target.GetOutputs(), std::vector<TAdresse *>{&output});
    EXPECT_EQ(output.GetLinks(), std::vector<TAdresse *>{&target});

    // The rules refuse a zone on a category B function: no drop, no row.
    Select(rack2);
    EXPECT_FALSE(DragFromTreeTo(zone, PictureOf(catB), QPoint(50, 20)));
    // The button is still down after the refusal. Letting it go over the same picture shows that a
    // refused drop changes nothing, and ends the gesture before the next drag.
    ReleaseDrag(PictureOf(catB), QPoint(50, 20));
    EXPECT_EQ(AllRows(), 2);
    EXPECT_TRUE(catB.GetInputs().empty());

    // A function of another rack dropped on a function takes its position.
    Select(rack2);
    ASSERT_TRUE(DragFromTreeTo(other, PictureOf(target), QPoint(50, 20)));
    ReleaseDrag(PictureOf(target), QPoint(50, 20));
    EXPECT_EQ(other.GetParent(), &rack2);
    EXPECT_EQ(other.GetNumber(), 1);
    // The function already at position 1 gives way and moves on to 2. Its two links go with it, so
    // the number of rows stays the same.
    EXPECT_EQ(target.GetNumber(), 2);
    EXPECT_EQ(AllRows(), 2);
    EXPECT_TRUE(TreeDatabaseDifference().isEmpty()) << TreeDatabaseDifference().toStdString();
    Ask.Clear();
}

// Rack 0 is closed to drags in both directions: its functions cannot be picked up and nothing can
// be dropped on them. Clicking one still selects it as usual.
TEST_F(RackPageTest, AFunctionOfRackZeroIsNeitherDraggedNorDroppedOnButSelects)
{
    TRack &rack0 = Rack(0);
    TRack &rack2 = Rack(2);
    TAdresse &masked = *rack0.GetChild(1);
    TFonction &f = Function(rack2, 1);
    Select(rack0);
    ASSERT_TRUE(PictureOf(masked));
    // Asked not to release, so that a drag which did start would still be active for the check on
    // the next line.
    ASSERT_NO_FATAL_FAILURE(DragPicture(masked, Group(), QPoint(400, 300), false));
    EXPECT_FALSE(Window().Drag().Active());
    QTest::mouseClick(PictureOf(masked), Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(State().CurrentNode, &masked);
    EXPECT_TRUE(PictureOf(masked)->IsSelected());
    // Nothing is dropped on it, not even the function it could otherwise take the place of.
    Select(rack0);
    EXPECT_FALSE(DragFromTreeTo(f, PictureOf(masked), QPoint(50, 20)));
    ReleaseDrag(PictureOf(masked), QPoint(50, 20));
    EXPECT_EQ(f.GetParent(), &rack2);
    SavePicture(*RackPage(), QStringLiteral("rack_page_rack0"));
}

// Stands in for the real editors with a function that applies a change at once, then checks that
// the picture's tooltip shows the new label.
TEST_F(RackPageTest, ADoubleClickOpensTheEditorAndTheTooltipFollowsTheLabel)
{
    TRack &rack2 = Rack(2);
    TFonction &f = Function(rack2, 1);
    TUGA &u = Uga(rack2, 5);
    int opened = 0;
    // What a function editor's validation does: a new label and, for the function, a new kind.
    auto editor = [&opened](TAdresse &node, EditorHost &) {
        // The count goes into the label, so the tooltip tells which of the two openings wrote it.
        ++opened;
        ElementEdit edit(node.Form());
        FonctionChange change;
        change.Label = QStringLiteral("Désenfumage %1").arg(opened);
        // nodeAs gives null when the node is not a function, so a UGA takes the other branch and
        // is changed through its own Apply.
        if (auto *function = nodeAs<TFonction>(&node)) {
            change.TypeId = 6;
            change.Assignments = "IDTypeFonction = 6";
            EXPECT_EQ(edit.Apply(*function, change, true), EditOutcome::Applied);
        } else {
            change.TypeId = 9;
            change.Assignments = "Temporisation = 3";
            EXPECT_EQ(edit.Apply(*nodeAs<TUGA>(&node), change), EditOutcome::Applied);
        }
    };
    // The opener is registered for each node type, so both types need it before the double clicks.
    Window().SetEditorOpener(NodeType::Fonction, editor);
    Window().SetEditorOpener(NodeType::UGA, editor);
    Select(rack2);
    EXPECT_EQ(PictureOf(f)->toolTip(), f.GetLibelle());
    DoubleClick(PictureOf(f), QPoint(30, 20));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(PictureOf(f)->toolTip(), QStringLiteral("Désenfumage 1"));
    // The kind changed by the editor has to reach the node in memory, not only its row in the
    // database.
    EXPECT_EQ(f.GetKind(), FonctionKind::CatB);
    // The double click's own press, held and moved, drags nothing.
    QTest::mouseClick(PictureOf(u), Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseDClick(PictureOf(u), Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(PictureOf(u)->toolTip(), QStringLiteral("Désenfumage 2"));
    QTest::mouseMove(PictureOf(u), QPoint(60, 20));
    EXPECT_FALSE(Window().Drag().Active());
    QTest::mouseRelease(PictureOf(u), Qt::LeftButton, {}, QPoint(60, 20));
    // The user's next press drags the picture as any other (Qt sends no press after a double click).
    QTest::mousePress(PictureOf(u), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(PictureOf(u), QPoint(60, 20));
    EXPECT_TRUE(Window().Drag().Active());
    EXPECT_EQ(Window().Drag().Source(), &u);
    // Cancelled before the release, so that the UGA stays at position 5.
    Window().Drag().Cancel();
    QTest::mouseRelease(PictureOf(u), Qt::LeftButton, {}, QPoint(60, 20));
    SavePicture(*RackPage(), QStringLiteral("rack_page_after_edit"));
}

// A right click selects what is under it before its menu opens: the function on a picture, the
// rack on an empty place of the group.
TEST_F(RackPageTest, TheRightButtonOpensTheNodeMenuOnAPictureAndTheRacksOnTheGroup)
{
    TRack &rack2 = Rack(2);
    TFonction &f = Function(rack2, 1);
    Select(rack2);
    QStringList entries;
    // Notes the menu's entries and returns no action, as if the user closed the menu, so neither
    // menu changes the model.
    auto record = [&entries](QMenu &menu) -> QAction * {
        entries.clear();
        for (QAction *action : menu.actions())
            entries.append(action->text());
        return nullptr;
    };
    Ask.Menus.push_back(record);
    QTest::mouseClick(PictureOf(f), Qt::RightButton, {}, QPoint(30, 20));
    EXPECT_EQ(State().CurrentNode, &f);
    EXPECT_TRUE(entries.contains(TexteMulti(11)));
    EXPECT_TRUE(entries.contains(TexteMulti(142)));

    Ask.Menus.push_back(record);
    // The point (600, 300) is in column 3, row 7, which is position 32. It is free, so the group
    // takes the click and not a picture.
    QTest::mouseClick(Group(), Qt::RightButton, {}, QPoint(600, 300));
    EXPECT_EQ(State().CurrentNode, &rack2);
    EXPECT_TRUE(entries.contains(TexteMulti(54)));
    // One text for each menu opened so far. The lone release further down must leave this count at
    // 2.
    EXPECT_EQ(Ask.Texts(QStringLiteral("menu")).size(), 2);
    // The press went with its release: a release alone opens nothing.
    QTest::mouseRelease(Group(), Qt::RightButton, {}, QPoint(600, 300));
    EXPECT_EQ(Ask.Texts(QStringLiteral("menu")).size(), 2);
}

// Keys only work on the picked node if the focus stays on the tree after a mouse click on a
// picture, so each click is followed by a look at the focus widget.
TEST_F(RackPageTest, AClickOnAPictureLeavesTheKeyboardWithTheTreeOnTheNodePicked)
{
    TRack &rack2 = Rack(2);
    TFonction &f = Function(rack2, 1);
    TUGA &uga = Uga(rack2, 5);
    // Starts on the function with the keyboard on the tree, so the click below has to move the
    // current node while leaving the focus alone.
    Select(f);
    ASSERT_NO_FATAL_FAILURE(KeyboardOnTree());
    QTest::mouseClick(PictureOf(uga), Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(State().CurrentNode, &uga);
    EXPECT_EQ(QApplication::focusWidget(), Window().Tree()) << "the keyboard went elsewhere than the tree";
    SavePicture(Window(), QStringLiteral("rack-page-uga-clicked"));

    // The arrows move the tree's selection from the node picked, and the page follows.
    ASSERT_EQ(Window().Tree()->itemAbove(ItemOf(uga)), ItemOf(f));
    ASSERT_NO_FATAL_FAILURE(Type(Qt::Key_Up));
    EXPECT_EQ(State().CurrentNode, &f);
    ASSERT_NO_FATAL_FAILURE(Type(Qt::Key_Down));
    EXPECT_EQ(State().CurrentNode, &uga);

    // A click on the picture of the node already picked keeps the keyboard on the tree too, and
    // Delete deletes that node.
    QTest::mouseClick(PictureOf(uga), Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(QApplication::focusWidget(), Window().Tree());
    ASSERT_NO_FATAL_FAILURE(Type(Qt::Key_Delete));
    // Only the UGA at position 5 goes; the function stays, and the current node becomes the parent
    // rack.
    EXPECT_FALSE(rack2.GetChild(5));
    EXPECT_TRUE(rack2.GetChild(1));
    EXPECT_EQ(State().CurrentNode, &rack2);
    EXPECT_EQ(QApplication::focusWidget(), Window().Tree());
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

// A UGA's lists reach below the page box; Tab through them scrolls the page down to show them.
// Without them the page is its own height again, back at its top: the rack's number over the frame
// is read whole, and no scroll bar stays.
TEST_F(RackPageTest, TheRacksNumberIsWholeAfterAUgaAndATabThroughItsLists)
{
    // The UGA is alone on rack 2, and rack 3 has a function, so the cases below can go to a rack,
    // to a function and to the CMSI.
    TRack &rack2 = Rack(2);
    TUGA &uga = Uga(rack2, 1);
    TRack &rack3 = Rack(3);
    TFonction &f = Function(rack3, 1);
    QScrollArea *box = Window().PageBox(EditorHost::Page::Rack);
    QLabel *number = PageLabel("LabelNumRack");
    // Brings the page into the scrolled state each case starts from. It also fails if the bar is
    // still at 0, because the checks after it would then pass without proving anything.
    const auto tabThroughTheLists = [&] {
        Select(uga);
        ASSERT_NO_FATAL_FAILURE(KeyboardOnTree());
        QWidget *print = RackPage()->findChild<QPushButton *>(QStringLiteral("BtnRackImprim"));
        // Tab is pressed until the print button has the focus, at most 30 times, so a broken tab
        // order fails the test instead of looping for ever.
        for (int tabs = 0; tabs < 30 && QApplication::focusWidget() != print; ++tabs)
            ASSERT_NO_FATAL_FAILURE(Type(Qt::Key_Tab));
        ASSERT_EQ(QApplication::focusWidget(), print) << "Tab did not reach the print button";
        ASSERT_GT(box->verticalScrollBar()->value(), 0) << "Tab through the lists scrolled nothing";
    };
    // Maps the label into the viewport's coordinates and asks that all of it lies inside; a label
    // cut by one pixel at the top gives false.
    const auto numberWhole = [&] {
        const QRect shown(number->mapTo(box->viewport(), QPoint(0, 0)), number->size());
        return box->viewport()->rect().contains(shown);
    };
    struct Case {
        const char *What;
        TAdresse *Next;
        bool Lists; // whose lists show, as high as the UGA's
    };
    const Case cases[] = {
        {"another rack", &rack3, false},
        {"a function of another rack", &f, true},
        {"the CMSI", &Cmsi(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Repeated for every case, since the case before left the page back at its top.
        ASSERT_NO_FATAL_FAILURE(tabThroughTheLists());
        Select(*c.Next);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->verticalScrollBar()->value(), 0);
        EXPECT_TRUE(numberWhole()) << number->text().toStdString();
        // A scroll bar only while the lists reach below the box.
        EXPECT_EQ(box->verticalScrollBar()->isVisible(), c.Lists);
        SavePicture(Window(), QStringLiteral("rack-number-after-uga-%1").arg(&c - cases));
    }
}

// Deletes a function that has a link, to see that the picture, the label, the link row and the
// zone's own entry all go with it.
TEST_F(RackPageTest, DeletingTheSelectedFunctionTakesItsPictureAndLabelAway)
{
    TRack &rack2 = Rack(2);
    TFonction &f = Function(rack2, 1);
    Function(rack2, 2);
    TZone &zone = Zone(1);
    ASSERT_TRUE(TAdresse::Link(f, &zone, kInputSide));
    Select(f);
    ASSERT_FALSE(PageLabel("LabelFonction")->text().isEmpty());
    Window().DeleteSelection();
    QApplication::processEvents();
    // The function at position 2 keeps its picture; only the deleted one's is gone.
    EXPECT_EQ(VisiblePictures(), 1);
    EXPECT_TRUE(PageLabel("LabelFonction")->text().isEmpty());
    EXPECT_EQ(State().CurrentNode, &rack2);
    EXPECT_EQ(AllRows(), 0);
    // The zone outlives the function, so an entry left here would point to a deleted node.
    EXPECT_TRUE(zone.GetLinks().empty());
}

} // namespace

namespace {

// Adds what the printing tests need: giving a node a label, and drawing a rack into an image in
// memory instead of on a printer.
class RackPrinting : public RackPageFixture {
protected:
    // Writes the label to the database in code page 1252, then sets the same text on the node by
    // hand and refreshes its tree item, so the two agree without a reload.
    void Name(TAdresse &node, const QString &label)
    {
        ASSERT_TRUE(State().Db().UpdateAddressLabel(node.GetId(), toCp1252(label)));
        node.SetNameSuffix(QStringLiteral(" : ") + label);
        node.RefreshTreeText();
    }
    QImage Printed(const TRack &rack) const
    {
        QImage image(RackPrint::kWidth, RackPrint::kHeight, QImage::Format_RGB32);
        // Filled with a colour first, because a new QImage has undefined content: two printouts
        // could otherwise differ at pixels the print does not paint.
        image.fill(Qt::magenta);
        EXPECT_TRUE(View().PrintRack(image, rack));
        return image;
    }
};

// Starts with a function selected, prints once cancelled and once for real, and checks that only
// the real print moves the selection up to the rack.
TEST_F(RackPrinting, ThePrintButtonPrintsTheRackShownAndThePageStaysWhereItWas)
{
    TRack &rack2 = Rack(2);
    TFonction &f = Function(rack2, 1);
    Uga(rack2, 5);
    Function(rack2, 9);
    Select(f);
    QScrollArea *page = Window().PageBox(EditorHost::Page::Rack);
    const QRect place = page->geometry();
    QWidget *parent = page->parentWidget();
    QPushButton *print = page->widget()->findChild<QPushButton *>(QStringLiteral("BtnRackImprim"));
    const QString pdf = Data.File(QStringLiteral("rack.pdf"));

    // Cancelled: nothing printed, nothing changed.
    Ask.Printers.push_back(false);
    // No file name is set yet at this point, and a cancelled dialog must leave the function
    // selected.
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(State().CurrentNode, &f);

    Ask.Printers.push_back(true);
    Ask.PrintFile = pdf;
    QTest::mouseClick(print, Qt::LeftButton);
    // The dialog was asked for twice, once for each click, the cancelled one included.
    EXPECT_EQ(Ask.Texts(QStringLiteral("print")).size(), 2);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    // The first bytes only show that the file is a PDF; the size shows that more than a header was
    // written.
    EXPECT_GT(file.size(), 1000);
    // The rack alone is selected, still on its page, which has not moved.
    EXPECT_EQ(State().CurrentNode, &rack2);
    EXPECT_EQ(State().ShownRack, &rack2);
    EXPECT_EQ(page->geometry(), place);
    EXPECT_EQ(page->parentWidget(), parent);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(print->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(VisiblePictures(), 3);
    EXPECT_FALSE(PictureOf(f)->IsSelected());
    SavePicture(Window(), QStringLiteral("rack_page_after_printing"));
}

// The print button acts on the rack of the tree's node, as the tree panel's buttons do on its
// node: a click on it leaves the keyboard with the tree, where it is when the print dialog has
// closed, cancelled or printed; the arrows go on from the rack.
TEST_F(RackPrinting, AfterThePrintDialogTheKeyboardIsOnTheTree)
{
    TRack &rack1 = *Cmsi().GetRack(1);
    Window().Tree()->expandAll();
    Select(rack1);
    QPushButton *print = RackPage()->findChild<QPushButton *>(QStringLiteral("BtnRackImprim"));
    Ask.PrintFile = Data.File(QStringLiteral("rack1.pdf"));
    // Cancelled goes first: the file is expected to be missing then, and the printed pass would
    // leave it in place.
    for (const bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "printed" : "cancelled");
        ASSERT_NO_FATAL_FAILURE(KeyboardOnTree());
        Ask.Printers.push_back(printed);
        QTest::mouseClick(print, Qt::LeftButton);
        QApplication::processEvents();
        // QApplication::focusWidget reports the focus of the active window, so the main window is
        // made active again before the focus is checked.
        QApplication::setActiveWindow(&Window());
        EXPECT_EQ(QFile::exists(Ask.PrintFile), printed);
        EXPECT_EQ(State().CurrentNode, &rack1);
        EXPECT_EQ(QApplication::focusWidget(), Window().Tree()) << "the keyboard went elsewhere than the tree";
    }
    SavePicture(Window(), QStringLiteral("keyboard-after-print"));
    ASSERT_NO_FATAL_FAILURE(UpSelectsTheItemAbove(rack1));
}

// Prints the same rack before and after naming its nodes and compares the two images pixel by
// pixel, so any trace of a label outside its rectangle is counted.
TEST_F(RackPrinting, LabelsCoverTheCaptionsAndAreCutAtTheirWidth)
{
    TRack &rack2 = Rack(2);
    TFonction &f = Function(rack2, 1);
    TUGA &u = Uga(rack2, 5);
    TFonction &g = Function(rack2, 9);
    const QImage bare = Printed(rack2);
    ASSERT_NO_FATAL_FAILURE(Name(f, QStringLiteral("Extraction des fumées du hall principal")));
    ASSERT_NO_FATAL_FAILURE(Name(u, QStringLiteral("Évacuation générale du bâtiment A")));
    ASSERT_NO_FATAL_FAILURE(Name(g, QStringLiteral("Clapets")));
    const QImage labelled = Printed(rack2);
    labelled.save(QDir::currentPath() + QStringLiteral("/pictures/editor/rack_printout_labels.png"));

    // Each label over its picture's caption (group at 50, 44; caption at 103, 12 or 115, 127),
    // 80 or 70 pixels wide; nothing of the page changes outside them.
    const QRect labels[] = {QRect(50 + 0 + 103, 44 + 6 + 12, 80, 13), QRect(50 + 0 + 115, 44 + 158 + 127, 70, 13),
                            QRect(50 + 190 + 103, 44 + 6 + 12, 80, 13)};
    // For the function at position 1 the label starts at x 50 + 103 = 153 and y 44 + 6 + 12 = 62.
    // Position 9 opens column 1, which adds 190 and gives x 343. The UGA at position 5 is at y 158
    // in the group, so its label is at y 44 + 158 + 127 = 329.
    int changedOutside = 0;
    for (int y = 0; y < bare.height(); ++y) {
        for (int x = 0; x < bare.width(); ++x) {
            bool inLabel = false;
            for (const QRect &label : labels)
                inLabel = inLabel || label.contains(x, y);
            if (!inLabel && bare.pixel(x, y) != labelled.pixel(x, y))
                ++changedOutside;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    for (const QRect &label : labels) {
        // Dark pixels show that text was drawn, and the white corner that the label has its own
        // background over the caption.
        EXPECT_GT(darkPixels(labelled, label), 20);
        EXPECT_EQ(labelled.pixelColor(label.topLeft()), QColor(Qt::white));
    }
}

} // namespace
