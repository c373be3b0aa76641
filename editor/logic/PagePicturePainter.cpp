#include "PagePicturePainter.h"

#include "BusPageGeometry.h"
#include "PageCaptions.h"
#include "RackPageGeometry.h"

#include <QFontMetrics>
#include <QPainter>

const QColor PagePicturePainter::kSelected(255, 0, 0);
const QColor PagePicturePainter::kModuleFrame(0, 128, 0);
const QColor PagePicturePainter::kFunctionFrame(0, 0, 0);
const QColor PagePicturePainter::kBoxes(255, 255, 255);

QFont PagePicturePainter::CaptionFont(bool bold)
{
    QFont font;
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

void PagePicturePainter::OpaqueText(QPainter &painter, const QPoint &topLeft, const QString &text,
                                    const QColor &background)
{
    const QFontMetrics metrics(painter.font());
    const QRect box(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height()));
    painter.fillRect(box, background);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

namespace {

void stretched(QPainter &painter, const QImage &bitmap, const QSize &size)
{
    if (!bitmap.isNull())
        painter.drawImage(QRect(QPoint(0, 0), size), bitmap);
}

// The frame and the two indicator boxes of a function or UGA picture.
void frameAndBoxes(QPainter &painter, bool uga, bool selected)
{
    const QColor line = selected ? PagePicturePainter::kSelected : PagePicturePainter::kFunctionFrame;
    const QColor fill = selected ? PagePicturePainter::kSelected : PagePicturePainter::kBoxes;
    painter.setPen(QPen(line, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(RackPageGeometry::Frame(uga));
    for (const QRect &box : RackPageGeometry::IndicatorBoxes(uga))
        painter.fillRect(box, fill);
}

void rackPicture(QPainter &painter, const QImage &bitmap, const QString &caption, bool uga, bool selected)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    stretched(painter, bitmap, uga ? RackPageGeometry::kUgaSize : RackPageGeometry::kFunctionSize);
    painter.setFont(PagePicturePainter::CaptionFont(true));
    painter.setPen(Qt::black);
    PagePicturePainter::OpaqueText(painter, RackPageGeometry::CaptionPoint(uga), caption, Qt::white);
    frameAndBoxes(painter, uga, selected);
    painter.restore();
}

} // namespace

void PagePicturePainter::Module(QPainter &painter, const QImage &bitmap, int number, bool selected)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    stretched(painter, bitmap, BusPageGeometry::kModuleSize);
    painter.setFont(CaptionFont(false));
    painter.setPen(Qt::black);
    OpaqueText(painter, BusPageGeometry::ModuleNumberPoint(number), PageCaptions::ModuleNumber(number), kModuleFrame);
    painter.setPen(QPen(selected ? kSelected : kModuleFrame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(BusPageGeometry::ModuleFrame());
    painter.restore();
}

void PagePicturePainter::Channel(QPainter &painter, const QImage &bitmap, const QString &caption)
{
    painter.save();
    stretched(painter, bitmap, BusPageGeometry::kChannelPictureSize);
    painter.setFont(CaptionFont(false));
    painter.setPen(Qt::black);
    OpaqueText(painter, BusPageGeometry::ChannelCaptionPoint(), caption, Qt::white);
    painter.restore();
}

void PagePicturePainter::Function(QPainter &painter, const QImage &bitmap, const QString &caption, bool selected)
{
    rackPicture(painter, bitmap, caption, false, selected);
}

void PagePicturePainter::Uga(QPainter &painter, const QImage &bitmap, const QString &caption, bool selected)
{
    rackPicture(painter, bitmap, caption, true, selected);
}
