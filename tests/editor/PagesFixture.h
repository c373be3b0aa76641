#pragma once

#include "EditorFixture.h"

#include <QPoint>

class ChannelPanel;
class LinkListView;
class ModulePicture;
class QTreeWidget;
class TBus;
class TCMSI;
class TECS;
class TFonction;
class TRTX4;
class TRack;
class TUGA;
class TVoieTrans;
class TZone;

// The main window shown with the configuration of EditorFixture (CMSI 1 with one module on bus 1
// and a function at position 2 of rack 1, ECS 2 with zones 1 and 3), and what the page tests
// reach: nodes made where asked, selections as the tree makes them, drags with the mouse, the
// pages' widgets and the rows of matricage.
class PagesFixture : public EditorFixture {
protected:
    void SetUp() override;

    TCMSI &Cmsi();
    TECS &Ecs();
    TBus &Bus(int n);
    // A new module at the end of the bus.
    TRTX4 &AddModule(int bus = 1);
    // Channel n of the module, given its direction and kind.
    TVoieTrans &Channel(TRTX4 &module, int n, int direction, int kind);
    // Rack r of CMSI 1, added with the racks before it as needed.
    TRack &Rack(int r);
    TFonction &Function(int rack, int position, int kind = 0);
    TUGA &Uga(int rack, int position);
    TZone &Zone(int n);

    // The node's item alone selected, as a click does; with Ctrl, added to the selection.
    void Select(TAdresse &node);
    void SelectAlso(TAdresse &node);

    // The widgets of the pages.
    QWidget &Page(int page);
    ModulePicture *PictureOf(const TAdresse &module);
    // The module pictures shown, by number.
    QList<ModulePicture *> ModulePictures();
    ChannelPanel &Panel(int n);
    QTreeWidget &List(const char *name);
    LinkListView &ListView(const char *name);
    // The captions of a list's rows, in list order.
    QStringList Captions(const char *name);

    // The tree item's centre, in the tree's viewport, shown.
    QPoint TreeCentre(const TAdresse &node);
    // Presses the left button at the point of the source, moves past the drag distance, moves to
    // the point of the target and releases there.
    void DragFromTo(QWidget &source, const QPoint &from, QWidget &target, const QPoint &to);
    void DragFromTree(const TAdresse &node, QWidget &target, const QPoint &to);

    // Rows of matricage from master to slave, and in all.
    int Rows(const TAdresse &master, const TAdresse &slave);
    int AllRows();
};
