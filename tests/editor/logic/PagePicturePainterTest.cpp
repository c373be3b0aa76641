/*
 * Paints each kind of page picture into an image in memory and checks single pixels and counts of
 * dark ones. The bitmap is one flat colour and the ground under it magenta, so a pixel's colour
 * tells whether the painter drew a frame, a box, the bitmap or nothing there. Sizes and points
 * come from the geometry classes, which ties the painting to the layout the pages use. Most cases
 * also save their image for a person to look at.
 */
#include "BusPageGeometry.h"
#include "PagePicturePainter.h"
#include "PictureCheck.h"
#include "RackPageGeometry.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// The bitmap colour has a grey value of 198, well above the limit of 110 in darkPixels, so
// counting over the bitmap finds only what was painted on it.
const QColor kBitmap(170, 200, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

QImage bitmap()
{
    // One flat colour keeps its value when stretched, so the tests can compare pixels exactly at
    // any picture size.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(kBitmap);
    return image;
}

template <typename Paint> QImage painted(QSize size, Paint paint)
{
    QImage image(size, QImage::Format_RGB32);
    // Magenta is not among the colours the painter is expected to use, so any that remains marks a
    // pixel left unpainted.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    paint(painter);
    return image;
}

TEST(PagePicturePainter, FunctionAndUgaFramesAreRedWhenSelectedBlackAndWhiteAfter)
{
    struct Case {
        bool Uga;
        bool Selected;
        QPoint FramePoint; // on the frame line
        QPoint BoxPoint;   // inside the first indicator box
        QColor Frame, Box;
    };
    // The frame points lie on different sides of the frame, and the box points include ones near a
    // box's edge: (183, 30) is in the last column of the function's lower box, which starts at 102
    // and is 82 wide.
    const Case cases[] = {
        {false, true, {188, 20}, {150, 6}, kRed, kRed},         {false, false, {188, 20}, {150, 6}, kBlack, kWhite},
        {false, false, {100, 36}, {183, 30}, kBlack, kWhite},   {true, true, {2, 100}, {150, 120}, kRed, kRed},
        {true, false, {100, 149}, {112, 142}, kBlack, kWhite},
    };
    for (const Case &c : cases) {
        const QSize size = c.Uga ? RackPageGeometry::kUgaSize : RackPageGeometry::kFunctionSize;
        const QImage image = painted(size, [&c](QPainter &p) {
            if (c.Uga)
                PagePicturePainter::Uga(p, bitmap(), QStringLiteral("UGA 2-1 "), c.Selected);
            else
                PagePicturePainter::Function(p, bitmap(), QStringLiteral("Fonction2-1 "), c.Selected);
        });
        const std::string name = std::string(c.Uga ? "UGA" : "function") + (c.Selected ? " selected" : "");
        EXPECT_EQ(image.pixelColor(c.FramePoint), c.Frame) << name;
        EXPECT_EQ(image.pixelColor(c.BoxPoint), c.Box) << name;
        // The bitmap fills the rest, stretched to the picture.
        EXPECT_EQ(image.pixelColor(50, 20), kBitmap) << name;
        // The frame runs inside the picture's edge, so the last pixel shows the bitmap. It can do
        // so only if the 10 by 10 bitmap was stretched over the whole picture.
        EXPECT_EQ(image.pixelColor(size.width() - 1, size.height() - 1), kBitmap) << name;
        // The caption in black on white where the picture writes it.
        const QPoint caption = RackPageGeometry::CaptionPoint(c.Uga);
        // Red has a grey value of 87 and would count as dark too. The area therefore stays between
        // the two boxes, so that a selected picture passes by its text alone.
        EXPECT_GT(darkPixels(image, QRect(caption, QSize(40, 10))), 10) << name;
        // The white ground starts exactly at the caption point, so the corner pixel is white and
        // not yet part of a letter.
        EXPECT_EQ(image.pixelColor(caption + QPoint(0, 0)), kWhite) << name;
        if (!c.Uga)
            savePicture(image, QStringLiteral("picture_function%1").arg(c.Selected ? "_selected" : ""));
    }
}

TEST(PagePicturePainter, TheLongestCaptionsStayBetweenTheBoxesEdges)
{
    // The caption is written from its point over the width the printout's label covers (80 pixels
    // for a function, 70 for a UGA); nothing of it may reach past that, onto the frame.
    struct Case {
        bool Uga;
        const char *Caption;
    };
    const Case cases[] = {
        {false, "Fonction1-4 "},   {false, "Fonction9-10 "}, {false, "Fonction30-32 "},
        {false, "Fonction0-32 "},  {true, "UGA 1-1 "},       {true, "UGA 30-29 "},
    };
    for (const Case &c : cases) {
        const QSize size = c.Uga ? RackPageGeometry::kUgaSize : RackPageGeometry::kFunctionSize;
        const QString caption = QString::fromLatin1(c.Caption);
        const QImage image = painted(size, [&](QPainter &p) {
            if (c.Uga)
                PagePicturePainter::Uga(p, bitmap(), caption, false);
            else
                PagePicturePainter::Function(p, bitmap(), caption, false);
        });
        savePicture(image, QStringLiteral("caption_") + caption.trimmed());
        const QPoint at = RackPageGeometry::CaptionPoint(c.Uga);
        // These are the label widths that LabelPlace gives, repeated here by hand.
        const int width = c.Uga ? 70 : 80;
        // The rows between the two boxes, from the caption's right end to the frame line.
        const QRect past(at.x() + width, at.y(), size.width() - 3 - (at.x() + width), 12);
        EXPECT_EQ(darkPixels(image, past), 0) << c.Caption;
        EXPECT_GT(darkPixels(image, QRect(at, QSize(width, 12))), 0) << c.Caption;
    }
}

TEST(PagePicturePainter, ModuleFrameIsRedWhenSelectedGreenAfterAndItsNumberShows)
{
    struct Case {
        int Number;
        bool Selected;
        QColor Frame;
    };
    const Case cases[] = {{9, true, kRed}, {9, false, kGreen}, {27, true, kRed}};
    for (const Case &c : cases) {
        const QImage image = painted(BusPageGeometry::kModuleSize, [&c](QPainter &p) {
            PagePicturePainter::Module(p, bitmap(), c.Number, c.Selected);
        });
        // The four corners and a point halfway along the top show that the frame is drawn on the
        // outermost pixels of the picture, unlike the frames of functions and UGA.
        for (const QPoint &corner : {QPoint(0, 0), QPoint(0, 32), QPoint(48, 32), QPoint(48, 0), QPoint(24, 0)})
            EXPECT_EQ(image.pixelColor(corner), c.Frame) << c.Number << " at " << corner.x() << "," << corner.y();
        EXPECT_EQ(image.pixelColor(10, 10), kBitmap);
        // The number on green, from its point.
        const QPoint number = BusPageGeometry::ModuleNumberPoint(c.Number);
        // The green ground belongs to the number, not to the frame: it is there for a selected
        // module too, whose frame is red.
        EXPECT_EQ(image.pixelColor(number), kGreen);
        EXPECT_GT(darkPixels(image, QRect(number, QSize(48 - number.x(), 12))), 3) << c.Number;
        savePicture(image, QStringLiteral("picture_module%1%2").arg(c.Number).arg(c.Selected ? "_selected" : ""));
    }
}

// The caption has its white ground from pixel (0, 0) on, and the bitmap must still show below it
// at (40, 40).
TEST(PagePicturePainter, ChannelShowsItsBitmapWithItsCaptionAtTheTopLeft)
{
    const QImage image = painted(BusPageGeometry::kChannelPictureSize, [](QPainter &p) {
        PagePicturePainter::Channel(p, bitmap(), QStringLiteral("DAS rupture"));
    });
    savePicture(image, QStringLiteral("picture_channel"));
    EXPECT_EQ(image.pixelColor(0, 0), kWhite);
    EXPECT_GT(darkPixels(image, QRect(0, 0, 60, 12)), 10);
    EXPECT_EQ(image.pixelColor(40, 40), kBitmap);
    // Without a bitmap the picture keeps what lay under it.
    const QImage bare = painted(BusPageGeometry::kChannelPictureSize,
                                [](QPainter &p) { PagePicturePainter::Channel(p, QImage(), QString()); });
    // A null image must leave the ground alone instead of clearing it, so the magenta remains.
    EXPECT_EQ(bare.pixelColor(40, 40), QColor(Qt::magenta));
}

} // namespace
