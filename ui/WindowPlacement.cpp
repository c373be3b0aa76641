/*
 * Fits a window's rectangle into a screen's free area. PlaceWindow picks the screen and adds the
 * frame's margins, PlaceOnScreen settles the two axes separately, and the margins come off again
 * because setGeometry takes the client area.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Start and length on one axis.
std::pair<int, int> placeOnAxis(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return {areaStart, areaLength};
    // The length is below the area's here, so clamp's bounds are in order: start 1800 and length
    // 300 in an area from 0, 1920 long, give 1620.
    return {std::clamp(start, areaStart, areaStart + areaLength - length), length};
}

} // namespace

QRect PlaceOnScreen(const QRect &design, const QRect &available)
{
    if (!available.isValid())
        return design;
    const auto [x, width] = placeOnAxis(design.x(), design.width(), available.x(), available.width());
    const auto [y, height] = placeOnAxis(design.y(), design.height(), available.y(), available.height());
    return {x, y, width, height};
}

void PlaceWindow(QWidget &window, const QRect &design)
{
    QScreen *screen = QGuiApplication::screenAt(design.topLeft());
    if (!screen)
        screen = window.screen();
    if (!screen) {
        window.setGeometry(design);
        return;
    }
    if (window.isWindow())
        window.setScreen(screen);
    // The frame around the client area, as far as it is known yet.
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    // Both right edges are inclusive, so their difference is the plain border width; the same
    // holds for the bottom.
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    const QRect outer = PlaceOnScreen(design.marginsAdded(margins), screen->availableGeometry());
    window.setGeometry(outer.marginsRemoved(margins));
}
