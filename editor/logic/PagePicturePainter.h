#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

class QPainter;

// Paints the pictures of the pages from their state, at their own size and with the painter's
// origin at their top-left corner: a module (its bitmap, its number, a red frame when selected,
// green otherwise), a channel (its bitmap and caption), a function or UGA (its bitmap, its
// caption, the frame and indicator boxes red when selected, black and white otherwise). The page
// widgets call it from their paint events and the rack printout for every function and UGA, so
// screen and paper look alike. A null bitmap leaves the picture's own background. Stateless.
class PagePicturePainter {
public:
    static const QColor kSelected;      // red
    static const QColor kModuleFrame;   // green
    static const QColor kFunctionFrame; // black
    static const QColor kBoxes;         // white

    // The font of the texts on the pictures: bold on functions and UGA.
    static QFont CaptionFont(bool bold);

    static void Module(QPainter &painter, const QImage &bitmap, int number, bool selected);
    static void Channel(QPainter &painter, const QImage &bitmap, const QString &caption);
    static void Function(QPainter &painter, const QImage &bitmap, const QString &caption, bool selected);
    static void Uga(QPainter &painter, const QImage &bitmap, const QString &caption, bool selected);

    // Text at a top-left point on an opaque background of the given colour.
    static void OpaqueText(QPainter &painter, const QPoint &topLeft, const QString &text, const QColor &background);
};
