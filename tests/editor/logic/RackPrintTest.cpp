/*
 * Prints racks into images and a PDF and checks the result by label list and by pixel. Labels
 * gives the text and place of each label, and Render draws the rack with pictures obtained through
 * a callback, here placeholder, which answers by picture name. The rack's inner area starts at
 * (50, 44) of the print, so expected places are page places moved by that much. Each image is also
 * saved for a person to look at.
 */
#include "Classcmsi.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classuga.h"
#include "PageFixture.h"
#include "PictureCheck.h"
#include "RackPageGeometry.h"
#include "RackPrint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// As grey values these all lie above the limit of 110 in darkPixels, the lowest being kFrame with
// 120, so a count of dark pixels finds text and lines but no plain picture.
const QColor kGroup(85, 197, 159);
const QColor kFunctionPicture(170, 200, 255);
const QColor kUgaPicture(250, 210, 90);
const QColor kFrame(120, 120, 120);
const QColor kFond1(210, 210, 210);
const QColor kFond2(160, 160, 200);

// Plain placeholder pictures: one colour per kind of picture, with a darker edge.
QImage placeholder(const QString &name)
{
    // The function colour is only a starting value: a name that matches no branch and does not
    // begin with ImageFct leaves through the last one with a null image.
    QColor colour = kFunctionPicture;
    if (name == QStringLiteral("ImageUGA"))
        colour = kUgaPicture;
    else if (name.startsWith(QStringLiteral("ImageRack")))
        colour = kFrame;
    else if (name == QStringLiteral("Fond1"))
        colour = kFond1;
    else if (name == QStringLiteral("Fond2"))
        colour = kFond2;
    else if (!name.startsWith(QStringLiteral("ImageFct")))
        return {};
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The default size is the rack's own, at which one unit of the layout is one pixel and the tests
// can use page coordinates directly. Magenta marks what Render leaves untouched.
QImage print(const TRack &rack, QSize size = QSize(RackPrint::kWidth, RackPrint::kHeight))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    EXPECT_TRUE(RackPrint::Render(image, rack, placeholder));
    return image;
}

class RackPrintTest : public ::testing::Test {
protected:
    PageFixture P;

    TRack &Rack(int r) { return P.F.Rack(P.Cmsi, r); }
    void Label(TAdresse &node, const QString &label) { P.Name(node, label); }
};

// The four nodes include one with an emptied label, so three labels are expected, in order of
// position. The UGA at 5 spans positions 5 to 8 but must appear once.
TEST_F(RackPrintTest, LabelsCoverThePictureCaptionsOfEachNodeOnce)
{
    TRack &rack = Rack(2);
    TFonction &first = P.F.Function(rack, 1);
    TUGA &uga = P.F.Uga(rack, 5);
    TFonction &ninth = P.F.Function(rack, 9);
    // A label emptied in the editor: the caption stays visible.
    ASSERT_TRUE(P.F.Db().UpdateAddressLabel(P.F.Function(rack, 2).GetId(), QByteArray()));
    Label(first, QStringLiteral("Porte A"));
    Label(uga, QStringLiteral("UGA hall"));
    Label(ninth, QStringLiteral("Volet B"));

    const auto labels = RackPrint::Labels(rack);
    ASSERT_EQ(labels.size(), 3u);
    struct Expected {
        const TAdresse *Node;
        const char *Text;
        QRect Place;
    };
    // Each place is the page's label place moved by (50, 44): for position 1, (103, 18) becomes
    // (153, 62).
    const Expected expected[] = {
        {&first, "Porte A", {153, 62, 80, 13}},
        {&uga, "UGA hall", {165, 329, 70, 13}},
        {&ninth, "Volet B", {343, 62, 80, 13}},
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].Node, expected[i].Node) << i;
        EXPECT_EQ(labels[i].Text, QString::fromUtf8(expected[i].Text)) << i;
        EXPECT_EQ(labels[i].Place, expected[i].Place) << i;
    }

    const QImage image = print(rack);
    savePicture(image, QStringLiteral("rack_print_rack2"));
    for (const auto &label : labels) {
        // Text on white inside the label.
        EXPECT_GT(darkPixels(image, label.Place), 10) << label.Text.toStdString();
        // The label's last column in its top row is white, so the white ground covers the full
        // width and not just the text.
        EXPECT_EQ(image.pixelColor(label.Place.right(), label.Place.top()), QColor(Qt::white));
    }
    // The unlabelled function keeps its caption, on its picture at (0, 44) of the rack.
    const QRect second = RackPageGeometry::PicturePlace(2, 2, false).translated(50, 44);
    // The placeholder picture has no text of its own, so dark pixels at the caption point can come
    // only from a caption that Render wrote.
    EXPECT_GT(darkPixels(image, QRect(second.topLeft() + QPoint(103, 12), QSize(60, 12))), 10);
    EXPECT_EQ(image.pixelColor(second.topLeft() + QPoint(50, 20)), kFunctionPicture);
    EXPECT_EQ(image.pixelColor(RackPageGeometry::PicturePlace(2, 5, true).translated(50, 44).topLeft() +
                               QPoint(50, 60)),
              kUgaPicture);
}

