/*
 * Paints the editor's pictures in code and keeps the results. The constructor registers a painter
 * under each name, and other code can add more through Register. A request finds the painter, runs
 * it on a transparent pixmap and caches the drawing by name and size. Tree icons take the same
 * path by index and are then kept a second time as QIcon. Both stores fill up inside const
 * methods, so Register has to clear what a new painter makes stale.
 */
#include "PictureFactory.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

constexpr QSize kIcon(16, 16);

// A tree icon's index is its position here, hence the null filler at 0. The order must match the
// indices used in RegisterOwn: 8 is "Rack" here and rackIcon there. Raising kLastTreeIcon without
// adding a name would leave a null pointer at the end.
const std::array<const char *, PictureFactory::kLastTreeIcon + 1> kTreeIconNames = {
    nullptr,        "CMSI",       "ECS",        "Bus",      "RTX4",      "VoieNonConfiguree", "VoieEntree",
    "VoieSortie",   "Rack",       "Fonction",   "UGA",      "Zone",      "DebutScenario",
};

// A small cabinet: the CMSI and the ECS differ by colour and the letter on their face.
void cabinet(QPainter &p, const QColor &body, const QString &letter)
{
    p.setPen(QColor(40, 40, 40));
    p.setBrush(body);
    // The half coordinates centre the one-wide outline on whole pixels, 1 to 14, so antialiasing
    // does not blur it at 16 x 16.
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, letter);
}

void busIcon(QPainter &p)
{
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawLine(2, 8, 14, 8);
    p.setPen(QPen(QColor(200, 120, 0), 2));
    for (int x : {4, 8, 12})
        p.drawLine(x, 4, x, 12);
}

void moduleIcon(QPainter &p)
{
    p.setPen(QColor(30, 30, 30));
    p.setBrush(QColor(230, 230, 210));
    p.drawRect(QRectF(2.5, 3.5, 11, 9));
    p.setBrush(QColor(0, 150, 0));
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(3.5 + 2 * i, 10, 1, 1.5));
}

// A channel: a line with an arrow into the module (input), out of it (output) or none.
void channelIcon(QPainter &p, int direction)
{
    const QColor colour = direction == 0 ? QColor(0, 120, 200) : direction == 1 ? QColor(200, 40, 40) : QColor(120, 120, 120);
    p.setPen(QPen(colour, 2));
    p.drawLine(2, 8, 14, 8);
    QPainterPath arrow;
    if (direction == 0) {
        arrow.moveTo(2, 4);
        arrow.lineTo(7, 8);
        arrow.lineTo(2, 12);
    } else if (direction == 1) {
        arrow.moveTo(9, 4);
        arrow.lineTo(14, 8);
        arrow.lineTo(9, 12);
    } else {
        // Without a direction the path stays empty. The ring needs the coloured pen still set from
        // the line, so it is drawn here, before the code below removes that pen.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
        return;
    }
    p.setBrush(colour);
    // With the 2-wide pen still on, the arrow would grow past its points, and the output tip at 14
    // would run towards the icon's edge.
    p.setPen(Qt::NoPen);
    p.drawPath(arrow);
}

void rackIcon(QPainter &p)
{
    p.setPen(QColor(30, 30, 30));
    p.setBrush(QColor(85, 197, 159));
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(QColor(240, 240, 240));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(3.5 + 2.5 * i, 4.5, 1.5, 7));
}

void functionIcon(QPainter &p, bool uga)
{
    p.setPen(QColor(30, 30, 30));
    p.setBrush(uga ? QColor(240, 180, 40) : QColor(250, 250, 250));
    // Both bodies are centred on x = 8 (4.5 to 11.5 for a function, 1.5 to 14.5 for a UGA), so the
    // lamp and text lines below serve either one.
    p.drawRect(QRectF(uga ? 1.5 : 4.5, 1.5, uga ? 13 : 7, 13));
    p.setBrush(uga ? QColor(200, 0, 0) : QColor(0, 160, 0));
    p.drawEllipse(QPointF(8, 5), 1.5, 1.5);
    p.setPen(QColor(60, 60, 60));
    p.drawLine(QPointF(6, 9), QPointF(10, 9));
    p.drawLine(QPointF(6, 11), QPointF(10, 11));
}

