#include "PagePicture.h"

#include "Classadresse.h"
#include "EditorHost.h"

#include <QApplication>
#include <QMouseEvent>

PagePicture::PagePicture(QWidget *parent, EditorHost &host) : QWidget(parent), Host(host)
{
    host.AddDropSite(this, this);
}

bool PagePicture::DragOver(TAdresse *dragged, const QPoint &)
{
    if (!Shown)
        return false;
    Shown->SetDragPartner(dragged);
    return dragged && TAdresse::CanAccept(*Shown, dragged, false, false);
}

void PagePicture::Drop(TAdresse *, const QPoint &)
{
    if (Shown)
        TAdresse::AcceptDrop(*Shown, Shown->GetDragPartner());
}

void PagePicture::SelectNode(bool openMenu, const QPoint &globalPos)
{
    if (!Shown)
        return;
    Host.SelectNode(*Shown);
    if (openMenu)
        Host.OpenNodeMenu(globalPos);
}

void PagePicture::mousePressEvent(QMouseEvent *event)
{
    Host.PicturePressed();
    if (event->button() == Qt::LeftButton) {
        DragArmed = true;
        PressPos = event->position().toPoint();
    }
}

void PagePicture::mouseMoveEvent(QMouseEvent *event)
{
    // A hand that shakes on a click does not drag, as on the tree.
    if (!DragArmed || !Shown ||
        (event->position().toPoint() - PressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    DragArmed = false;
    Host.StartDrag(*Shown, event->globalPosition().toPoint());
}

void PagePicture::mouseReleaseEvent(QMouseEvent *event)
{
    DragArmed = false;
    Released(event->button(), event->globalPosition().toPoint());
}

void PagePicture::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click comes as this event alone: it never arms a drag.
    DragArmed = false;
    if (event->button() == Qt::LeftButton)
        DoubleClick();
}
