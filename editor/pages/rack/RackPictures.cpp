/*
 * Draws the rack page's pictures with QPainter and registers each painter with the picture factory
 * under a name and a size. Function cards share one routine fed by a table of plate colours, codes
 * and symbols, and the frame parts share the rail. Cards and backgrounds first scale the painter
 * to a design size and then use fixed coordinates, whereas the frame parts compute from the size
 * they are given. The helpers leave their pen, brush and font set on the painter, so each drawing
 * step has to set what it depends on.
 */
#include "RackPictures.h"

#include "PictureFactory.h"
#include "RackPageGeometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <functional>

namespace {

const QColor kMetalLight(232, 234, 236);
const QColor kMetalDark(186, 190, 196);
const QColor kOutline(70, 74, 80);
const QColor kRail(44, 62, 84);
const QColor kRailLight(78, 100, 126);

// The face every card shares: brushed metal, a darker handle strip on the left.
void cardFace(QPainter &p, const QSize &size)
{
    // The size is in the painter's current units; the cards pass their design size after scaling,
    // so the gradient still spans the whole face.
    QLinearGradient metal(0, 0, 0, size.height());
    metal.setColorAt(0, kMetalLight);
    metal.setColorAt(1, kMetalDark);
    p.fillRect(QRect(QPoint(0, 0), size), metal);
    p.fillRect(QRect(0, 0, 4, size.height()), kOutline);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the one-pixel pen on the border pixels, so no side of the
    // outline is cut off: a width of 190 gives edges at 0.5 and 189.5.
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
}

// A lamp: a coloured disc with a light spot.
void lamp(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    // The spot has a third of the lamp's radius and sits a third up and to the left: for radius 3
    // it is a disc of radius 1 at (-1, -1), well inside the lamp.
    p.drawEllipse(centre + QPointF(-radius / 3, -radius / 3), radius / 3, radius / 3);
}

// Pixel sizes follow the painter's scale like the shapes do, so the text keeps its proportion to
// the card.
QFont boldFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// What tells the kinds apart: the colour of the name plate, its short name and a symbol.
struct FunctionLook {
    // The name the picture is registered under.
    const char *Name;
    QColor Plate;
    // Read as Latin-1 when it is drawn, so it must stay within that character set.
    const char *Code;
    // Called with a 26 x 26 box in card units. It must set its own pen and brush, since those of
    // the plate and its text are still on the painter.
    std::function<void(QPainter &, const QRectF &)> Symbol;
};

// The CP and SCP cards share this square with a diagonal; the green dot in the lower right corner,
// drawn when checked is true, is the symbol's one difference.
void symbolDamper(QPainter &p, const QRectF &box, bool checked)
{
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(3, 3, -3, -3));
    p.drawLine(QPointF(box.left() + 5, box.bottom() - 5), QPointF(box.right() - 5, box.top() + 5));
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 255, 120));
        p.drawEllipse(QPointF(box.right() - 4, box.bottom() - 4), 3, 3);
    }
}

void symbolLetter(QPainter &p, const QRectF &box, const QString &letter)
{
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box.adjusted(2, 2, -2, -2));
    p.setFont(boldFont(12));
    p.drawText(box, Qt::AlignCenter, letter);
}

// An open contact: with the box at (62, 6), the wires run at y 22 from x 64 to 71 and from 80 to
// 86, and the lever goes from (71, 22) up to (80, 11). Its end stays above the second wire, which
// leaves the gap visible.
void symbolBreak(QPainter &p, const QRectF &box)
{
    p.setPen(QPen(Qt::white, 2));
    const qreal y = box.center().y() + 3;
    p.drawLine(QPointF(box.left() + 2, y), QPointF(box.left() + 9, y));
    p.drawLine(QPointF(box.left() + 9, y), QPointF(box.right() - 8, box.top() + 5));
    p.drawLine(QPointF(box.right() - 8, y), QPointF(box.right() - 2, y));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(box.left() + 9, y), 1.5, 1.5);
}

