/*
 * Fits windows into the available area of their screen, falling back to the primary screen. With
 * no screen at all the area is empty and the window is left as it is.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QRect availableArea(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void CentreOnScreen(QWidget &window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    QSize size = window.size();
    if (size.width() > area.width() || size.height() > area.height()) {
        size = size.boundedTo(area.size());
        window.resize(size);
    }
    window.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

void KeepOnScreen(QWidget &window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    QRect frame(window.pos(), window.size().boundedTo(area.size()));
    if (frame.size() != window.size())
        window.resize(frame.size());
    if (area.contains(frame))
        return;
    // QRect::right() is left + width - 1, hence the + 1: in an area 0 to 1919, a 516 wide window
    // goes no further than 1404. The size was bounded above, so the limits cannot cross.
    frame.moveLeft(qBound(area.left(), frame.left(), area.right() - frame.width() + 1));
    frame.moveTop(qBound(area.top(), frame.top(), area.bottom() - frame.height() + 1));
    window.move(frame.topLeft());
}
