#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// Where the rack page puts things: the rack frame pictures around the rack group, the rack's
// number, the pictures of functions (one row of 38 pixels) and UGA (four rows) in four columns of
// 190 pixels, one per card of 8 positions, rack 1's four positions in the lower half of the third
// column beside its two background pictures, the drop position under a point, and the labels of
// the printout. Plain functions of the numbers, in the coordinates of the parent each thing sits
// in (the page, the rack group or a picture).
class RackPageGeometry {
public:
    static constexpr int kColumnWidth = 190;
    static constexpr int kRowHeight = 38;
    static constexpr int kFirstRowTop = 6;
    static constexpr int kRackOneLeft = 395;
    static constexpr int kRackOneTop = 158;
    static constexpr int kCardSize = 8;
    static constexpr int kCards = 4;
    static constexpr QSize kFunctionSize{190, 38};
    static constexpr QSize kUgaSize{190, 152};
    // The printed region of the page, from its top-left corner.
    static constexpr QSize kPrintSize{890, 487};
    static constexpr int kLabelHeight = 13;

    // A picture the page draws at a fixed place, by its name in the picture factory.
    struct Picture {
        QString Name;
        QRect Place;
    };

    // The rack group in the page.
    static QRect GroupPlace() { return {50, 44, 760, 310}; }
    // The four pictures of the rack frame around the group, in the page.
    static std::array<Picture, 4> FramePictures();
    // The rack's number in the page.
    static QPoint NumberPoint() { return {400, 8}; }
    // Rack 1's two background pictures in the group; none for another rack.
    static std::vector<Picture> Backgrounds(int rackNumber);

    // The picture of a function at position p, or of a UGA whose first position is p, in the
    // group; an empty rectangle for a position the rack does not have.
    static QRect PicturePlace(int rackNumber, int position, bool uga);
    // Where the caption is written on a picture.
    static QPoint CaptionPoint(bool uga) { return uga ? QPoint(115, 127) : QPoint(103, 12); }
    // The two indicator boxes and the frame line of a picture, in the picture.
    static std::array<QRect, 2> IndicatorBoxes(bool uga);
    static QPolygon Frame(bool uga);

    // The width of a picture's caption from its point: what the printout's label covers, 80
    // pixels for a function, 70 for a UGA.
    static int CaptionWidth(bool uga) { return uga ? 70 : 80; }
    // The printed label of a function or UGA in the group: over its picture's caption, as wide.
    static QRect LabelPlace(int rackNumber, int position, bool uga);

    // The position a function or UGA dragged to the point of the group would take in a rack of
    // slotCount slots; none where the page takes no drop. Rack 1 takes drops over its four
    // positions; another rack over its columns, up to the card after the last used one (at least
    // cards 1 and 2).
    static std::optional<int> DropPosition(int rackNumber, int slotCount, bool uga, const QPoint &point);
};
