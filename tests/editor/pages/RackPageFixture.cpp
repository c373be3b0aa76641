/*
 * Puts the main window on a new project and gives the rack tests short ways to build and drive the
 * model. The builders start from the loaded state and throw when the model refuses, because a
 * function that returns a reference cannot use gtest's ASSERT macros. The mouse and keyboard
 * helpers send QTest events to the real widgets, so a test goes through the window's own handlers.
 * PictureOf depends on the rack the page shows, so a test calls Select before it.
 */
#include "RackPageFixture.h"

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
#include "ModelFixture.h"
#include "RackItemPicture.h"
#include "RackMemberPage.h"
#include "RackPageView.h"
#include "TForm1.h"
#include "TreeItemView.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>

#include <stdexcept>

void RackPageFixture::SetUp()
{
    TForm1 &s = State();
    ASSERT_TRUE(IsLoaded(s.Db().LoadProject(Data.DefaultScript(), false, s.ConfigVersion)));
    s.LoadConfiguration();
    ASSERT_TRUE(s.AddCmsi(1));
    // Each test selects what it shows.
    Window().Tree()->clearSelection();
    Window().UpdateSelection(nullptr);
    Window().show();
    QApplication::processEvents();
    // Cleared last, so that a test counts only the questions and menus it caused itself.
    Ask.Clear();
}

TCMSI &RackPageFixture::Cmsi() const
{
    return *Form->State().GetCmsi(1);
}

// Racks are added one at a time until r exists: Rack(3) on the fresh project adds rack 2, then
// rack 3. Rack 0 is not reached that way and has its own call.
TRack &RackPageFixture::Rack(int r)
{
    if (r == 0 && !Cmsi().GetRack(0) && !Cmsi().CreateRackZero())
        throw std::runtime_error("rack 0 not made");
    while (!Cmsi().GetRack(r)) {
        if (!Cmsi().AddRack())
            throw std::runtime_error("rack not added");
    }
    return *Cmsi().GetRack(r);
}

TFonction &RackPageFixture::Function(TRack &rack, int p, int kind)
{
    if (!rack.AddFonction(p))
        throw std::runtime_error("function not added");
    auto *function = nodeAs<TFonction>(rack.GetChild(p));
    if (kind != function->GetKind())
        setFunctionKind(*function, kind);
    return *function;
}

TUGA &RackPageFixture::Uga(TRack &rack, int p)
{
    if (!rack.AddUGA(p))
        throw std::runtime_error("UGA not added");
    return *nodeAs<TUGA>(rack.GetChild(p));
}

namespace {

TVoieTrans &configured(TVoieTrans &channel, int direction, int kind)
{
    configureChannel(channel, direction, kind, VoieMode::Rupture);
    TAdresse::RefreshLabel(channel);
    return channel;
}

// Input and Output share this module: the first call makes it and later calls find it, so the
// default channels 1 and 2 are on the same module.
TRTX4 &firstModule(TCMSI &cmsi)
{
    TBus &bus = *cmsi.GetBus(1);
    if (bus.GetChildCount() == 0 && !bus.AddModule())
        throw std::runtime_error("module not added");
    return *bus.GetModule(1);
}

} // namespace

TVoieTrans &RackPageFixture::Input(int n)
{
    return configured(*firstModule(Cmsi()).GetChannel(n), VoieDirection::Entree, VoieKind::DM);
}

TVoieTrans &RackPageFixture::Output(int n)
{
    return configured(*firstModule(Cmsi()).GetChannel(n), VoieDirection::Sortie, VoieKind::Das);
}

TZone &RackPageFixture::Zone(int z)
{
    TECS *ecs = State().GetEcs(1);
    if (!ecs)
        ecs = State().AddEcs(1);
    // A zone already there is reused; a null ECS is caught first, before GetChild is called on it.
    if (!ecs || (!ecs->GetChild(z) && !ecs->AddZone(z)))
        throw std::runtime_error("zone not added");
    return *static_cast<TZone *>(ecs->GetChild(z));
}

