/*
 * Draws the module and channel pictures with QPainter calls and registers them by name with the
 * picture factory. Each drawing function works in fixed design units, 49 x 33 for the module and
 * 80 x 50 for a channel, and the registered callback scales the painter to the size asked for
 * before calling it. Channel callbacks draw the common plate first and the symbol over it. The
 * functions set the pen and brush they need and do not restore them, so the order of calls inside
 * each one matters.
 */
#include "BusPictures.h"

#include "BusPageGeometry.h"
#include "PictureFactory.h"

#include <QPainter>
#include <QPolygonF>

#include <functional>

namespace {

const QColor kOutline(40, 40, 40);

void module(QPainter &p)
{
    // Body, its terminal blocks along both long sides and the power lamp.
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(228, 224, 210));
    // A pen one unit wide, centred on edges at 0.5 and 48.5 across and 0.5 and 32.5 down, covers 0
    // to 49 and 0 to 33: the whole picture and nothing outside it.
    p.drawRect(QRectF(0.5, 0.5, 48, 32));
    p.setBrush(QColor(70, 110, 170));
    p.drawRect(QRectF(0.5, 0.5, 48, 6));
    p.setBrush(QColor(200, 200, 200));
    // The lower right corner stays free for the module's number.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(6 + 9 * i, 3.5), 2, 2);
    // The last of these four starts at 3.5 + 7 * 3 = 24.5 and ends at 28.5, which keeps the right
    // part of the lower edge clear.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(3.5 + 7 * i, 27.5, 4, 3));
    p.setBrush(QColor(0, 200, 0));
    p.drawEllipse(QPointF(6, 13), 2.5, 2.5);
    QFont font = p.font();
    // The pixel size is in design units, so the text scales with the rest of the picture.
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kOutline);
    p.drawText(QRectF(3, 17, 28, 9), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RTX4"));
}

// A closed outline through the points, filled with the painter's brush.
void shape(QPainter &p, std::initializer_list<QPointF> points)
{
    // drawPolygon joins the last point to the first, so callers do not repeat it.
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

// The plate every channel picture is drawn on.
void plate(QPainter &p)
{
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(238, 238, 232));
    // As with the module's body, the half-unit offset makes the border fill 0 to 80 by 0 to 50
    // exactly.
    p.drawRect(QRectF(0.5, 0.5, 79, 49));
}

// The red box, the white window and the dot share the centre (56, 35.5); move one and the others
// have to follow.
void manualCallPoint(QPainter &p)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(210, 20, 20));
    p.drawRoundedRect(QRectF(44, 24, 24, 23), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(49, 29, 14, 13));
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(56, 35.5), 2.5, 2.5);
}

void positionControl(QPainter &p)
{
    // A door leaf on its hinge with the contact that watches it.
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(190, 150, 100));
    shape(p, {{40, 46}, {40, 24}, {56, 28}, {56, 46}});
    // Two strokes meeting at (66, 41) make a green tick beside the door.
    p.setPen(QPen(QColor(0, 140, 0), 2.5));
    p.drawLine(QPointF(62, 36), QPointF(66, 41));
    p.drawLine(QPointF(66, 41), QPointF(75, 28));
}

void unsupervisedInput(QPainter &p)
{
    // An open contact.
    p.setPen(QPen(QColor(20, 70, 160), 2));
    p.drawLine(QPointF(30, 40), QPointF(44, 40));
    // The arm ends at (60, 30), ten units above the right-hand contact at (62, 40), so the gap
    // reads as open.
    p.drawLine(QPointF(44, 40), QPointF(60, 30));
    p.drawLine(QPointF(62, 40), QPointF(76, 40));
    p.setBrush(QColor(20, 70, 160));
    p.drawEllipse(QPointF(44, 40), 2, 2);
    p.drawEllipse(QPointF(62, 40), 2, 2);
}

void technicalAlarm(QPainter &p)
{
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(250, 200, 0));
    shape(p, {{58, 22}, {72, 47}, {44, 47}});
    p.setPen(QPen(kOutline, 2.5));
    p.drawLine(QPointF(58, 30), QPointF(58, 39));
    // The wide pen turns this single point into the dot of an exclamation mark, under the stroke
    // that ends at y 39.
    p.drawPoint(QPointF(58, 43));
}

void safetyDevice(QPainter &p)
{
    // A fire damper: a duct with its blade across.
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(200, 200, 205));
    p.drawRect(QRectF(38, 26, 34, 20));
    p.setPen(QPen(QColor(220, 110, 0), 3));
    p.drawLine(QPointF(44, 44), QPointF(66, 28));
    p.setBrush(QColor(220, 110, 0));
    // Without a pen the pivot is a plain disc. Its centre (55, 36) is both the middle of the duct
    // and the midpoint of the blade.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(55, 36), 2.5, 2.5);
}