void zoneIcon(QPainter &p)
{
    p.setPen(QPen(QColor(180, 0, 0), 1.5));
    p.setBrush(QColor(255, 220, 220));
    QPainterPath area;
    area.moveTo(2, 13);
    area.lineTo(4, 3);
    area.lineTo(13, 2);
    area.lineTo(14, 12);
    area.closeSubpath();
    p.drawPath(area);
    p.setBrush(QColor(220, 0, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(8.5, 7.5), 2, 2);
}

void scenarioStartIcon(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 140, 0));
    QPainterPath play;
    play.moveTo(4, 2);
    play.lineTo(13, 8);
    play.lineTo(4, 14);
    play.closeSubpath();
    p.drawPath(play);
}

// The start screen's picture: the panel's cabinet with its display, lamps and keypad.
void productPicture(QPainter &p, const QSize &size)
{
    p.scale(size.width() / 247.0, size.height() / 247.0);
    QLinearGradient sky(0, 0, 0, 247);
    sky.setColorAt(0, QColor(58, 110, 165));
    sky.setColorAt(1, QColor(20, 50, 90));
    p.fillRect(QRectF(0, 0, 247, 247), sky);

    QLinearGradient body(30, 0, 217, 0);
    body.setColorAt(0, QColor(205, 210, 215));
    body.setColorAt(1, QColor(160, 165, 172));
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(35, 22, 177, 203), 8, 8);

    p.setBrush(QColor(200, 30, 30));
    p.setPen(Qt::NoPen);
    // Painted after the body, this square-cornered band covers the cabinet's rounded top corners.
    p.drawRect(QRectF(35, 22, 177, 22));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(35, 22, 177, 22), Qt::AlignCenter, QStringLiteral("SOLVANE"));

    p.setPen(QPen(QColor(30, 30, 30), 1.5));
    p.setBrush(QColor(40, 70, 40));
    p.drawRect(QRectF(52, 56, 143, 44));
    p.setPen(QColor(150, 255, 150));
    font.setPixelSize(11);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRectF(58, 60, 131, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("CMSI 1  VEILLE"));
    p.drawText(QRectF(58, 78, 131, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Aucun défaut"));

    const std::array<QColor, 4> lamps = {QColor(0, 200, 0), QColor(255, 190, 0), QColor(230, 0, 0), QColor(255, 190, 0)};
    for (int i = 0; i < 4; ++i) {
        p.setPen(QColor(30, 30, 30));
        p.setBrush(lamps[static_cast<std::size_t>(i)]);
        p.drawEllipse(QPointF(64 + 40 * i, 118), 6, 6);
    }
    p.setBrush(QColor(235, 235, 235));
    for (int row = 0; row < 3; ++row) {
        // The last key ends at x = 186 and y = 203, inside the cabinet and clear of the red bar
        // that starts at y = 210.
        for (int col = 0; col < 4; ++col)
            p.drawRoundedRect(QRectF(58 + 34 * col, 138 + 24 * row, 26, 17), 3, 3);
    }
    p.setBrush(QColor(200, 30, 30));
    p.drawRoundedRect(QRectF(98, 210, 50, 9), 3, 3);
}

void toolButtonGlyph(QPainter &p, const QColor &body, const QString &letter)
{
    cabinet(p, body, letter);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 170, 0));
    // The badge goes over the finished cabinet. Centred at (13, 3) with radius 3, it just touches
    // the top and right edges of the 16 x 16 grid.
    p.drawEllipse(QPointF(13, 3), 3, 3);
    p.setPen(QPen(Qt::white, 1.2));
    p.drawLine(QPointF(11.5, 3), QPointF(14.5, 3));
    p.drawLine(QPointF(13, 1.5), QPointF(13, 4.5));
}

} // namespace

PictureFactory::PictureFactory()
{
    RegisterOwn();
}

void PictureFactory::Register(const QString &name, const QSize &size, Painter paint)
{
    // An existing name is replaced, so registering again changes a picture. Pixmaps already handed
    // out keep the old drawing.
    Pictures.insert(name, Entry{size, std::move(paint)});
    // Icons are stored by index, not by name, so all of them are dropped; TreeIcon rebuilds each
    // one when next asked.
    Icons.fill(std::nullopt);
    // Drop every cached drawing of that name.
    for (auto it = Cache.begin(); it != Cache.end();) {
        // The '@' ends the name in a key, so registering "Bus" drops "Bus@16x16" but would spare a
        // longer name that begins with "Bus". Erasing already returns the next entry, so only the
        // other branch advances.
        if (it.key().startsWith(name + QLatin1Char('@')))
            it = Cache.erase(it);
        else
            ++it;
    }
}

