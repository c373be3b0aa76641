/*
 * Counts the pixels with a grey value below 110 in an area, and saves images as PNG files in a
 * folder created on demand.
 */
#include "PictureCheck.h"

#include <QDir>

int darkPixels(const QImage &image, const QRect &area)
{
    int dark = 0;
    // QRect's bottom and right are the last row and column inside it, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
    }
    return dark;
}

void savePicture(const QImage &image, const QString &name)
{
    QDir().mkpath(QStringLiteral("pictures"));
    image.save(QStringLiteral("pictures/%1.png").arg(name));
}
