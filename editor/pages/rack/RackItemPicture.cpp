/*
 * Draws a rack card from its stored state and turns raw mouse events into handler calls: a press
 * is remembered, a move far enough becomes a drag start, a release a click or a right-button
 * request. Detach clears Owner, so each call tests it first.
 */
#include "RackItemPicture.h"

#include "PagePicturePainter.h"
#include "RackPageGeometry.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

RackItemPicture::RackItemPicture(QWidget *parent, Handler &handler, bool uga)
    : QWidget(parent), Owner(&handler), Uga(uga)
{
    resize(uga ? RackPageGeometry::kUgaSize : RackPageGeometry::kFunctionSize);
    // Qt then skips erasing the background, so paintEvent must cover the whole widget itself;
    // hence its grey fill when there is no bitmap.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

RackItemPicture::~RackItemPicture() = default;

void RackItemPicture::SetBitmap(const QImage &bitmap)
{
    Bitmap = bitmap;
    update();
}

void RackItemPicture::SetCaption(const QString &caption)
{
    if (caption == CaptionText)
        return;
    CaptionText = caption;
    update();
}

void RackItemPicture::SetSelected(bool selected)
{
    if (selected == Selected)
        return;
    Selected = selected;
    update();
}

bool RackItemPicture::DragOver(TAdresse *dragged, const QPoint &)
{
    return Owner && Owner->PictureDragOver(dragged);
}

void RackItemPicture::Drop(TAdresse *dragged, const QPoint &)
{
    if (Owner)
        Owner->PictureDrop(dragged);
}

void RackItemPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A card without its face (an unknown kind) still shows a plain card.
    if (Bitmap.isNull())
        painter.fillRect(rect(), QColor(220, 220, 220));
    if (Uga)
        PagePicturePainter::Uga(painter, Bitmap, CaptionText, Selected);
    else
        PagePicturePainter::Function(painter, Bitmap, CaptionText, Selected);
}

void RackItemPicture::mousePressEvent(QMouseEvent *event)
{
    LeftDown = event->button() == Qt::LeftButton;
    PressPos = event->position().toPoint();
    if (Owner)
        Owner->PictureMouseDown(event->button());
}

// With a start distance of 10, a press at (20, 10) moved to (26, 13) counts 6 + 3 = 9 and starts
// nothing; (26, 14) counts 10 and does.
void RackItemPicture::mouseMoveEvent(QMouseEvent *event)
{
    // A hand that shakes on a click does not move a card.
    if (!LeftDown || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - PressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the handler runs, so one press starts at most one drag.
    LeftDown = false;
    if (Owner)
        Owner->PictureDragStart(event->globalPosition().toPoint());
}

void RackItemPicture::mouseReleaseEvent(QMouseEvent *event)
{
    LeftDown = false;
    if (!Owner)
        return;
    // A left button released outside the card is no click, whereas the right button counts
    // wherever it is released.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Owner->PictureClick();
    else if (event->button() == Qt::RightButton)
        Owner->PictureRightUp(event->globalPosition().toPoint());
}

void RackItemPicture::mouseDoubleClickEvent(QMouseEvent *event)
{
    LeftDown = false;
    if (Owner && event->button() == Qt::LeftButton)
        Owner->PictureDoubleClick();
}
