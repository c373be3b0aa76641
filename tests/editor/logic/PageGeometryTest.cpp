/*
 * Pins the pixel layout of the bus and rack pages and the captions written on them. The geometry
 * functions are called with plain numbers, without a model or a window, and compared with tables
 * of expected rectangles and points. An empty rectangle or an empty optional stands for a position
 * the page does not have, so the tables also hold numbers just outside the valid range. The drop
 * tests run the rack layout backwards, from a mouse point to a position.
 */
#include "BusPageGeometry.h"
#include "PageCaptions.h"
#include "RackPageGeometry.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The expected places follow left = 10 + 53 * column and top = 24 + 48 * row, with column and row
// taken from n - 1. Module 18 gives 17, which is row 1 and column 1, so it sits at (63, 72).
TEST(BusPageGeometry, ModulePicturesSitInTwoRowsOfSixteen)
{
    struct Case {
        int n, left, top;
    };
    const Case cases[] = {
        {1, 10, 24},   {2, 63, 24},   {3, 116, 24},  {4, 169, 24},  {5, 222, 24},  {6, 275, 24},  {7, 328, 24},
        {8, 381, 24},  {9, 434, 24},  {10, 487, 24}, {11, 540, 24}, {12, 593, 24}, {13, 646, 24}, {14, 699, 24},
        {15, 752, 24}, {16, 805, 24}, {17, 10, 72},  {18, 63, 72},  {19, 116, 72}, {20, 169, 72}, {21, 222, 72},
        {22, 275, 72}, {23, 328, 72}, {24, 381, 72}, {25, 434, 72}, {26, 487, 72}, {27, 540, 72}, {28, 593, 72},
        {29, 646, 72}, {30, 699, 72}, {31, 752, 72}, {32, 805, 72},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BusPageGeometry::ModulePicturePlace(c.n), QRect(c.left, c.top, 49, 33)) << "module " << c.n;
    // Modules run from 1 to 32; other numbers give an empty rectangle rather than a place off the
    // grid.
    for (int n : {0, 33, -1})
        EXPECT_TRUE(BusPageGeometry::ModulePicturePlace(n).isEmpty()) << "module " << n;
    // Every picture lies inside the module group.
    const QRect group(QPoint(0, 0), BusPageGeometry::ModuleGroupPlace().size());
    for (const Case &c : cases)
        EXPECT_TRUE(group.contains(BusPageGeometry::ModulePicturePlace(c.n))) << "module " << c.n;
}

// The start moves 6 pixels left between 9 and 10, from 38 to 32, to make room for the second
// digit.
TEST(BusPageGeometry, ModuleNumbersOfTwoDigitsStartFurtherLeft)
{
    struct Case {
        int n;
        QPoint point;
    };
    const Case cases[] = {{1, {38, 19}}, {9, {38, 19}}, {10, {32, 19}}, {32, {32, 19}}};
    for (const Case &c : cases)
        EXPECT_EQ(BusPageGeometry::ModuleNumberPoint(c.n), c.point) << "module " << c.n;
    // The polygon repeats its first corner to close the line. Its far corner is (48, 32) because a
    // picture 49 by 33 has its last pixel there.
    EXPECT_EQ(BusPageGeometry::ModuleFrame(),
              QPolygon({QPoint(0, 0), QPoint(0, 32), QPoint(48, 32), QPoint(48, 0), QPoint(0, 0)}));
}

// Panels are 98 pixels apart and 90 high, which leaves 8 between them: channel 3 is at 152 + 2 *
// 98 = 348. Picture places are relative to their own panel. Channel 1's wider panel and channel
// 4's lower picture are exceptions to the pattern, so a single formula for all five would fail
// here.
TEST(BusPageGeometry, ChannelPanelsStackBelowTheModules)
{
    struct Case {
        int n;
        QRect panel;
        QRect picture;
    };
    const Case cases[] = {
        {1, {8, 152, 513, 90}, {8, 24, 80, 50}}, {2, {8, 250, 510, 90}, {8, 24, 80, 50}},
        {3, {8, 348, 510, 90}, {8, 24, 80, 50}}, {4, {8, 446, 510, 90}, {8, 32, 80, 50}},
        {5, {8, 544, 510, 90}, {8, 24, 80, 50}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BusPageGeometry::ChannelPanelPlace(c.n), c.panel) << "channel " << c.n;
        EXPECT_EQ(BusPageGeometry::ChannelPicturePlace(c.n), c.picture) << "channel " << c.n;
    }
    EXPECT_TRUE(BusPageGeometry::ChannelPanelPlace(0).isEmpty());
    EXPECT_TRUE(BusPageGeometry::ChannelPanelPlace(6).isEmpty());
    EXPECT_EQ(BusPageGeometry::ChannelListPlace(), QRect(104, 32, 401, 52));
    EXPECT_EQ(BusPageGeometry::ChannelLabelPoint(), QPoint(104, 18));
}