QSize PictureFactory::SizeOf(const QString &name) const
{
    const auto it = Pictures.constFind(name);
    // An unknown name gives an invalid size, which counts as empty and makes Picture return a null
    // pixmap.
    return it == Pictures.constEnd() ? QSize() : it->Size;
}

QStringList PictureFactory::Names() const
{
    QStringList names = Pictures.keys();
    names.sort();
    return names;
}

QPixmap PictureFactory::Picture(const QString &name) const
{
    return Picture(name, SizeOf(name));
}

QPixmap PictureFactory::Picture(const QString &name, const QSize &size) const
{
    const auto it = Pictures.constFind(name);
    if (it == Pictures.constEnd() || size.isEmpty())
        return {};
    // The size is part of the key, as in "BtnECS@16x16", so each requested size is painted afresh
    // and not stretched from another.
    const QString key = name + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                        QString::number(size.height());
    if (const auto cached = Cache.constFind(key); cached != Cache.constEnd())
        return *cached;
    QPixmap pixmap(size);
    // A new pixmap's pixels are undefined, and the icons leave part of their square unpainted.
    pixmap.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is copied into the cache; a pixmap should
        // not be copied while it is being painted.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        it->Paint(painter, size);
    }
    Cache.insert(key, pixmap);
    return pixmap;
}

QString PictureFactory::TreeIconName(int index)
{
    if (index < kFirstTreeIcon || index > kLastTreeIcon)
        return {};
    return QString::fromLatin1(kTreeIconNames[static_cast<std::size_t>(index)]);
}

QIcon PictureFactory::TreeIcon(int index) const
{
    if (index < kFirstTreeIcon || index > kLastTreeIcon)
        return {};
    // A reference, so the assignment below fills the store itself.
    std::optional<QIcon> &icon = Icons[static_cast<std::size_t>(index)];
    // An unset entry means not built yet, which differs from a stored empty icon: a picture that
    // came back null is not tried again until Register clears the store.
    if (!icon) {
        const QPixmap pixmap = Picture(TreeIconName(index));
        icon = pixmap.isNull() ? QIcon() : QIcon(pixmap);
    }
    return *icon;
}

void PictureFactory::RegisterOwn()
{
    // Drawn on a 16 x 16 grid and scaled when asked at another size.
    auto icon = [this](int index, std::function<void(QPainter &)> draw) {
        // The painter outlives this call, so it holds its own copy of the drawing function. At 32
        // x 32 the scale is 2 and the function still works in 16 x 16 coordinates.
        Register(TreeIconName(index), kIcon, [draw](QPainter &p, const QSize &size) {
            p.scale(size.width() / 16.0, size.height() / 16.0);
            draw(p);
        });
    };
    icon(1, [](QPainter &p) { cabinet(p, QColor(200, 30, 30), QStringLiteral("C")); });
    icon(2, [](QPainter &p) { cabinet(p, QColor(30, 90, 190), QStringLiteral("E")); });
    icon(3, busIcon);
    icon(4, moduleIcon);
    // Direction 2 is neither input (0) nor output (1), so channelIcon takes its grey ring branch.
    icon(5, [](QPainter &p) { channelIcon(p, 2); });
    icon(6, [](QPainter &p) { channelIcon(p, 0); });
    icon(7, [](QPainter &p) { channelIcon(p, 1); });
    icon(8, rackIcon);
    icon(9, [](QPainter &p) { functionIcon(p, false); });
    icon(10, [](QPainter &p) { functionIcon(p, true); });
    icon(11, zoneIcon);
    icon(12, scenarioStartIcon);

    const QSize glyph(16, 16);
    // These names are not in the tree icon table, so the helper above cannot register them and
    // each painter does its own scaling.
    Register(QStringLiteral("BtnCMSI"), glyph, [](QPainter &p, const QSize &size) {
        p.scale(size.width() / 16.0, size.height() / 16.0);
        toolButtonGlyph(p, QColor(200, 30, 30), QStringLiteral("C"));
    });
    Register(QStringLiteral("BtnECS"), glyph, [](QPainter &p, const QSize &size) {
        p.scale(size.width() / 16.0, size.height() / 16.0);
        toolButtonGlyph(p, QColor(30, 90, 190), QStringLiteral("E"));
    });
    Register(QStringLiteral("MenuConfig"), QSize(247, 247), productPicture);
}
