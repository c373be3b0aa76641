#pragma once

#include "EditorFixture.h"

#include <QPoint>

class RackItemPicture;
class RackPageView;
class TCMSI;
class TFonction;
class TRack;
class TUGA;
class TVoieTrans;
class TZone;

// The main window shown offscreen with CMSI 1 (rack 1 and its four buses) on a fresh database,
// and the shortcuts the rack page's tests build their racks, functions, UGA, channels and zones
// with, and drive the pictures with.
class RackPageFixture : public EditorFixture {
protected:
    void SetUp() override;

    // CMSI 1 as the tree holds it now (a reload makes it anew).
    TCMSI &Cmsi() const;
    // Rack r of CMSI 1, added with the racks before it as needed (rack 0 made when asked).
    TRack &Rack(int r);
    // A function of the kind at position p of the rack, or a UGA from position p.
    TFonction &Function(TRack &rack, int p, int kind = 0);
    TUGA &Uga(TRack &rack, int p);
    // Channel n of a new module on bus 1, configured: an input of kind DM or an output of kind DAS.
    TVoieTrans &Input(int n = 1);
    TVoieTrans &Output(int n = 2);
    // Zone z of ECS 1, made with the ECS as needed.
    TZone &Zone(int z);
    // Both ends and the row of a link, as a load makes them, for graphs the rules would refuse.
    void Wire(TAdresse &master, TAdresse &slave);

    // Selects the node's item alone, as a click on the tree does.
    void Select(TAdresse &node);
    // A key typed where the keyboard is, as a user types it.
    void Type(Qt::Key key);
    QWidget *Group() const;
    QWidget *RackPage() const;
    // The rack page's own view: its print, the drop position under the mouse.
    RackPageView &View() const;
    RackItemPicture *PictureOf(const TAdresse &node) const;
    // The pictures visible in the group, by their place.
    int VisiblePictures() const;

    // A drag of the node started from its tree item, moved to a point of a widget; whether the
    // site under it accepts.
    bool DragFromTreeTo(TAdresse &node, QWidget *over, const QPoint &pos);
    // The node's picture pressed and dragged to a point of a widget; released there when asked.
    void DragPicture(TAdresse &node, QWidget *over, const QPoint &pos, bool release);
    // Releases a drag in progress over a point of a widget.
    void ReleaseDrag(QWidget *over, const QPoint &pos);

    int Rows(const TAdresse &master, const TAdresse &slave);
    int AllRows();
};