// Functions are 38 high from top 158, so position 3 is at 158 + 2 * 38 = 234. A UGA is four of
// these high, 152, and fills the whole open half, which is why position 1 is the only one it can
// have.
TEST(RackPageGeometry, RackOneShowsFourPositionsInTheLowerHalfOfTheThirdColumn)
{
    struct Case {
        int position;
        bool uga;
        QRect place; // empty: the rack has no such picture
    };
    const Case cases[] = {
        {1, false, {395, 158, 190, 38}}, {2, false, {395, 196, 190, 38}}, {3, false, {395, 234, 190, 38}},
        {4, false, {395, 272, 190, 38}}, {1, true, {395, 158, 190, 152}}, {5, false, {}},
        {0, false, {}},                  {2, true, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RackPageGeometry::PicturePlace(1, c.position, c.uga), c.place)
            << "position " << c.position << (c.uga ? " UGA" : "");
    // The two backgrounds cover what the four positions leave free: the first two columns, and the
    // upper half of the third down to 6 + 152 = 158, where position 1 starts.
    const auto backgrounds = RackPageGeometry::Backgrounds(1);
    ASSERT_EQ(backgrounds.size(), 2u);
    EXPECT_EQ(backgrounds[0].Name, QStringLiteral("Fond1"));
    EXPECT_EQ(backgrounds[0].Place, QRect(0, 6, 395, 304));
    EXPECT_EQ(backgrounds[1].Name, QStringLiteral("Fond2"));
    EXPECT_EQ(backgrounds[1].Place, QRect(395, 6, 190, 152));
    for (int rack : {0, 2, 30})
        EXPECT_TRUE(RackPageGeometry::Backgrounds(rack).empty()) << "rack " << rack;
}

// Positions run down a column of eight and then on to the next: left = 190 * column, top = 6 + 38
// * row. Position 11 gives 10, which is column 1 and row 2, so (190, 82). A UGA may start only at
// the first or fifth row of a column, so position 3 has no UGA picture although it has a function
// picture.
TEST(RackPageGeometry, OtherRacksShowCardsOfEightInColumnsAndUgaOverFourRows)
{
    struct Case {
        int rack, position;
        bool uga;
        QRect place;
    };
    const Case cases[] = {
        {2, 1, false, {0, 6, 190, 38}},      {2, 8, false, {0, 272, 190, 38}},   {2, 9, false, {190, 6, 190, 38}},
        {2, 11, false, {190, 82, 190, 38}},  {2, 17, false, {380, 6, 190, 38}},  {2, 32, false, {570, 272, 190, 38}},
        {2, 1, true, {0, 6, 190, 152}},      {2, 5, true, {0, 158, 190, 152}},   {2, 13, true, {190, 158, 190, 152}},
        {2, 29, true, {570, 158, 190, 152}}, {0, 3, false, {0, 82, 190, 38}},    {30, 25, false, {570, 6, 190, 38}},
        {2, 33, false, {}},                  {2, 0, false, {}},                  {2, 3, true, {}},
        {2, 33, true, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RackPageGeometry::PicturePlace(c.rack, c.position, c.uga), c.place)
            << "rack " << c.rack << " position " << c.position << (c.uga ? " UGA" : "");
}

// These coordinates are relative to the picture's own corner. The caption starts between the two
// boxes: for a function the upper box ends at row 9, the caption starts at 12 and the lower box at
// 28.
TEST(RackPageGeometry, PicturesCarryTheirFrameBoxesAndCaptionsWherePlaced)
{
    EXPECT_EQ(RackPageGeometry::CaptionPoint(false), QPoint(103, 12));
    EXPECT_EQ(RackPageGeometry::CaptionPoint(true), QPoint(115, 127));
    const auto functionBoxes = RackPageGeometry::IndicatorBoxes(false);
    EXPECT_EQ(functionBoxes[0], QRect(102, 4, 82, 6));
    EXPECT_EQ(functionBoxes[1], QRect(102, 28, 82, 6));
    const auto ugaBoxes = RackPageGeometry::IndicatorBoxes(true);
    EXPECT_EQ(ugaBoxes[0], QRect(112, 118, 72, 7));
    EXPECT_EQ(ugaBoxes[1], QRect(112, 140, 72, 7));
    EXPECT_EQ(RackPageGeometry::Frame(false),
              QPolygon({QPoint(2, 2), QPoint(188, 2), QPoint(188, 36), QPoint(2, 36), QPoint(2, 1)}));
    EXPECT_EQ(RackPageGeometry::Frame(true),
              QPolygon({QPoint(2, 2), QPoint(188, 2), QPoint(188, 149), QPoint(2, 149), QPoint(2, 2)}));
}

// A label's corner is the picture's corner plus the caption point, so that it hides the caption.
// Position 11 is at (190, 82), and adding (103, 12) gives (293, 94). Where there is no picture
// there is no label either.
TEST(RackPageGeometry, PrintedLabelsCoverThePictureCaptions)
{
    struct Case {
        int rack, position;
        bool uga;
        QRect label;
    };
    const Case cases[] = {
        {2, 1, false, {103, 18, 80, 13}},  {2, 11, false, {293, 94, 80, 13}}, {2, 5, true, {115, 285, 70, 13}},
        {1, 3, false, {498, 246, 80, 13}}, {1, 1, true, {510, 285, 70, 13}},  {2, 33, false, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RackPageGeometry::LabelPlace(c.rack, c.position, c.uga), c.label)
            << "rack " << c.rack << " position " << c.position;
}

// The position is (y - 158) / 38 + 1, rounded down: y 271 gives 3 and y 272 gives 4. A UGA gets
// position 1 wherever it is dropped in the open half. The slot count passed is 2, yet position 4
// is accepted, so in rack 1 the count sets no limit.
TEST(RackPageGeometry, RackOneTakesDropsOverItsFourPositionsOnly)
{
    struct Case {
        int x, y;
        bool uga;
        std::optional<int> position;
    };
    const Case cases[] = {
        {400, 200, false, 2}, {395, 158, false, 1}, {585, 309, false, 4}, {500, 272, false, 4},
        {500, 271, false, 3}, {400, 200, true, 1},  {585, 309, true, 1},
        // Outside the open half: above it the second background, below it the group's edge.
        {400, 157, false, std::nullopt}, {394, 200, false, std::nullopt}, {586, 200, false, std::nullopt},
        {400, 310, false, std::nullopt}, {400, 310, true, std::nullopt},  {100, 200, false, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RackPageGeometry::DropPosition(1, 2, c.uga, QPoint(c.x, c.y)), c.position)
            << "at " << c.x << "," << c.y << (c.uga ? " UGA" : "");
}

// The column is x / 190 and the row (y - 6) / 38, so (400, 50) is column 2, row 1, position 18.
// For a UGA the row is rounded down to a block of four: y 157 is still in the first block and 158
// in the second. The slot count then limits the result to one card past the last used one: 8 slots
// end on the first card and allow 16, while 9 reach the second and allow 24.
TEST(RackPageGeometry, OtherRacksTakeDropsUpToTheCardAfterTheLastUsedOne)
{
    struct Case {
        int slotCount, x, y;
        bool uga;
        std::optional<int> position;
    };
    const Case cases[] = {
        // Rack of 10 slots: cards 0 to 2, positions 1 to 24.
        {10, 0, 7, false, 1},
        {10, 189, 309, false, 8},
        {10, 190, 7, false, 9},
        {10, 400, 50, false, 18},
        {10, 569, 309, false, 24},
        {10, 600, 50, false, std::nullopt}, // position 26
        {10, 200, 157, true, 9},
        {10, 200, 158, true, 13},
        {10, 569, 309, true, 21},
        {10, 570, 7, true, std::nullopt},
        // An empty rack and one of 8 slots: positions 1 to 16.
        {0, 190, 300, false, 16},
        {0, 380, 7, false, std::nullopt},
        {8, 379, 309, false, 16},
        {8, 380, 7, false, std::nullopt},
        {9, 380, 7, false, 17},
        {32, 759, 309, false, 32},
        // Outside the rows and the four columns.
        {10, 100, 6, false, std::nullopt},
        {10, 100, 310, false, std::nullopt},
        {10, 760, 100, false, std::nullopt},
        {10, -1, 100, false, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RackPageGeometry::DropPosition(3, c.slotCount, c.uga, QPoint(c.x, c.y)), c.position)
            << c.slotCount << " slots, at " << c.x << "," << c.y << (c.uga ? " UGA" : "");
}

// The blank at the end of the function and UGA captions is part of the expected text, as is the
// missing blank after "Fonction".
TEST(PageCaptions, CaptionsFollowTheNumbers)
{
    EXPECT_EQ(PageCaptions::BusGroup(2), TexteMulti(51) + QStringLiteral("2"));
    EXPECT_EQ(PageCaptions::ChannelPanel(12, 3), TexteMulti(52) + QStringLiteral("12") + TexteMulti(53) +
                                                     QStringLiteral("3"));
    EXPECT_EQ(PageCaptions::ModuleNumber(7), QStringLiteral("7"));
    EXPECT_EQ(PageCaptions::RackNumber(12), QStringLiteral("Rack n° 12"));
    EXPECT_EQ(PageCaptions::FunctionPicture(2, 11), QStringLiteral("Fonction2-11 "));
    EXPECT_EQ(PageCaptions::UgaPicture(30, 2), QStringLiteral("UGA 30-2 "));
}

} // namespace