void symbolButton(QPainter &p, const QRectF &box)
{
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(box.center(), 8, 8);
    p.setBrush(QColor(255, 120, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(box.center(), 4, 4);
}

void symbolBell(QPainter &p, const QRectF &box)
{
    QPainterPath bell;
    const QPointF c = box.center();
    bell.moveTo(c.x() - 8, c.y() + 6);
    // The control points lie 10 above the centre, but the curve only reaches 6 above it. Closing
    // the path draws the flat rim 6 below the centre, and the clapper hangs just under that.
    bell.cubicTo(c.x() - 7, c.y() - 10, c.x() + 7, c.y() - 10, c.x() + 8, c.y() + 6);
    bell.closeSubpath();
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(255, 230, 120));
    p.drawPath(bell);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(c.x(), c.y() + 8), 2, 2);
}

void symbolMask(QPainter &p, const QRectF &box)
{
    const QPointF c = box.center();
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath eye;
    eye.moveTo(c.x() - 10, c.y());
    // A quadratic curve rises to half its control point's height, so each lid stands 4.5 from the
    // centre line and the pupil of radius 3 fits between them.
    eye.quadTo(c.x(), c.y() - 9, c.x() + 10, c.y());
    eye.quadTo(c.x(), c.y() + 9, c.x() - 10, c.y());
    p.drawPath(eye);
    p.drawEllipse(c, 3, 3);
    p.drawLine(QPointF(c.x() - 9, c.y() + 8), QPointF(c.x() + 9, c.y() - 8));
}

void symbolWarning(QPainter &p, const QRectF &box)
{
    const QPointF c = box.center();
    QPolygonF triangle({QPointF(c.x(), c.y() - 10), QPointF(c.x() + 11, c.y() + 9), QPointF(c.x() - 11, c.y() + 9)});
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(triangle);
    p.setFont(boldFont(12));
    // The text box runs from 6 above the centre to 9 below, which puts the mark 1.5 under the
    // centre, where the triangle is wider.
    p.drawText(QRectF(c.x() - 6, c.y() - 6, 12, 15), Qt::AlignCenter, QStringLiteral("!"));
}

const std::array<FunctionLook, 9> &functionLooks()
{
    // Built on the first call and kept until the program ends. The painters made in Register hold
    // references to these entries, so the table must not become a local or a temporary.
    static const std::array<FunctionLook, 9> looks = {{
        {"ImageFctCp", QColor(196, 58, 40), "CP", [](QPainter &p, const QRectF &b) { symbolDamper(p, b, true); }},
        {"ImageFctSCp", QColor(214, 118, 28), "SCP", [](QPainter &p, const QRectF &b) { symbolDamper(p, b, false); }},
        {"ImageFctCatB", QColor(52, 108, 190), "CAT B",
         [](QPainter &p, const QRectF &b) { symbolLetter(p, b, QStringLiteral("B")); }},
        {"ImageFctRupt", QColor(140, 60, 160), "RUPT", symbolBreak},
        {"ImageFctSBtn", QColor(40, 140, 76), "BTN", symbolButton},
        {"ImageFctUGAIGH", QColor(190, 150, 20), "IGH", symbolBell},
        {"ImageFctRepInf", QColor(36, 132, 150), "REP", [](QPainter &p, const QRectF &b) {
             symbolLetter(p, b, QStringLiteral("i"));
         }},
        {"ImageFctMask", QColor(104, 104, 110), "MASQ", symbolMask},
        {"ImageFctAT", QColor(168, 40, 92), "AT", symbolWarning},
    }};
    return looks;
}

// A function card: the name plate on the left, the caption and its two boxes on the right.
void functionCard(QPainter &p, const QSize &size, const FunctionLook &look)
{
    // From here on the units are those of a 190 x 38 card: a request for 380 x 76 doubles
    // everything. The axes scale separately, so another aspect ratio stretches the card.
    p.scale(size.width() / 190.0, size.height() / 38.0);
    cardFace(p, RackPageGeometry::kFunctionSize);
    // The plate ends at x 96 and the lamps begin at 96.5. Inside it the code's box runs from x 12
    // to 60 and the symbol's from 62 to 88, so a wider code needs both moved.
    const QRectF plate(8, 4, 88, 30);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(look.Plate);
    p.drawRoundedRect(plate, 3, 3);
    p.setPen(Qt::white);
    p.setFont(boldFont(11));
    p.drawText(QRectF(12, 4, 48, 30), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(look.Code));
    look.Symbol(p, QRectF(62, 6, 26, 26));
    // The card's own two lamps, by the boxes.
    lamp(p, QPointF(98.5, 7), 2, QColor(40, 200, 60));
    lamp(p, QPointF(98.5, 31), 2, QColor(240, 180, 0));
}

