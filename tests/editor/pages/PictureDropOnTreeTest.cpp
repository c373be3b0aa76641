// A picture of a page (a module, a function, a UGA) dragged onto an item of the tree: a drop that
// moves the node leaves the tree and the page as the same move from the tree does; any other drop
// leaves the selection and the page as they were.
#include "ChannelPanel.h"
#include "Classbus.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "DragController.h"
#include "ModulePicture.h"
#include "PagesFixture.h"
#include "RackItemPicture.h"
#include "TForm1.h"
#include "TreeItemView.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// What a drop of the picture does to the model.
enum class Outcome { Moved, Linked, Refused, Declined };

struct Scene {
    TAdresse *Dragged = nullptr;
    TAdresse *Target = nullptr; // the node of the tree item the picture is dropped on
};

class PictureDropOnTree;

struct PictureDrop {
    const char *Name;
    Outcome Result;
    // Builds the configuration and selects on the page as the user did.
    std::function<Scene(PictureDropOnTree &)> Build;
    // What the window shows after the drop, as Shown() reads it; for a drop that moves nothing,
    // what it showed before the drag.
    QStringList After;
};

void PrintTo(const PictureDrop &drop, std::ostream *out)
{
    *out << drop.Name;
}

class PictureDropOnTree : public PagesFixture, public ::testing::WithParamInterface<PictureDrop> {
public:
    using PagesFixture::AddModule;
    using PagesFixture::Bus;
    using PagesFixture::Channel;
    using PagesFixture::ModulePictureOf;
    using RackPageFixture::Function;
    using RackPageFixture::PictureOf;
    using RackPageFixture::Rack;
    using RackPageFixture::Select;
    using RackPageFixture::Uga;
    using RackPageFixture::Wire;
    using RackPageFixture::Zone;

    // A click on a picture of the page, as the user picks a node there.
    static void Click(QWidget *picture)
    {
        ASSERT_TRUE(picture);
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(20, 10));
        QApplication::processEvents();
    }

protected:
    // The node's tree texts from its root down.
    static QString Path(const TAdresse *node)
    {
        QStringList texts;
        for (; node; node = node->GetParent())
            texts.prepend(node->TreeText());
        return texts.join(QStringLiteral(" / "));
    }

    // What the tree and the page show, line by line: the current node, the selected items, the
    // page in front with its caption, the framed pictures and what the panels or the lists show.
    QStringList Shown()
    {
        QStringList lines;
        lines << QStringLiteral("current node: ") + Path(State().CurrentNode);
        QTreeWidgetItem *current = Window().Tree()->currentItem();
        lines << QStringLiteral("current item: ") + (current ? Path(&TreeItemView::Of(current)->Node()) : QString());
        QStringList selected;
        for (QTreeWidgetItem *item : Window().Tree()->selectedItems())
            selected << Path(&TreeItemView::Of(item)->Node());
        lines << QStringLiteral("selected: ") + selected.join(QStringLiteral(" + "));
        if (Window().PageBox(EditorHost::Page::Bus)->isVisible()) {
            auto *group = Page(EditorHost::Page::Bus).findChild<QGroupBox *>(QStringLiteral("GroupBus"));
            lines << QStringLiteral("bus page: ") + group->title();
            for (ModulePicture *picture : ModulePictures()) {
                if (picture->Selected())
                    lines << QStringLiteral("framed: module %1").arg(picture->Number());
            }
            for (int n = 1; n <= 5; ++n) {
                ChannelPanel &panel = Panel(n);
                lines << (panel.isVisible() ? panel.title() + QStringLiteral(": ") + Path(panel.Channel())
                                            : QStringLiteral("panel %1 hidden").arg(n));
            }
        }
        if (RackPage()->isVisible()) {
            lines << QStringLiteral("rack page: ") + RackPage()->findChild<QLabel *>(QStringLiteral("LabelNumRack"))->text();
            for (RackItemPicture *picture : Group()->findChildren<RackItemPicture *>()) {
                if (picture->isVisible() && picture->IsSelected())
                    lines << QStringLiteral("framed: ") + picture->Caption();
            }
            lines << QStringLiteral("label: ") + RackPage()->findChild<QLabel *>(QStringLiteral("LabelFonction"))->text();
            lines << QStringLiteral("inputs: ") + Captions("ListViewEntree").join(QStringLiteral(", "));
        }
        return lines;
    }

    // The picture of the node on its page, pressed, dragged onto the node's item in the tree and
    // released there; whether the tree took it while the mouse was over the item.
    bool DragPictureOnto(TAdresse &dragged, TAdresse &target)
    {
        QWidget *picture = ModulePictureOf(dragged);
        if (!picture)
            picture = PictureOf(dragged);
        if (!picture)
            return false;
        const QPoint from(20, 10);
        QTest::mousePress(picture, Qt::LeftButton, {}, from);
        QTest::mouseMove(picture, from + QPoint(QApplication::startDragDistance() + 2, 0));
        if (!Window().Drag().Active())
            return false;
        QWidget *viewport = Window().Tree()->viewport();
        const QPoint to = TreeCentre(target);
        QTest::mouseMove(viewport, to);
        const bool accepted = Window().Drag().Accepting();
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        QApplication::processEvents();
        return accepted;
    }
};

