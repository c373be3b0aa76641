#include "ChannelPicture.h"

#include "BusPageGeometry.h"
#include "Classadresse.h"
#include "MainForm.h"
#include "PagePicturePainter.h"

#include <QPainter>

ChannelPicture::ChannelPicture(QWidget *panel, MainForm &window) : PagePicture(panel, window)
{
    resize(BusPageGeometry::kChannelPictureSize);
}

void ChannelPicture::SetPicture(const QImage &bitmap, const QString &caption)
{
    Bitmap = bitmap;
    ShownCaption = caption;
    update();
}

void ChannelPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PagePicturePainter::Channel(painter, Bitmap, ShownCaption);
}

void ChannelPicture::Released(Qt::MouseButton button, const QPoint &globalPos)
{
    if (button == Qt::RightButton)
        SelectNode(true, globalPos);
}

void ChannelPicture::DoubleClick()
{
    TAdresse *channel = Node();
    if (!channel)
        return;
    TAdresse::Edit(*channel);
    // The panel shows what the editor left, whatever it did.
    if (Window.IsAlive(channel))
        TAdresse::RefreshLabel(*channel);
}