void ugaCard(QPainter &p, const QSize &size)
{
    // The design height is that of four function cards, 4 x 38 = 152, in line with the four slots
    // the unit fills.
    p.scale(size.width() / 190.0, size.height() / 152.0);
    cardFace(p, RackPageGeometry::kUgaSize);
    // The speaker grille of the alarm unit.
    const QRectF plate(10, 8, 170, 100);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(60, 64, 72));
    p.drawRoundedRect(plate, 6, 6);
    p.setPen(QPen(QColor(110, 116, 126), 1));
    // The radii are 9, 18, 27 and 36. The largest ring spans x 20 to 92 and y 22 to 94, inside the
    // plate and clear of the lettering that starts at x 100.
    for (int ring = 1; ring <= 4; ++ring)
        p.drawEllipse(QPointF(56, 58), ring * 9.0, ring * 9.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 32, 36));
    p.drawEllipse(QPointF(56, 58), 6, 6);
    p.setPen(QColor(255, 200, 40));
    p.setFont(boldFont(22));
    p.drawText(QRectF(100, 24, 76, 32), Qt::AlignCenter, QStringLiteral("UGA"));
    p.setPen(QColor(220, 220, 220));
    p.setFont(boldFont(10));
    p.drawText(QRectF(100, 56, 76, 16), Qt::AlignCenter, QStringLiteral("ÉVACUATION"));
    // Its lamps: supply, alarm, fault, and the key of the restricted alarm.
    lamp(p, QPointF(112, 90), 4, QColor(40, 200, 60));
    lamp(p, QPointF(130, 90), 4, QColor(230, 30, 30));
    lamp(p, QPointF(148, 90), 4, QColor(240, 180, 0));
    // The key switch sits below the plate, which ends at y 108: its disc spans y 121 to 139, and
    // the slot from 123 to 137 stays within it.
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(200, 170, 60));
    p.drawEllipse(QPointF(60, 130), 9, 9);
    p.setPen(QPen(kOutline, 2));
    p.drawLine(QPointF(60, 123), QPointF(60, 137));
}

// The rails and posts of the cabinet around the cards.
void rail(QPainter &p, const QSize &size, Qt::Orientation orientation)
{
    const bool across = orientation == Qt::Horizontal;
    // The shading runs across the rail, not along it: the gradient ends at (0, height) for a
    // horizontal rail and at (width, 0) for a vertical one.
    QLinearGradient shade(0, 0, across ? 0 : size.width(), across ? size.height() : 0);
    shade.setColorAt(0, kRailLight);
    shade.setColorAt(0.5, kRail);
    shade.setColorAt(1, kRailLight.darker(130));
    p.fillRect(QRect(QPoint(0, 0), size), shade);
    // Mounting holes along the rail.
    p.setPen(QPen(QColor(20, 28, 40), 1));
    p.setBrush(QColor(12, 18, 26));
    const int length = across ? size.width() : size.height();
    // The first hole is at 14 and the rest follow every 24, stopping short of the last 8 pixels: a
    // length of 100 gives 14, 38, 62 and 86.
    for (int at = 14; at < length - 8; at += 24) {
        // On a horizontal rail the holes keep 8 pixels from the bottom edge, which rackTop relies
        // on; on a vertical one they are centred.
        const QPointF centre = across ? QPointF(at, size.height() - 8) : QPointF(size.width() / 2.0, at);
        p.drawRoundedRect(QRectF(centre - QPointF(3, 2), QSizeF(6, 4)), 1, 1);
    }
}

void rackTop(QPainter &p, const QSize &size)
{
    // The rail fills the whole picture, so it has to come before anything drawn on it.
    rail(p, size, Qt::Horizontal);
    // A plate for the rack's number.
    p.setPen(QPen(QColor(20, 28, 40), 1));
    p.setBrush(QColor(30, 44, 60));
    // The plate ends 12 pixels above the bottom edge and the holes begin 10 above it, so the two
    // do not touch. Sideways it follows the width: at 500 it runs from x 220 to 330.
    p.drawRoundedRect(QRectF(size.width() * 0.44, 2, size.width() * 0.22, size.height() - 14), 4, 4);
}

