#include "BusPageGeometry.h"

QRect BusPageGeometry::ModulePicturePlace(int n)
{
    if (n < 1 || n > kMaxModule)
        return {};
    const int column = (n - 1) % kModulesPerRow;
    const int row = (n - 1) / kModulesPerRow;
    return {QPoint(column * 53 + 10, row * 48 + 24), kModuleSize};
}

QPoint BusPageGeometry::ModuleNumberPoint(int n)
{
    return n > 9 ? QPoint(32, 19) : QPoint(38, 19);
}

QPolygon BusPageGeometry::ModuleFrame()
{
    return QPolygon({QPoint(0, 0), QPoint(0, 32), QPoint(48, 32), QPoint(48, 0), QPoint(0, 0)});
}

QRect BusPageGeometry::ChannelPanelPlace(int n)
{
    if (n < 1 || n > kChannelCount)
        return {};
    // The first panel is three pixels wider than the others.
    return {8, 152 + (n - 1) * 98, n == 1 ? 513 : 510, 90};
}

QRect BusPageGeometry::ChannelPicturePlace(int n)
{
    // The fourth picture sits lower in its panel than the others.
    return {QPoint(8, n == 4 ? 32 : 24), kChannelPictureSize};
}
