/*
 * Both functions work out the rectangle wanted and leave PlaceWindow to fit it to the free area.
 */
#include "ScreenPlace.h"

#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget &window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect whole = screen->geometry();
    const QSize size = window.size();
    // A window 800 wide on a screen 1920 wide starting at 0 gets x 560.
    const QPoint corner(whole.left() + (whole.width() - size.width()) / 2, whole.top() + (whole.height() - size.height()) / 2);
    PlaceWindow(window, QRect(corner, size));
}

void KeepOnScreen(QWidget &window)
{
    PlaceWindow(window, QRect(window.pos(), window.size()));
}