struct RackTwo {
    TFonction *Function;
    TUGA *Uga;
};

// Rack 2 on the page, holding Fonction 2-1 at position 1, linked from zone 1, and UGA 2-1 at
// positions 5 to 8, linked from zone 3.
RackTwo FunctionAndUgaOfRackTwo(PictureDropOnTree &t)
{
    TRack &rack2 = t.Rack(2);
    TFonction &function = t.Function(rack2, 1);
    TUGA &uga = t.Uga(rack2, 5);
    t.Wire(t.Zone(1), function);
    t.Wire(t.Zone(3), uga);
    t.Select(rack2);
    return RackTwo{&function, &uga};
}

TEST_P(PictureDropOnTree, MovesAsFromTheTreeOrLeavesTheSelection)
{
    const PictureDrop &c = GetParam();
    const Scene scene = c.Build(*this);
    ASSERT_TRUE(scene.Dragged && scene.Target);
    TAdresse &dragged = *scene.Dragged;
    // The item dropped on is folded: a move into it opens it.
    ItemOf(*scene.Target)->setExpanded(false);
    ASSERT_NO_FATAL_FAILURE(KeyboardOnTree());
    const QStringList before = Shown();
    TAdresse *parentBefore = dragged.GetParent();
    const int numberBefore = dragged.GetNumber();
    const int rowsBefore = AllRows();

    const bool accepted = DragPictureOnto(dragged, *scene.Target);
    EXPECT_FALSE(Window().Drag().Active());
    EXPECT_EQ(accepted, c.Result != Outcome::Refused);
    SavePicture(Window(), QStringLiteral("picture-dropped-on-tree-") + QString::fromLatin1(c.Name));

    EXPECT_EQ(Shown(), c.After) << "before the drag:\n" << before.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(AllRows(), rowsBefore + (c.Result == Outcome::Linked ? 1 : 0));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
    EXPECT_EQ(QApplication::focusWidget(), Window().Tree()) << "the keyboard went elsewhere than the tree";
    if (c.Result != Outcome::Moved) {
        EXPECT_EQ(Shown(), before) << "a drop that moved nothing changed the selection or the page";
        EXPECT_EQ(dragged.GetParent(), parentBefore);
        EXPECT_EQ(dragged.GetNumber(), numberBefore);
        return;
    }
    QTreeWidgetItem *item = ItemOf(dragged);
    ASSERT_NE(dragged.GetParent(), parentBefore);
    EXPECT_TRUE(ItemOf(*dragged.GetParent())->isExpanded());
    EXPECT_TRUE(Window().Tree()->viewport()->rect().intersects(Window().Tree()->visualItemRect(item)));
    EXPECT_EQ(State().SelectedTreeNodes, QList<NodeView *>({dragged.GetTreeNode()}));
    // The keyboard acts from the node moved, whose page is shown.
    ASSERT_NO_FATAL_FAILURE(UpSelectsTheItemAbove(dragged));
}

