#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// What the painting tests look at in a picture, and where they leave it for review.

// Pixels in the area dark enough to be text or a line.
int darkPixels(const QImage &image, const QRect &area);
// Saves the picture as pictures/<name>.png in the test program's folder.
void savePicture(const QImage &image, const QString &name);
