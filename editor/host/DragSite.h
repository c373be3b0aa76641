#pragma once

#include <QPoint>

class TAdresse;

// A place a node can be dropped on: the equipment tree, a link list, a picture on a page. The
// drag controller asks it while the mouse moves over it and tells it of the drop. Positions are
// in the site widget's own coordinates.
class DragSite {
public:
    virtual ~DragSite() = default;
    // Whether a drop of the dragged node here would be taken; the controller shows the no-drop
    // cursor when it would not.
    virtual bool DragOver(TAdresse *dragged, const QPoint &pos) = 0;
    virtual void Drop(TAdresse *dragged, const QPoint &pos) = 0;
    // The mouse left the site during the drag.
    virtual void DragLeave() {}
};
