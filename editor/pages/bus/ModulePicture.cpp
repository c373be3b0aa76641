/*
 * Holds the number and selection that the module's page sets and paintEvent draws; each setter
 * schedules a repaint. Button releases go to the inherited SelectNode.
 */
#include "ModulePicture.h"

#include "BusPageGeometry.h"
#include "Classadresse.h"
#include "PagePicturePainter.h"

#include <QPainter>

ModulePicture::ModulePicture(QWidget *group, EditorHost &host, TAdresse &module, const QImage &bitmap)
    : PagePicture(group, host), Bitmap(bitmap)
{
    setObjectName(QStringLiteral("ImageRTX4"));
    SetNode(&module);
    resize(BusPageGeometry::kModuleSize);
}

void ModulePicture::SetNumber(int number)
{
    ShownNumber = number;
    update();
}

void ModulePicture::SetSelected(bool selected)
{
    IsSelected = selected;
    update();
}

void ModulePicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PagePicturePainter::Module(painter, Bitmap, ShownNumber, IsSelected);
}

void ModulePicture::Released(Qt::MouseButton button, const QPoint &globalPos)
{
    // The right and middle buttons act whatever the selection, while a left click on a module
    // already selected does nothing.
    if (button == Qt::RightButton || button == Qt::MiddleButton)
        SelectNode(true, globalPos);
    else if (button == Qt::LeftButton && !IsSelected)
        SelectNode(false, globalPos);
}