void rackBottom(QPainter &p, const QSize &size)
{
    rail(p, size, Qt::Horizontal);
    // Ventilation slots across the bottom plate, clear of the print button on the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 22, 32));
    for (int row = 0; row < 3; ++row) {
        // A slot is drawn only if it ends before three quarters of the width: at 400 the limit is
        // 300, so the slots start at 24, 76, 128, 180 and 232. The rows do not follow the height;
        // they take y 16 to 63.
        for (int x = 24; x + 40 < size.width() * 0.75; x += 52)
            p.drawRoundedRect(QRectF(x, 16 + row * 20, 40, 7), 3, 3);
    }
}

// Rack 1's control face: display, lamps, keys and the access key switch.
void fondControl(QPainter &p, const QSize &size)
{
    // All coordinates below are in a 395 x 304 design, whatever size is asked for.
    p.scale(size.width() / 395.0, size.height() / 304.0);
    QLinearGradient face(0, 0, 0, 304);
    face.setColorAt(0, QColor(214, 218, 222));
    face.setColorAt(1, QColor(176, 182, 190));
    p.fillRect(QRectF(0, 0, 395, 304), face);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 394, 303));

    p.setBrush(QColor(196, 36, 30));
    p.setPen(Qt::NoPen);
    // Starts one unit inside the face, so the outline drawn before it stays visible around the
    // band.
    p.drawRect(QRectF(1, 1, 393, 26));
    p.setPen(Qt::white);
    p.setFont(boldFont(16));
    p.drawText(QRectF(12, 1, 200, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SOLVANE"));
    p.setFont(boldFont(12));
    p.drawText(QRectF(200, 1, 183, 26), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("CMSI"));

    // The display.
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(QColor(36, 70, 40));
    p.drawRect(QRectF(20, 42, 230, 62));
    p.setPen(QColor(150, 255, 150));
    QFont mono = boldFont(12);
    // The hint guides Qt's choice of a substitute where the family named below is not installed.
    mono.setStyleHint(QFont::Monospace);
    mono.setFamily(QStringLiteral("Monospace"));
    p.setFont(mono);
    p.drawText(QRectF(30, 48, 210, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VEILLE"));
    p.drawText(QRectF(30, 74, 210, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("AUCUN DEFAUT"));

    // The general lamps with their names.
    struct Lamp {
        const char *Name;
        QColor Colour;
    };
    const std::array<Lamp, 5> lamps = {{{"SOUS TENSION", QColor(40, 200, 60)},
                                        {"FEU", QColor(230, 30, 30)},
                                        {"DEFAUT", QColor(240, 180, 0)},
                                        {"DERANGEMENT", QColor(240, 180, 0)},
                                        {"HORS SERVICE", QColor(240, 180, 0)}}};
    p.setFont(boldFont(9));
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        // Five rows of 13 put the lamp centres at y 49 to 101, level with the display, which spans
        // 42 to 104. A sixth row would run below it.
        const qreal y = 44 + 13.0 * static_cast<qreal>(i);
        lamp(p, QPointF(272, y + 5), 4, lamps[i].Colour);
        p.setPen(QColor(40, 40, 40));
        p.drawText(QRectF(282, y - 1, 110, 12), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(lamps[i].Name));
    }

    // The keypad.
    p.setFont(boldFont(11));
    // Sixteen characters, read row by row by the loops below: row 1, column 3 is index 7, the B.
    // The string must keep four characters for each row.
    const char *const keys = "123A456B789C*0#D";
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Keys of 36 x 28 on a pitch of 44 x 38 leave gaps of 8 and 10. The last key ends at
            // (192, 268), left of the action keys, which start at x 214.
            const QRectF key(24 + col * 44, 126 + row * 38, 36, 28);
            p.setPen(QPen(kOutline, 1));
            p.setBrush(QColor(244, 244, 244));
            p.drawRoundedRect(key, 4, 4);
            p.setPen(QColor(30, 30, 30));
            p.drawText(key, Qt::AlignCenter, QString(QLatin1Char(keys[row * 4 + col])));
        }
    }
    // The action keys and the key switch.
    const std::array<std::pair<const char *, QColor>, 3> actions = {{{"ARRET SIGNAL SONORE", QColor(240, 180, 0)},
                                                                     {"REARMEMENT", QColor(40, 140, 76)},
                                                                     {"ESSAI", QColor(52, 108, 190)}}};
    p.setFont(boldFont(9));
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // The same start and pitch as the keypad, so the three keys line up with its first three
        // rows at y 126, 164 and 202. The key switch takes the place beside the fourth.
        const QRectF key(214, 126 + 38.0 * static_cast<qreal>(i), 160, 28);
        p.setPen(QPen(kOutline, 1));
        p.setBrush(actions[i].second);
        p.drawRoundedRect(key, 4, 4);
        p.setPen(Qt::white);
        p.drawText(key, Qt::AlignCenter, QString::fromLatin1(actions[i].first));
    }
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(200, 170, 60));
    p.drawEllipse(QPointF(240, 260), 14, 14);
    p.setPen(QPen(kOutline, 3));
    p.drawLine(QPointF(240, 249), QPointF(240, 271));
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRectF(260, 250, 120, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ACCES NIVEAU 2"));
}

