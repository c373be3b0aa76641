/*
 * Converts between rack positions and pixels: PicturePlace gives the rectangle of a position,
 * DropPosition the position under a point, and the two must agree on the grid. Both treat rack 1
 * apart from the others. LabelPlace builds on PicturePlace, so a printed label follows its
 * picture.
 */
#include "RackPageGeometry.h"

std::array<RackPageGeometry::Picture, 4> RackPageGeometry::FramePictures()
{
    return {{
        {QStringLiteral("ImageRackTop"), QRect(52, 6, 757, 42)},
        {QStringLiteral("ImageRackLeft"), QRect(8, 6, 44, 448)},
        {QStringLiteral("ImageRackRight"), QRect(808, 6, 44, 448)},
        {QStringLiteral("ImageRackBottom"), QRect(51, 350, 758, 104)},
    }};
}

std::vector<RackPageGeometry::Picture> RackPageGeometry::Backgrounds(int rackNumber)
{
    if (rackNumber != 1)
        return {};
    return {
        {QStringLiteral("Fond1"), QRect(0, 6, 395, 304)},
        {QStringLiteral("Fond2"), QRect(395, 6, 190, 152)},
    };
}

QRect RackPageGeometry::PicturePlace(int rackNumber, int position, bool uga)
{
    const QSize size = uga ? kUgaSize : kFunctionSize;
    if (rackNumber == 1) {
        // Four positions; a UGA takes all four.
        if (position < 1 || position > 4 || (uga && position != 1))
            return {};
        // The 27 shifts position 1 to row 4 and position 4 to row 7: tops 158 and 272, the first
        // being kRackOneTop.
        return {QPoint(kRackOneLeft, ((position + 27) % kCardSize) * kRowHeight + kFirstRowTop), size};
    }
    // A UGA fills half a card, so it can start only at 1, 5, 9 and so on; any other start would
    // run across two halves.
    if (position < 1 || position > kCards * kCardSize || (uga && (position - 1) % 4 != 0))
        return {};
    // Position 12 gives column 1, row 3, so its top-left corner is (190, 120).
    const int column = (position - 1) / kCardSize;
    const int row = (position - 1) % kCardSize;
    return {QPoint(column * kColumnWidth, row * kRowHeight + kFirstRowTop), size};
}

std::array<QRect, 2> RackPageGeometry::IndicatorBoxes(bool uga)
{
    // Corners as (left, top) and (right, bottom), the right and bottom edges outside the box.
    if (uga)
        return {QRect(QPoint(112, 118), QPoint(183, 124)), QRect(QPoint(112, 140), QPoint(183, 146))};
    return {QRect(QPoint(102, 4), QPoint(183, 9)), QRect(QPoint(102, 28), QPoint(183, 33))};
}

QPolygon RackPageGeometry::Frame(bool uga)
{
    if (uga)
        return QPolygon({QPoint(2, 2), QPoint(188, 2), QPoint(188, 149), QPoint(2, 149), QPoint(2, 2)});
    return QPolygon({QPoint(2, 2), QPoint(188, 2), QPoint(188, 36), QPoint(2, 36), QPoint(2, 1)});
}

QRect RackPageGeometry::LabelPlace(int rackNumber, int position, bool uga)
{
    const QRect picture = PicturePlace(rackNumber, position, uga);
    if (picture.isEmpty())
        return {};
    // For a function at position 12 the label starts at (293, 132) and is 80 by 13.
    return {picture.topLeft() + CaptionPoint(uga), QSize(CaptionWidth(uga), kLabelHeight)};
}

std::optional<int> RackPageGeometry::DropPosition(int rackNumber, int slotCount, bool uga, const QPoint &point)
{
    const int x = point.x();
    const int y = point.y();
    const int bottom = kFirstRowTop + kCardSize * kRowHeight; // 310, the group's height
    if (rackNumber == 1) {
        // The lower half of the third column, below the second background.
        if (x < kRackOneLeft || x > kRackOneLeft + kColumnWidth || y < kRackOneTop || y >= bottom)
            return std::nullopt;
        return uga ? 1 : (y - kRackOneTop) / kRowHeight + 1;
    }
    // A negative x must be refused here: integer division rounds toward zero, so -5 would count as
    // column 0.
    if (x < 0 || y <= kFirstRowTop || y >= bottom)
        return std::nullopt;
    const int column = x / kColumnWidth;
    if (column >= kCards)
        return std::nullopt;
    // The UGA's row is rounded down to a half card before the position is made. At x 200, y 200 a
    // function gets 8 + 5 + 1 = 14, a UGA 8 + 4 + 1 = 13.
    const int position = uga ? column * kCardSize + (y - kFirstRowTop) / (4 * kRowHeight) * 4 + 1
                             : column * kCardSize + (y - kFirstRowTop) / kRowHeight + 1;
    // The used cards and one more, and at least two cards.
    const int usedCards = slotCount > 0 ? (slotCount - 1) / kCardSize : 0;
    // usedCards is the index of the last used card, counted from 0. With 8 slots it is 0 and
    // positions to 16 pass; with 9 it is 1 and positions to 24 pass.
    if (position - 1 >= usedCards * kCardSize + 2 * kCardSize)
        return std::nullopt;
    return position;
}
