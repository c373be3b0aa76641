/*
 * Forwards drags and right-button events on the rack's background to the functions its owner
 * supplied, any of which may be left empty.
 */
#include "RackGroup.h"

#include "EditorLook.h"
#include "RackPageGeometry.h"

#include <QMouseEvent>

RackGroup::RackGroup(QWidget *parent, Actions actions) : QWidget(parent), Do(std::move(actions))
{
    setObjectName(QStringLiteral("GroupRack"));
    setGeometry(RackPageGeometry::GroupPlace());
    SetBackground(*this, kPanelColour);
}

bool RackGroup::DragOver(TAdresse *dragged, const QPoint &pos)
{
    // Without a DragOver function the group refuses every drag.
    return Do.DragOver && Do.DragOver(dragged, pos);
}

void RackGroup::Drop(TAdresse *dragged, const QPoint &pos)
{
    if (Do.Drop)
        Do.Drop(dragged, pos);
}

void RackGroup::mousePressEvent(QMouseEvent *event)
{
    // The base handler is not called, so presses of other buttons stop here instead of passing to
    // the parent.
    if (event->button() == Qt::RightButton && Do.RightDown)
        Do.RightDown();
}

void RackGroup::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && Do.RightUp)
        Do.RightUp(event->globalPosition().toPoint());
}
