#pragma once

#include "RackPageFixture.h"

#include <QPoint>
#include <QStringList>

class ChannelPanel;
class LinkListView;
class ModulePicture;
class QTreeWidget;
class TBus;
class TECS;
class TRTX4;

// The pages of the main window beside the rack page: what the bus, zone and link-list tests reach
// besides the rack page's shortcuts: modules and channels made where asked, selections made with
// Ctrl, drags between any two widgets, and the widgets of the bus and zone pages and of the lists.
class PagesFixture : public RackPageFixture {
protected:
    // The rack page's configuration with one module on bus 1, the tree open.
    void SetUp() override;

    TBus &Bus(int n);
    // The ECS of the zones that Zone makes.
    TECS &Ecs();
    // A new module at the end of the bus.
    TRTX4 &AddModule(int bus = 1);
    // Channel n of the module, given its direction and kind.
    TVoieTrans &Channel(TRTX4 &module, int n, int direction, int kind);

    // The node's item added to the selection, as a Ctrl-click does.
    void SelectAlso(TAdresse &node);

    // The widgets of the pages.
    QWidget &Page(EditorHost::Page page);
    ModulePicture *ModulePictureOf(const TAdresse &module);
    // The module pictures shown, by number.
    QList<ModulePicture *> ModulePictures();
    ChannelPanel &Panel(int n);
    QTreeWidget &List(const char *name);
    LinkListView &ListView(const char *name);
    // The captions of a list's rows, in list order.
    QStringList Captions(const char *name);

    // Presses the left button at the point of the source, moves past the drag distance, moves to
    // the point of the target and releases there.
    void DragFromTo(QWidget &source, const QPoint &from, QWidget &target, const QPoint &to);
    void DragFromTree(TAdresse &node, QWidget &target, const QPoint &to);
    // The centre of the node's item in the tree's viewport, scrolled into view.
    QPoint TreeCentre(const TAdresse &node);
};