// The same text goes on a function and a UGA because their labels differ in width, 80 and 70, and
// each must cut it at its own edge.
TEST_F(RackPrintTest, ALongLabelIsCutAtItsWidth)
{
    TRack &rack = Rack(2);
    TFonction &function = P.F.Function(rack, 1);
    TUGA &uga = P.F.Uga(rack, 5);
    const QString longText = QStringLiteral("Désenfumage escalier principal nord");
    Label(function, longText);
    Label(uga, longText);
    const QImage image = print(rack);
    savePicture(image, QStringLiteral("rack_print_long_labels"));
    for (const auto &label : RackPrint::Labels(rack)) {
        SCOPED_TRACE(label.Node == &uga ? "UGA" : "function");
        EXPECT_GT(darkPixels(image, label.Place), 40);
        // Right of the label the picture shows again, untouched by the text.
        const QRect beyond(label.Place.right() + 1, label.Place.top(), 2, label.Place.height());
        for (int y = beyond.top(); y <= beyond.bottom(); ++y)
            for (int x = beyond.left(); x <= beyond.right(); ++x)
                ASSERT_EQ(image.pixelColor(x, y), label.Node == &uga ? kUgaPicture : kFunctionPicture)
                    << x << "," << y;
    }
}

TEST_F(RackPrintTest, AnEmptyRackPrintsTheBareRackAndRackOneItsBackgrounds)
{
    const QImage bare = print(Rack(3));
    savePicture(bare, QStringLiteral("rack_print_empty"));
    EXPECT_TRUE(RackPrint::Labels(Rack(3)).empty());
    EXPECT_EQ(bare.pixelColor(100, 100), kGroup);
    EXPECT_EQ(bare.pixelColor(20, 300), kFrame);  // left frame
    EXPECT_EQ(bare.pixelColor(600, 430), kFrame); // bottom frame
    EXPECT_EQ(bare.pixelColor(880, 480), QColor(Qt::white));
    // The rack's number in white on the top frame.
    int white = 0;
    // The digits' exact place depends on the font, so white pixels are counted along one row of
    // the top frame instead of testing a fixed point.
    for (int x = 400; x < 500; ++x)
        white += bare.pixelColor(x, 20) == QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(white, 3);

    // Rack 1 has its own layout, with two backgrounds and four positions. The function is put at 3
    // so that position 1 stays empty and shows the plain group colour.
    TRack &one = *P.Cmsi.GetRack(1);
    TFonction &third = P.F.Function(one, 3);
    Label(third, QStringLiteral("Sirène"));
    const QImage rackOne = print(one);
    savePicture(rackOne, QStringLiteral("rack_print_rack1"));
    EXPECT_EQ(rackOne.pixelColor(50 + 10, 44 + 10), kFond1);
    EXPECT_EQ(rackOne.pixelColor(50 + 400, 44 + 10), kFond2);
    EXPECT_EQ(rackOne.pixelColor(50 + 450, 44 + 170), kGroup); // position 1, empty
    EXPECT_EQ(rackOne.pixelColor(50 + 450, 44 + 240), kFunctionPicture);
    ASSERT_EQ(RackPrint::Labels(one).size(), 1u);
    // Position 3 has its page label at (498, 246), and adding (50, 44) gives (548, 290).
    EXPECT_EQ(RackPrint::Labels(one)[0].Place, QRect(548, 290, 80, 13));
}

TEST_F(RackPrintTest, TheRackIsScaledToFitThePageAndPrintsToPdf)
{
    TRack &rack = Rack(2);
    Label(P.F.Function(rack, 1), QStringLiteral("Porte A"));
    // The width decides the scale here: 445 wide gives 243 high, and the rest of the 300 stays
    // free. The second page is four times as wide and gives 974. The place keeps the page's top
    // left corner, (10, 20), and is not centred.
    EXPECT_EQ(RackPrint::FittedPlace(QRect(0, 0, 445, 300)), QRect(0, 0, 445, 243));
    EXPECT_EQ(RackPrint::FittedPlace(QRect(10, 20, 1780, 2000)), QRect(10, 20, 1780, 974));
    const QImage half = print(rack, QSize(445, 300));
    savePicture(half, QStringLiteral("rack_print_half"));
    // These points are at half scale: (440, 240) here is (880, 480) in the full print of the empty
    // rack, which is white there as well.
    EXPECT_EQ(half.pixelColor(200, 150), kGroup);
    EXPECT_EQ(half.pixelColor(50, 290), QColor(Qt::magenta)); // below the fitted rack
    EXPECT_EQ(half.pixelColor(440, 240), QColor(Qt::white));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("rack.pdf"));
    {
        // The writer has its own block because the file is complete only once the writer is
        // destroyed; reading it sooner could find it unfinished.
        QPdfWriter pdf(path);
        ASSERT_TRUE(RackPrint::Render(pdf, rack, placeholder));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_GT(file.size(), 1000);
}

} // namespace
