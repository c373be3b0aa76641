/*
 * Fetches the pixmap once, in the constructor, and repaints from it at the widget's current size.
 */
#include "NamedPicture.h"

#include "PictureFactory.h"

#include <QPainter>

NamedPicture::NamedPicture(QWidget *parent, const PictureFactory &pictures, const QString &name, const QRect &place)
    : QWidget(parent), PictureName(name), Picture(pictures.Picture(name, place.size()))
{
    setObjectName(name);
    setGeometry(place);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NamedPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A null pixmap draws nothing, so the page behind shows through.
    if (!Picture.isNull())
        painter.drawPixmap(rect(), Picture);
}