const PictureDrop kDrops[] = {
    {"ModuleOntoAnotherBus", Outcome::Moved,
     [](PictureDropOnTree &t) {
         // Bus 1 with modules 1 and 2, bus 3 with one module; module 1 picked on the page.
         TRTX4 &second = t.AddModule(1);
         t.AddModule(3);
         t.Select(t.Bus(1));
         PictureDropOnTree::Click(t.ModulePictureOf(*t.Bus(1).GetModule(1)));
         return Scene{&second, &t.Bus(3)};
     },
     // Module 2 is module 2 of bus 3 now, framed on bus 3's page with its five channels.
     {QStringLiteral("current node: CMSI n°1 / Bus n°3 / RTX4 n°2"),
      QStringLiteral("current item: CMSI n°1 / Bus n°3 / RTX4 n°2"),
      QStringLiteral("selected: CMSI n°1 / Bus n°3 / RTX4 n°2"),
      QStringLiteral("bus page: Modules du bus n° 3"),
      QStringLiteral("framed: module 2"),
      QStringLiteral("Module n° 2 - Voie n° 1: CMSI n°1 / Bus n°3 / RTX4 n°2 / Voie n°1"),
      QStringLiteral("Module n° 2 - Voie n° 2: CMSI n°1 / Bus n°3 / RTX4 n°2 / Voie n°2"),
      QStringLiteral("Module n° 2 - Voie n° 3: CMSI n°1 / Bus n°3 / RTX4 n°2 / Voie n°3"),
      QStringLiteral("Module n° 2 - Voie n° 4: CMSI n°1 / Bus n°3 / RTX4 n°2 / Voie n°4"),
      QStringLiteral("Module n° 2 - Voie n° 5: CMSI n°1 / Bus n°3 / RTX4 n°2 / Voie n°5")}},
    {"FunctionOntoAnotherRack", Outcome::Moved,
     [](PictureDropOnTree &t) {
         const RackTwo rack = FunctionAndUgaOfRackTwo(t);
         PictureDropOnTree::Click(t.PictureOf(*rack.Uga));
         return Scene{rack.Function, &t.Rack(1)};
     },
     // The function is the first of rack 1, with its own label and links; the UGA is no longer selected.
     {QStringLiteral("current node: CMSI n°1 / Rack n°1 / Fonction 1-1"),
      QStringLiteral("current item: CMSI n°1 / Rack n°1 / Fonction 1-1"),
      QStringLiteral("selected: CMSI n°1 / Rack n°1 / Fonction 1-1"),
      QStringLiteral("rack page: Rack n° 1"),
      QStringLiteral("framed: Fonction1-1 "),
      QStringLiteral("label: Fonction 1-1"),
      QStringLiteral("inputs: Zone n°1")}},
    {"UgaOntoAnotherRack", Outcome::Moved,
     [](PictureDropOnTree &t) {
         // Rack 3 holds a function: the UGA goes to its next card.
         t.Function(t.Rack(3), 1);
         const RackTwo rack = FunctionAndUgaOfRackTwo(t);
         PictureDropOnTree::Click(t.PictureOf(*rack.Function));
         return Scene{rack.Uga, &t.Rack(3)};
     },
     {QStringLiteral("current node: CMSI n°1 / Rack n°3 / UGA 3-1"),
      QStringLiteral("current item: CMSI n°1 / Rack n°3 / UGA 3-1"),
      QStringLiteral("selected: CMSI n°1 / Rack n°3 / UGA 3-1"),
      QStringLiteral("rack page: Rack n° 3"),
      QStringLiteral("framed: UGA 3-1 "),
      QStringLiteral("label: UGA 3-1"),
      QStringLiteral("inputs: Zone n°3")}},
    {"FunctionOntoAChannelLinks", Outcome::Linked,
     [](PictureDropOnTree &t) {
         TVoieTrans &cp = t.Channel(*t.Bus(1).GetModule(1), 1, VoieDirection::Entree, VoieKind::CP);
         const RackTwo rack = FunctionAndUgaOfRackTwo(t);
         PictureDropOnTree::Click(t.PictureOf(*rack.Uga));
         return Scene{rack.Function, &cp};
     },
     // The UGA picked before stays selected, on its page.
     {QStringLiteral("current node: CMSI n°1 / Rack n°2 / UGA 2-1"),
      QStringLiteral("current item: CMSI n°1 / Rack n°2 / UGA 2-1"),
      QStringLiteral("selected: CMSI n°1 / Rack n°2 / UGA 2-1"),
      QStringLiteral("rack page: Rack n° 2"),
      QStringLiteral("framed: UGA 2-1 "),
      QStringLiteral("label: UGA 2-1"),
      QStringLiteral("inputs: Zone n°3")}},
    {"ModuleOntoARackIsRefused", Outcome::Refused,
     [](PictureDropOnTree &t) {
         TRTX4 &second = t.AddModule(1);
         t.Select(t.Bus(1));
         PictureDropOnTree::Click(t.ModulePictureOf(*t.Bus(1).GetModule(1)));
         return Scene{&second, &t.Rack(1)};
     },
     // Module 1, picked before, stays selected with its channels.
     {QStringLiteral("current node: CMSI n°1 / Bus n°1 / RTX4 n°1"),
      QStringLiteral("current item: CMSI n°1 / Bus n°1 / RTX4 n°1"),
      QStringLiteral("selected: CMSI n°1 / Bus n°1 / RTX4 n°1"),
      QStringLiteral("bus page: Modules du bus n° 1"),
      QStringLiteral("framed: module 1"),
      QStringLiteral("Module n° 1 - Voie n° 1: CMSI n°1 / Bus n°1 / RTX4 n°1 / Voie n°1"),
      QStringLiteral("Module n° 1 - Voie n° 2: CMSI n°1 / Bus n°1 / RTX4 n°1 / Voie n°2"),
      QStringLiteral("Module n° 1 - Voie n° 3: CMSI n°1 / Bus n°1 / RTX4 n°1 / Voie n°3"),
      QStringLiteral("Module n° 1 - Voie n° 4: CMSI n°1 / Bus n°1 / RTX4 n°1 / Voie n°4"),
      QStringLiteral("Module n° 1 - Voie n° 5: CMSI n°1 / Bus n°1 / RTX4 n°1 / Voie n°5")}},
    {"FunctionOntoAFullRackIsDeclined", Outcome::Declined,
     [](PictureDropOnTree &t) {
         for (int p = 1; p <= 4; ++p)
             t.Function(t.Rack(1), p);
         const RackTwo rack = FunctionAndUgaOfRackTwo(t);
         PictureDropOnTree::Click(t.PictureOf(*rack.Uga));
         return Scene{rack.Function, &t.Rack(1)};
     },
     // The UGA picked before stays selected, on its page.
     {QStringLiteral("current node: CMSI n°1 / Rack n°2 / UGA 2-1"),
      QStringLiteral("current item: CMSI n°1 / Rack n°2 / UGA 2-1"),
      QStringLiteral("selected: CMSI n°1 / Rack n°2 / UGA 2-1"),
      QStringLiteral("rack page: Rack n° 2"),
      QStringLiteral("framed: UGA 2-1 "),
      QStringLiteral("label: UGA 2-1"),
      QStringLiteral("inputs: Zone n°3")}},
};

INSTANTIATE_TEST_SUITE_P(Drops, PictureDropOnTree, ::testing::ValuesIn(kDrops),
                         [](const ::testing::TestParamInfo<PictureDrop> &info) { return std::string(info.param.Name); });

} // namespace