void sounder(QPainter &p)
{
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(210, 30, 30));
    shape(p, {{36, 31}, {42, 31}, {52, 24}, {52, 46}, {42, 39}, {36, 39}});
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(210, 30, 30), 2));
    // Qt counts arc angles in sixteenths of a degree from three o'clock, so each arc runs from -60
    // to +60 degrees and bulges to the right. All three are centred on y 35, the middle of the
    // horn's mouth, and their right edges lie at x 60, 68 and 76, evenly spaced.
    p.drawArc(QRectF(50, 28, 10, 14), -60 * 16, 120 * 16);
    p.drawArc(QRectF(52, 23, 16, 24), -60 * 16, 120 * 16);
    p.drawArc(QRectF(54, 18, 22, 34), -60 * 16, 120 * 16);
}

void relay(QPainter &p)
{
    // Its coil and the contact it moves.
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(120, 170, 230));
    p.drawRect(QRectF(32, 28, 14, 16));
    p.drawLine(QPointF(39, 24), QPointF(39, 28));
    p.drawLine(QPointF(39, 44), QPointF(39, 48));
    // The dashed line stands for the mechanical link from the coil's right edge, x 46, towards the
    // contact arm.
    p.setPen(QPen(kOutline, 1, Qt::DashLine));
    p.drawLine(QPointF(46, 36), QPointF(58, 36));
    p.setPen(QPen(kOutline, 2));
    p.drawLine(QPointF(56, 46), QPointF(56, 40));
    // The arm stops at (70, 30), ten units above the fixed contact that starts at (70, 40): the
    // contact is drawn open.
    p.drawLine(QPointF(56, 40), QPointF(70, 30));
    p.drawLine(QPointF(70, 40), QPointF(70, 46));
}

void notUsed(QPainter &p)
{
    p.setPen(QPen(QColor(150, 150, 150), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(40, 24, 28, 22));
    p.setPen(QPen(QColor(150, 150, 150), 2));
    p.drawLine(QPointF(46, 29), QPointF(62, 41));
    p.drawLine(QPointF(62, 29), QPointF(46, 41));
}

void powerSupply(QPainter &p)
{
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(60, 170, 60));
    p.drawRect(QRectF(36, 28, 32, 18));
    p.setBrush(kOutline);
    // The terminal starts at x 68, where the body ends, and is centred on the same height, y 37.
    p.drawRect(QRectF(68, 33, 4, 8));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(41, 37), QPointF(47, 37));
    p.drawLine(QPointF(44, 34), QPointF(44, 40));
    p.drawLine(QPointF(57, 37), QPointF(63, 37));
}

// A box with an arrow into it (an input of the panel) or out of it (an output).
void systemChannel(QPainter &p, bool outward)
{
    const QColor colour = outward ? QColor(120, 40, 150) : QColor(20, 90, 170);
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(225, 225, 235));
    p.drawRect(QRectF(52, 24, 22, 22));
    p.setPen(QPen(colour, 3));
    // The shaft runs one unit into the arrowhead so that no gap shows: inward it ends at 58 and
    // the head starts at 57, outward it ends at 42 and the head starts at 43. With the box from x
    // 52 to 74, the inward tip at 66 lies inside it and the outward tip at 34 outside.
    p.drawLine(QPointF(outward ? 60 : 34, 35), QPointF(outward ? 42 : 58, 35));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    if (outward)
        shape(p, {{34, 35}, {43, 29}, {43, 41}});
    else
        shape(p, {{66, 35}, {57, 29}, {57, 41}});
}

} // namespace

void BusPictures::Register(PictureFactory &pictures)
{
    const QSize moduleSize = BusPageGeometry::kModuleSize;
    pictures.Register(QStringLiteral("ImageRTX4"), moduleSize, [moduleSize](QPainter &p, const QSize &size) {
        // The casts keep the division from being done in integers, where any size smaller than the
        // design would give a factor of 0. At 98 x 66 both factors are 2.
        p.scale(size.width() / double(moduleSize.width()), size.height() / double(moduleSize.height()));
        module(p);
    });
    const QSize channelSize = BusPageGeometry::kChannelPictureSize;
    // ChannelPanel::Refresh looks a channel's picture up by its GetBitmapName, so these names have
    // to match what the channels answer.
    const std::pair<const char *, std::function<void(QPainter &)>> channels[] = {
        {"ImageDM", manualCallPoint},
        {"ImageCP", positionControl},
        {"ImageEntreeNS", unsupervisedInput},
        {"ImageAlarmTech", technicalAlarm},
        {"ImageDas", safetyDevice},
        {"ImageSirene", sounder},
        {"ImageRelais", relay},
        {"ImageNonUtil", notUsed},
        {"ImageAlim", powerSupply},
        {"ImageEntreeSys", [](QPainter &p) { systemChannel(p, false); }},
        {"ImageSortieSys", [](QPainter &p) { systemChannel(p, true); }},
    };
    for (const auto &[name, symbol] : channels) {
        // The callback holds its own copies of the size and the symbol, because the table is gone
        // once Register returns.
        pictures.Register(QString::fromLatin1(name), channelSize,
                          [channelSize, symbol](QPainter &p, const QSize &size) {
                              p.scale(size.width() / double(channelSize.width()),
                                      size.height() / double(channelSize.height()));
                              // The plate is opaque and would cover the symbol if drawn after it.
                              plate(p);
                              symbol(p);
                          });
    }
}