void RackPageFixture::Wire(TAdresse &master, TAdresse &slave)
{
    if (!State().Db().AddLink(master.GetId(), slave.GetId()) ||
        !TAdresse::AddLinkEntry(master, slave, kOutputSide) || !TAdresse::AddLinkEntry(slave, master, kInputSide))
        throw std::runtime_error("link not wired");
}

void RackPageFixture::Select(TAdresse &node)
{
    Window().SelectOnly(ItemOf(node));
    Window().UpdateSelection(node.GetTreeNode());
    // Pending show and layout events run here, so visibility and geometry can be checked right
    // after.
    QApplication::processEvents();
}

void RackPageFixture::Type(Qt::Key key)
{
    QWidget *keyboard = QApplication::focusWidget();
    // An ASSERT only returns from this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(keyboard) << "nothing has the keyboard";
    QTest::keyClick(keyboard, key);
    QApplication::processEvents();
}

QWidget *RackPageFixture::RackPage() const
{
    return Form->PageBox(EditorHost::Page::Rack);
}

RackPageView &RackPageFixture::View() const
{
    return *RackPage()->findChild<RackPageView *>(QStringLiteral("RackPageView"));
}

QWidget *RackPageFixture::Group() const
{
    return Form->PageBox(EditorHost::Page::Rack)->widget()->findChild<QWidget *>(QStringLiteral("GroupRack"));
}

RackItemPicture *RackPageFixture::PictureOf(const TAdresse &node) const
{
    // A node whose page is not a RackMemberPage gives null instead of a picture.
    auto *page = dynamic_cast<RackMemberPage *>(static_cast<TreeItemView *>(node.GetTreeNode())->Page());
    return page ? page->Picture() : nullptr;
}

int RackPageFixture::VisiblePictures() const
{
    int visible = 0;
    for (const RackItemPicture *picture : Group()->findChildren<RackItemPicture *>()) {
        // isVisible is false as well when a parent is hidden, so a hidden page counts 0.
        if (picture->isVisible())
            ++visible;
    }
    return visible;
}

bool RackPageFixture::DragFromTreeTo(TAdresse &node, QWidget *over, const QPoint &pos)
{
    Window().Tree()->expandAll();
    QTreeWidgetItem *item = ItemOf(node);
    Window().Tree()->scrollToItem(item);
    QWidget *viewport = Window().Tree()->viewport();
    const QPoint start = Window().Tree()->visualItemRect(item).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Twelve pixels are past Qt's default drag distance of ten. If no drag starts, the button
    // stays down and the caller has to release it.
    QTest::mouseMove(viewport, start + QPoint(12, 0));
    if (!Window().Drag().Active())
        return false;
    QTest::mouseMove(over, pos);
    return Window().Drag().Accepting();
}

void RackPageFixture::DragPicture(TAdresse &node, QWidget *over, const QPoint &pos, bool release)
{
    RackItemPicture *picture = PictureOf(node);
    ASSERT_TRUE(picture);
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(picture, QPoint(40, 20));
    if (!Window().Drag().Active()) {
        // No drag started, so the release goes to the picture that took the press.
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(40, 20));
        return;
    }
    QTest::mouseMove(over, pos);
    if (release)
        QTest::mouseRelease(over, Qt::LeftButton, {}, pos);
}

void RackPageFixture::ReleaseDrag(QWidget *over, const QPoint &pos)
{
    QTest::mouseRelease(over, Qt::LeftButton, {}, pos);
    QApplication::processEvents();
}

int RackPageFixture::Rows(const TAdresse &master, const TAdresse &slave)
{
    return Data.Rows(linkRowsQuery(master, slave)).value(0).toInt();
}

int RackPageFixture::AllRows()
{
    return Data.Rows("SELECT COUNT(*) FROM matricage").value(0).toInt();
}
