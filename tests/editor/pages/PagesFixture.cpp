/*
 * Builds small configurations through the model, then drives the real window with simulated
 * selection and mouse events. Model helpers return references to the live nodes, which the
 * selection and drag helpers turn into tree items or points. Widgets are looked up in the window
 * at each call, so SetUp must have run first.
 */
#include "PagesFixture.h"

#include "ChannelPanel.h"
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "LinkListView.h"
#include "ModelFixture.h"
#include "ModulePicture.h"
#include "TForm1.h"

#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>

void PagesFixture::SetUp()
{
    // A fatal failure in the base setup returns here, before the lines below use the window and
    // the model.
    ASSERT_NO_FATAL_FAILURE(RackPageFixture::SetUp());
    AddModule(1);
    Window().Tree()->expandAll();
    QApplication::processEvents();
}

TBus &PagesFixture::Bus(int n)
{
    return *Cmsi().GetBus(n);
}

TECS &PagesFixture::Ecs()
{
    // Called for its effect on the model, not its result: the ECS fetched next comes with the
    // zone.
    Zone(1);
    return *State().GetEcs(1);
}

TRTX4 &PagesFixture::AddModule(int bus)
{
    TBus &b = Bus(bus);
    if (!b.AddModule())
        throw std::runtime_error("module not added");
    // Numbers start at 1, so the count after the addition is the new module's number: with one
    // module already there, it is 2.
    return *b.GetModule(b.GetChildCount());
}

TVoieTrans &PagesFixture::Channel(TRTX4 &module, int n, int direction, int kind)
{
    TVoieTrans &channel = *module.GetChannel(n);
    configureChannel(channel, direction, kind);
    TAdresse::RefreshLabel(channel);
    return channel;
}

void PagesFixture::SelectAlso(TAdresse &node)
{
    ItemOf(node)->setSelected(true);
    Window().UpdateSelection(node.GetTreeNode());
    QApplication::processEvents();
}

QWidget &PagesFixture::Page(EditorHost::Page page)
{
    return *Window().PageBox(page)->widget();
}

QList<ModulePicture *> PagesFixture::ModulePictures()
{
    QList<ModulePicture *> shown;
    for (ModulePicture *picture : Page(EditorHost::Page::Bus).findChildren<ModulePicture *>()) {
        // A widget under a hidden page is not visible either, so the list is empty unless the bus
        // page is shown.
        if (picture->isVisible())
            shown.append(picture);
    }
    std::sort(shown.begin(), shown.end(), [](const ModulePicture *a, const ModulePicture *b) {
        return a->Number() < b->Number();
    });
    return shown;
}

ModulePicture *PagesFixture::ModulePictureOf(const TAdresse &module)
{
    for (ModulePicture *picture : ModulePictures()) {
        if (picture->Node() == &module)
            return picture;
    }
    return nullptr;
}

ChannelPanel &PagesFixture::Panel(int n)
{
    return *Page(EditorHost::Page::Bus).findChild<ChannelPanel *>(QStringLiteral("GroupVoie%1").arg(n));
}

QTreeWidget &PagesFixture::List(const char *name)
{
    auto *list = Window().findChild<QTreeWidget *>(QString::fromLatin1(name));
    if (!list)
        throw std::runtime_error(std::string("no list ") + name);
    return *list;
}

LinkListView &PagesFixture::ListView(const char *name)
{
    return *List(name).findChild<LinkListView *>();
}

QStringList PagesFixture::Captions(const char *name)
{
    QStringList captions;
    QTreeWidget &list = List(name);
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        captions.append(list.topLevelItem(i)->text(0));
    return captions;
}

void PagesFixture::DragFromTo(QWidget &source, const QPoint &from, QWidget &target, const QPoint &to)
{
    QTest::mousePress(&source, Qt::LeftButton, {}, from);
    // Two pixels past the threshold: with a distance of 10, the pointer moves 12 to the right.
    QTest::mouseMove(&source, from + QPoint(QApplication::startDragDistance() + 2, 0));
    QTest::mouseMove(&target, to);
    ReleaseDrag(&target, to);
}

void PagesFixture::DragFromTree(TAdresse &node, QWidget &target, const QPoint &to)
{
    DragFromTreeTo(node, &target, to);
    ReleaseDrag(&target, to);
}

QPoint PagesFixture::TreeCentre(const TAdresse &node)
{
    QTreeWidgetItem *item = ItemOf(node);
    // Scrolling comes first because the item's rectangle is relative to the viewport and shifts
    // with it.
    Window().Tree()->scrollToItem(item);
    return Window().Tree()->visualItemRect(item).center();
}
