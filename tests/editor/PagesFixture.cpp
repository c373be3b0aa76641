/*
 * Builds model nodes on request, drives the shown main window as a user would, and finds the
 * widgets and database rows that page tests compare. SetUp has to run first: the accessors follow
 * the loaded configuration and the tree items that belong to it. Node helpers either reuse what is
 * already there or add it through the model, and throw when an addition is refused. Selections and
 * drags end by processing events, so that the pages have reacted before a test reads them.
 */
#include "PagesFixture.h"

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
#include "LinkListView.h"
#include "ModelFixture.h"
#include "ModulePicture.h"
#include "TForm1.h"
#include "TreeItemView.h"

#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>

void PagesFixture::SetUp()
{
    BuildConfiguration();
    State().LoadConfiguration();
    Window().show();
    // Items under a collapsed parent have no visible rectangle, and TreeCentre needs one for the
    // drags.
    Window().Tree()->expandAll();
    QApplication::processEvents();
    // Last, so that prompts noted during the setup do not count among those of the test.
    Ask.Clear();
}

TCMSI &PagesFixture::Cmsi()
{
    return *State().GetCmsi(1);
}

TECS &PagesFixture::Ecs()
{
    return *State().GetEcs(2);
}

TBus &PagesFixture::Bus(int n)
{
    return *Cmsi().GetBus(n);
}

TRTX4 &PagesFixture::AddModule(int bus)
{
    TBus &b = Bus(bus);
    if (!b.AddModule())
        throw std::runtime_error("module not added");
    // The new module is the last one, so the count after the addition is its number: with one
    // module already on the bus, the count becomes 2 and module 2 is returned.
    return *b.GetModule(b.GetChildCount());
}

TVoieTrans &PagesFixture::Channel(TRTX4 &module, int n, int direction, int kind)
{
    TVoieTrans &channel = *module.GetChannel(n);
    configureChannel(channel, direction, kind);
    // After the configuration, so that the label is not left from the channel's earlier state.
    TAdresse::RefreshLabel(channel);
    return channel;
}

TRack &PagesFixture::Rack(int r)
{
    // AddRack takes no number, so racks are added one by one until r exists: from rack 1 alone,
    // asking for rack 3 adds two. A refusal throws, which also ends the loop.
    while (!Cmsi().GetRack(r)) {
        if (!Cmsi().AddRack())
            throw std::runtime_error("rack not added");
    }
    return *Cmsi().GetRack(r);
}

TFonction &PagesFixture::Function(int rack, int position, int kind)
{
    TRack &r = Rack(rack);
    // A child already at the position is reused. It may be of another type, such as a UGA; nodeAs
    // then gives null and the check below throws.
    if (!r.GetChild(position) && !r.AddFonction(position))
        throw std::runtime_error("function not added");
    auto *function = nodeAs<TFonction>(r.GetChild(position));
    if (!function)
        throw std::runtime_error("no function there");
    if (function->GetKind() != kind)
        setFunctionKind(*function, kind);
    return *function;
}

TUGA &PagesFixture::Uga(int rack, int position)
{
    TRack &r = Rack(rack);
    // No reuse here, unlike Function: a call asks for a new UGA and throws when the rack refuses
    // it.
    if (!r.AddUGA(position))
        throw std::runtime_error("UGA not added");
    return *nodeAs<TUGA>(r.GetChild(position));
}

TZone &PagesFixture::Zone(int n)
{
    if (!Ecs().GetZone(n) && !Ecs().AddZone(n))
        throw std::runtime_error("zone not added");
    return *Ecs().GetZone(n);
}

void PagesFixture::Select(TAdresse &node)
{
    Window().SelectOnly(ItemOf(node));
    // The selection was changed in code, without a click, so the window is told of it directly.
    Window().UpdateSelection(node.GetTreeNode());
    QApplication::processEvents();
}

void PagesFixture::SelectAlso(TAdresse &node)
{
    ItemOf(node)->setSelected(true);
    Window().UpdateSelection(node.GetTreeNode());
    QApplication::processEvents();
}

QWidget &PagesFixture::Page(int page)
{
    return *Window().PageBox(page)->widget();
}

QList<ModulePicture *> PagesFixture::ModulePictures()
{
    QList<ModulePicture *> shown;
    for (ModulePicture *picture : Page(1).findChildren<ModulePicture *>()) {
        // findChildren also returns hidden pictures. isVisible needs the parents shown too, so the
        // list is empty while page 1 is not on screen.
        if (picture->isVisible())
            shown.append(picture);
    }
    // findChildren follows the object tree, which need not be the order of the numbers.
    std::sort(shown.begin(), shown.end(), [](const ModulePicture *a, const ModulePicture *b) {
        return a->Number() < b->Number();
    });
    return shown;
}

ModulePicture *PagesFixture::PictureOf(const TAdresse &module)
{
    for (ModulePicture *picture : ModulePictures()) {
        if (picture->Node() == &module)
            return picture;
    }
    return nullptr;
}

ChannelPanel &PagesFixture::Panel(int n)
{
    return *Page(1).findChild<ChannelPanel *>(QStringLiteral("GroupVoie%1").arg(n));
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

QPoint PagesFixture::TreeCentre(const TAdresse &node)
{
    QTreeWidgetItem *item = ItemOf(node);
    // Scrolling comes first because the rectangle is in viewport coordinates and would be out of
    // date after it.
    Window().Tree()->scrollToItem(item);
    return Window().Tree()->visualItemRect(item).center();
}

void PagesFixture::DragFromTo(QWidget &source, const QPoint &from, QWidget &target, const QPoint &to)
{
    QTest::mousePress(&source, Qt::LeftButton, {}, from);
    // This first move stays on the source, so that the drag starts there: with a drag distance of
    // 10 it goes 12 pixels to the right.
    QTest::mouseMove(&source, from + QPoint(QApplication::startDragDistance() + 2, 0));
    QTest::mouseMove(&target, to);
    QTest::mouseRelease(&target, Qt::LeftButton, {}, to);
    QApplication::processEvents();
}

void PagesFixture::DragFromTree(const TAdresse &node, QWidget &target, const QPoint &to)
{
    // The viewport, not the tree itself, receives the mouse events of the items, and TreeCentre is
    // in its coordinates.
    DragFromTo(*Window().Tree()->viewport(), TreeCentre(node), target, to);
}

int PagesFixture::Rows(const TAdresse &master, const TAdresse &slave)
{
    // value(0) gives an empty array for a query without rows, which reads as 0.
    return Data.Rows(linkRowsQuery(master, slave)).value(0).toInt();
}

int PagesFixture::AllRows()
{
    return Data.Rows("SELECT COUNT(*) FROM matricage").value(0).toInt();
}
