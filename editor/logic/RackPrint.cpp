/*
 * Draws one rack as a fixed-size picture and fits it to a painter or a device. The device overload
 * of Render opens a painter and hands the whole device area to the other Render, which sets shift
 * and scale and calls Paint. Paint works back to front in its own pixel units: frame, rack group,
 * node pictures, rack number, then labels. Labels and the picture loop walk the same node list,
 * and both take their places from RackPageGeometry.
 */
#include "RackPrint.h"

#include "Classfonction.h"
#include "Classrack.h"
#include "PageCaptions.h"
#include "PagePicturePainter.h"
#include "RackPageGeometry.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

const QColor kGroupColour(85, 197, 159);

QFont labelFont()
{
    QFont font;
    // Sizes are in pixels, not points, so the text follows the painter's scale like the pictures
    // and does not depend on the device's resolution.
    font.setPixelSize(11);
    return font;
}

QFont numberFont()
{
    QFont font;
    font.setPixelSize(23);
    font.setBold(true);
    return font;
}

// The nodes of the rack in slot order, each once (a UGA fills four slots).
std::vector<const TAdresse *> nodesOf(const TRack &rack)
{
    std::vector<const TAdresse *> nodes;
    const TAdresse *previous = nullptr;
    for (const TAdresse *node : rack.GetSlots()) {
        // Only neighbouring repeats are dropped: slots A, U, U, U, U, empty, B give A, U, B. An
        // empty slot resets the comparison.
        if (node && node != previous)
            nodes.push_back(node);
        previous = node;
    }
    return nodes;
}

bool isUga(const TAdresse &node)
{
    return node.GetType() == NodeType::UGA;
}

} // namespace

QString RackPrint::PictureName(const TAdresse &node)
{
    // A UGA has one fixed picture name and is settled first. A node that is neither a UGA nor a
    // function gets an empty name.
    if (isUga(node))
        return QStringLiteral("ImageUGA");
    const auto *function = nodeAs<TFonction>(&node);
    return function ? function->BitmapName() : QString();
}

std::vector<RackPrint::Label> RackPrint::Labels(const TRack &rack)
{
    std::vector<Label> labels;
    const QPoint group = RackPageGeometry::GroupPlace().topLeft();
    for (const TAdresse *node : nodesOf(rack)) {
        const QString text = node->GetLibelle();
        const QRect place = RackPageGeometry::LabelPlace(rack.GetNumber(), node->GetNumber(), isUga(*node));
        if (text.isEmpty() || place.isEmpty())
            continue;
        // LabelPlace counts from the group's corner. Paint draws labels after the group's shift is
        // undone, so the corner is added here.
        labels.push_back({node, text, place.translated(group)});
    }
    return labels;
}

void RackPrint::Paint(QPainter &painter, const TRack &rack, const PictureSource &pictures)
{
    // Calling an empty std::function would throw, so a missing source yields a null image and the
    // rest is still drawn.
    auto picture = [&pictures](const QString &name) { return pictures ? pictures(name) : QImage(); };
    painter.save();
    const QRect region(0, 0, kWidth, kHeight);
    painter.setClipRect(region);
    painter.fillRect(region, Qt::white);

    for (const RackPageGeometry::Picture &frame : RackPageGeometry::FramePictures()) {
        const QImage image = picture(frame.Name);
        if (!image.isNull())
            painter.drawImage(frame.Place, image);
    }

    const QRect group = RackPageGeometry::GroupPlace();
    painter.fillRect(group, kGroupColour);
    painter.save();
    painter.translate(group.topLeft());
    // This replaces the region's clip, in group coordinates, until the matching restore brings the
    // old clip and origin back.
    painter.setClipRect(QRect(QPoint(0, 0), group.size()));
    for (const RackPageGeometry::Picture &background : RackPageGeometry::Backgrounds(rack.GetNumber())) {
        const QImage image = picture(background.Name);
        if (!image.isNull())
            painter.drawImage(background.Place, image);
    }
    for (const TAdresse *node : nodesOf(rack)) {
        const bool uga = isUga(*node);
        const QRect place = RackPageGeometry::PicturePlace(rack.GetNumber(), node->GetNumber(), uga);
        if (place.isEmpty())
            continue;
        // Saving and restoring around the shift keeps one node's offset from adding to the next.
        painter.save();
        painter.translate(place.topLeft());
        const QImage bitmap = picture(PictureName(*node));
        if (uga)
            PagePicturePainter::Uga(painter, bitmap, PageCaptions::UgaPicture(rack.GetNumber(), node->GetPosition()), false);
        else
            PagePicturePainter::Function(painter, bitmap,
                                         PageCaptions::FunctionPicture(rack.GetNumber(), node->GetPosition()), false);
        painter.restore();
    }
    painter.restore();

    painter.setFont(numberFont());
    painter.setPen(Qt::white);
    // The rectangle only anchors the text at its top left; the region's clip does the cutting.
    painter.drawText(QRect(RackPageGeometry::NumberPoint(), QSize(kWidth, kHeight)), Qt::AlignLeft | Qt::AlignTop,
                     PageCaptions::RackNumber(rack.GetNumber()));

    // Each label on white, cut at its width.
    painter.setFont(labelFont());
    painter.setPen(Qt::black);
    for (const Label &label : Labels(rack)) {
        painter.fillRect(label.Place, Qt::white);
        painter.save();
        // Intersecting keeps the region's clip in force as well; a plain replacement would let a
        // label print beyond the region.
        painter.setClipRect(label.Place, Qt::IntersectClip);
        // drawText at a point takes the baseline, so the ascent is added to bring the top of the
        // text to the top of the label.
        painter.drawText(label.Place.topLeft() + QPoint(0, painter.fontMetrics().ascent()), label.Text);
        painter.restore();
    }
    painter.restore();
}

QRect RackPrint::FittedPlace(const QRect &target)
{
    // A target of 1780 x 1000 gives 1780 x 974, with 26 rows left free below; one of 1000 x 487
    // gives 890 x 487, with 110 columns free at the right.
    const QSize fitted = QSize(kWidth, kHeight).scaled(target.size(), Qt::KeepAspectRatio);
    return {target.topLeft(), fitted};
}

void RackPrint::Render(QPainter &painter, const QRect &target, const TRack &rack, const PictureSource &pictures)
{
    const QRect place = FittedPlace(target);
    if (place.isEmpty())
        return;
    painter.save();
    // The shift comes before the scale, so the target's corner is not itself multiplied.
    painter.translate(place.topLeft());
    // The fitted size is rounded to whole pixels, so the two factors can differ slightly; together
    // they fill the place exactly.
    painter.scale(static_cast<qreal>(place.width()) / kWidth, static_cast<qreal>(place.height()) / kHeight);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    Paint(painter, rack, pictures);
    painter.restore();
}

bool RackPrint::Render(QPaintDevice &device, const TRack &rack, const PictureSource &pictures)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    Render(painter, QRect(0, 0, device.width(), device.height()), rack, pictures);
    return painter.end();
}
