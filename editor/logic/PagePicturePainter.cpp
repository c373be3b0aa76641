/*
 * Draws module, channel, function and UGA pictures in layers: the bitmap first, then the caption
 * on its opaque box, then any frame and boxes. Functions and UGA share one routine and differ only
 * in the geometry chosen by the uga flag. Places and sizes come from the geometry classes, and
 * each public picture method saves the painter's state and restores it, directly or through that
 * routine, so a caller can draw several in a row.
 */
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
    // The box is measured with the painter's current font, so the caller must set the font before
    // calling; the text takes the current pen.
    const QFontMetrics metrics(painter.font());
    const QRect box(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height()));
    painter.fillRect(box, background);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

namespace {

void stretched(QPainter &painter, const QImage &bitmap, const QSize &size)
{
    // The bitmap is scaled to the given size whatever its own, without keeping its proportions.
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

// The caption's bold font, smaller when the caption would reach past its width onto the frame (a
// two-digit rack and position, "Fonction30-32 ").
QFont rackCaptionFont(const QString &caption, bool uga)
{
    // The font starts at 11 pixels and shrinks one pixel at a time, but not below 8, even if the
    // caption is still too wide.
    constexpr int kSmallest = 8;
    QFont font = PagePicturePainter::CaptionFont(true);
    const int width = RackPageGeometry::CaptionWidth(uga);
    // The caption's trailing blank is left out of the measure, since it shows no ink and would
    // shrink the font needlessly.
    while (font.pixelSize() > kSmallest && QFontMetrics(font).horizontalAdvance(caption.trimmed()) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void rackPicture(QPainter &painter, const QImage &bitmap, const QString &caption, bool uga, bool selected)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    stretched(painter, bitmap, uga ? RackPageGeometry::kUgaSize : RackPageGeometry::kFunctionSize);
    painter.setFont(rackCaptionFont(caption, uga));
    painter.setPen(Qt::black);
    PagePicturePainter::OpaqueText(painter, RackPageGeometry::CaptionPoint(uga), caption, Qt::white);
    // The frame comes after the caption because the caption's opaque background, which includes
    // the trailing blank, could otherwise cover part of the line.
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
    // The number's background is the green of the unselected frame and stays green when the module
    // is selected; only the frame turns red.
    OpaqueText(painter, BusPageGeometry::ModuleNumberPoint(number), PageCaptions::ModuleNumber(number), kModuleFrame);
    painter.setPen(QPen(selected ? kSelected : kModuleFrame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(BusPageGeometry::ModuleFrame());
    painter.restore();
}

// Splits a text into lines no wider than the given width, each cut as late as possible. The loop
// ends because every cut is at index 1 or later, so the rest gets shorter each time. A text that
// fits, even an empty one, comes back as a single line.
QStringList PagePicturePainter::WrappedLines(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString rest = text;
    while (metrics.horizontalAdvance(rest) > width) {
        // The last blank, or the dash before a mode, that leaves a first line short enough.
        int cut = -1;
        for (int i = 1; i < rest.size(); ++i) {
            const QChar c = rest.at(i);
            if ((c == QLatin1Char(' ') || c == QLatin1Char('-')) && metrics.horizontalAdvance(rest.left(i)) <= width)
                cut = i;
        }
        // No blank or dash leaves a short enough start, so the rest stays whole as the last line
        // and may be wider than the width.
        if (cut < 0)
            break;
        lines.append(rest.left(cut));
        // A blank at the cut is dropped, while a dash opens the next line: "AB CD" cut at 2 leaves
        // "CD", "AB-CD" leaves "-CD". The search starts at 1, so that leading dash is not chosen
        // again.
        rest = rest.mid(rest.at(cut) == QLatin1Char(' ') ? cut + 1 : cut);
    }
    lines.append(rest);
    return lines;
}

void PagePicturePainter::Channel(QPainter &painter, const QImage &bitmap, const QString &caption)
{
    painter.save();
    stretched(painter, bitmap, BusPageGeometry::kChannelPictureSize);
    painter.setFont(CaptionFont(false));
    painter.setPen(Qt::black);
    // A caption wider than the picture goes on to a second line rather than being cut.
    const QFontMetrics metrics(painter.font());
    QPoint at = BusPageGeometry::ChannelCaptionPoint();
    for (const QString &line : WrappedLines(caption, metrics, BusPageGeometry::kChannelPictureSize.width())) {
        OpaqueText(painter, at, line, Qt::white);
        // The step equals the height of the box OpaqueText fills, so the backgrounds of two lines
        // meet without a gap.
        at.ry() += metrics.height();
    }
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