// Rack 1's supply plate above its four positions.
void fondSupply(QPainter &p, const QSize &size)
{
    p.scale(size.width() / 190.0, size.height() / 152.0);
    // The plate has the design size of the UGA card, so it can share that card's face.
    cardFace(p, RackPageGeometry::kUgaSize);
    p.setPen(QColor(40, 40, 40));
    p.setFont(boldFont(12));
    p.drawText(QRectF(10, 8, 170, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ALIMENTATION AES"));
    p.setFont(boldFont(10));
    const std::array<std::pair<const char *, QColor>, 3> lamps = {{{"SECTEUR", QColor(40, 200, 60)},
                                                                   {"BATTERIE", QColor(40, 200, 60)},
                                                                   {"DEFAUT AES", QColor(240, 180, 0)}}};
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        // The lamp centres fall at y 40, 58 and 76; each text box reaches 8 above and below its
        // lamp, which centres the name on it.
        const qreal y = 40 + 18.0 * static_cast<qreal>(i);
        lamp(p, QPointF(20, y), 5, lamps[i].second);
        p.setPen(QColor(40, 40, 40));
        p.drawText(QRectF(32, y - 8, 140, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(lamps[i].first));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 96, 104));
    // Slots 8 wide start at x 14 and repeat every 16 up to 158, the last start that passes the
    // test; it ends at 166, inside the card.
    for (int x = 14; x + 10 < 180; x += 16)
        p.drawRoundedRect(QRectF(x, 100, 8, 40), 3, 3);
}

} // namespace

void RackPictures::Register(PictureFactory &factory)
{
    for (const FunctionLook &look : functionLooks()) {
        // The entry is captured by reference, which holds because the table is static. The size
        // here is the one registered for the name, while the painter draws to the size it is
        // called with.
        factory.Register(QString::fromLatin1(look.Name), RackPageGeometry::kFunctionSize,
                         [&look](QPainter &p, const QSize &size) { functionCard(p, size, look); });
    }
    factory.Register(QStringLiteral("ImageUGA"), RackPageGeometry::kUgaSize, ugaCard);
    for (const RackPageGeometry::Picture &frame : RackPageGeometry::FramePictures()) {
        // Chosen by name, with the vertical rail for whatever is neither top nor bottom, so a new
        // frame part would be drawn as a side post until it gets a case here.
        PictureFactory::Painter paint;
        if (frame.Name == QLatin1String("ImageRackTop"))
            paint = rackTop;
        else if (frame.Name == QLatin1String("ImageRackBottom"))
            paint = rackBottom;
        else
            paint = [](QPainter &p, const QSize &size) { rail(p, size, Qt::Vertical); };
        factory.Register(frame.Name, frame.Place.size(), paint);
    }
    // These are the names for rack 1 alone, and each one other than Fond1 gets the supply plate.
    for (const RackPageGeometry::Picture &background : RackPageGeometry::Backgrounds(1))
        factory.Register(background.Name, background.Place.size(),
                         background.Name == QLatin1String("Fond1") ? PictureFactory::Painter(fondControl)
                                                                   : PictureFactory::Painter(fondSupply));
}
