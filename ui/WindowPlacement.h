#pragma once

#include <QRect>

class QWidget;

// Where a window designed at `design` goes on a screen whose free area (without its task bars) is
// `available`: at its design place when it lies whole inside the area; otherwise moved, on each
// axis that runs out, just far enough to lie whole inside. On an axis where the window is larger
// than the area it takes the area's extent.
QRect PlaceOnScreen(const QRect &design, const QRect &available);

// Gives a top-level window its design rectangle, placed by PlaceOnScreen on the free area of the
// screen that holds the design position (the window's own screen when no screen does). The
// window's frame is counted once the window system has given it one.
void PlaceWindow(QWidget &window, const QRect &design);
