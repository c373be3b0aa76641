#include "ChannelPicture.h"

#include "BusPageGeometry.h"
#include "Classadresse.h"
#include "EditorHost.h"
#include "PagePicturePainter.h"

#include <QPainter>

ChannelPicture::ChannelPicture(QWidget *panel, EditorHost &host) : PagePicture(panel, host)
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
    // The editor is modal: the channel may go meanwhile, and another node take its address.
    const EditorHost::NodeToken token = Host.TokenOf(*channel);
    TAdresse::Edit(*channel);
    // The panel shows what the editor left, whatever it did.
    if (TAdresse *edited = Host.NodeOf(token))
        TAdresse::RefreshLabel(*edited);
}
