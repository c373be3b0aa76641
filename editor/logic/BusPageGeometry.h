#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>

#include <array>

// Where the bus page puts things: the module pictures of the shown bus, two rows of 16 in the
// module group, and the five channel panels of the selected module below it, each with its
// picture, its label and its link list. Plain functions of the numbers, in the coordinates of the
// parent each widget sits in; the page widgets place themselves from them.
class BusPageGeometry {
public:
    static constexpr int kModulesPerRow = 16;
    static constexpr int kMaxModule = 32;
    static constexpr int kChannelCount = 5;
    static constexpr QSize kModuleSize{49, 33};
    static constexpr QSize kChannelPictureSize{80, 50};

    // The module group in the page.
    static QRect ModuleGroupPlace() { return {3, 19, 862, 113}; }
    // Module n (1 to 32) in the module group; an empty rectangle for another number.
    static QRect ModulePicturePlace(int n);
    // Where the module's number is written on its picture: two digits start further left.
    static QPoint ModuleNumberPoint(int n);
    // The selection frame on a module picture, drawn as one closed line.
    static QPolygon ModuleFrame();

    // Channel panel n (1 to 5) in the page; an empty rectangle for another number.
    static QRect ChannelPanelPlace(int n);
    // In channel panel n: its picture, its label and its link list.
    static QRect ChannelPicturePlace(int n);
    static QPoint ChannelLabelPoint() { return {104, 18}; }
    static QRect ChannelListPlace() { return {104, 32, 401, 52}; }
    // Widths of the channel lists' three columns: caption, path, kind.
    static std::array<int, 3> ChannelListColumns() { return {100, 180, 110}; }
    // The channel's caption on its picture.
    static QPoint ChannelCaptionPoint() { return {0, 0}; }
};
