#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QPaintDevice;
class QPainter;
class TAdresse;
class TRack;

// The rack printout: the rack page's top-left 890 x 487 pixels as the page shows one rack (the
// frame pictures, the rack's number, the rack group with rack 1's backgrounds and every function
// and UGA picture, none selected) with each node's label from the database written over its
// picture's caption, cut at its width. It reads the model and the pictures it is given, never a
// widget, so it renders the same onto an image, a PDF or a printer's page, scaled to fit, while
// the rack page stays where it is. Stateless.
class RackPrint {
public:
    // The picture of a name (frame, background, function kind, "ImageUGA"); a null image draws
    // nothing there.
    using PictureSource = std::function<QImage(const QString &name)>;

    static constexpr int kWidth = 890;
    static constexpr int kHeight = 487;

    // One printed label: its node, its text and its place in the printed region.
    struct Label {
        const TAdresse *Node = nullptr;
        QString Text;
        QRect Place;
    };
    // The labels of the rack's functions and UGA in slot order, each node once; a node without
    // a label leaves its caption visible.
    static std::vector<Label> Labels(const TRack &rack);
    // The picture a function or UGA shows.
    static QString PictureName(const TAdresse &node);

    // The region at its own size, from the painter's origin.
    static void Paint(QPainter &painter, const TRack &rack, const PictureSource &pictures);
    // The region scaled into the target, keeping its proportions, from the target's top-left.
    static void Render(QPainter &painter, const QRect &target, const TRack &rack, const PictureSource &pictures);
    // The region fitted to the whole device (an image, a PDF writer, a printer's page); false
    // when the device cannot be painted on.
    static bool Render(QPaintDevice &device, const TRack &rack, const PictureSource &pictures);
    // Where the region lands when fitted into a target.
    static QRect FittedPlace(const QRect &target);
};
