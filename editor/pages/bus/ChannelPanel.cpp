/*
 * Lays out one channel panel and fills it from a channel. Show hands the channel to the picture
 * and the link list, with Refresh writing the caption, picture and tooltip in between; Hide
 * empties them again. The picture's node is what tells which channel the panel shows, and the link
 * list keeps its owner separately, so both must be set and cleared together.
 */
#include "ChannelPanel.h"

#include "BusPageGeometry.h"
#include "ChannelPicture.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "EditorHost.h"
#include "LinkListView.h"
#include "PageCaptions.h"
#include "PictureFactory.h"
#include "TexteMulti.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>

namespace {

const QColor kCaptionColour(192, 192, 192); // silver

void setTextColour(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

// The label the channel was given in its editor: its name suffix without the separator.
QString labelOf(const TAdresse &channel)
{
    // " : Hall" gives "Hall"; a suffix without that separator comes back whole.
    const QString suffix = channel.GetNameSuffix();
    return suffix.startsWith(QStringLiteral(" : ")) ? suffix.mid(3) : suffix;
}

} // namespace

ChannelPanel::ChannelPanel(QWidget *page, int number, EditorHost &host)
    : QGroupBox(page), Host(host), ChannelNumber(number)
{
    setObjectName(QStringLiteral("GroupVoie%1").arg(number));
    setGeometry(BusPageGeometry::ChannelPanelPlace(number));
    QFont caption = font();
    caption.setPixelSize(16);
    caption.setBold(true);
    setFont(caption);
    setTextColour(*this, kCaptionColour);

    Label = new QLabel(TexteMulti(17), this);
    // Panels 1 to 5 name their labels Label3 to Label7.
    Label->setObjectName(QStringLiteral("Label%1").arg(number + 2));
    QFont small = caption;
    small.setPixelSize(11);
    Label->setFont(small);
    Label->move(BusPageGeometry::ChannelLabelPoint());
    Label->adjustSize();

    Image = new ChannelPicture(this, host);
    Image->setObjectName(QStringLiteral("ImageVoie%1").arg(number));
    Image->move(BusPageGeometry::ChannelPicturePlace(number).topLeft());

    ListWidget = new QTreeWidget(this);
    ListWidget->setObjectName(QStringLiteral("ListVoie%1").arg(number));
    ListWidget->setGeometry(BusPageGeometry::ChannelListPlace());
    // Black 12-pixel rows on the list's own white, whatever the panel's colours.
    QPalette rowColours = ListWidget->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        rowColours.setColor(role, Qt::black);
    ListWidget->setPalette(rowColours);
    // Starts from the application's font because the list would otherwise inherit the panel's bold
    // 16-pixel one.
    QFont rows = QApplication::font();
    rows.setPixelSize(12);
    rows.setBold(false);
    ListWidget->setFont(rows);
    LinkView = new LinkListView(*ListWidget, LinkListKind::Channel, host);
    // Stays hidden until Show gives it a channel.
    setVisible(false);
}

TAdresse *ChannelPanel::Channel() const
{
    return Image->Node();
}

void ChannelPanel::Show(TVoieTrans &channel)
{
    Image->SetNode(&channel);
    Refresh(channel);
    LinkView->Show(&channel);
    setVisible(true);
}

void ChannelPanel::Refresh(TVoieTrans &channel)
{
    const TRTX4 *module = channel.GetModule();
    // A channel without a module is captioned with module number 0.
    setTitle(PageCaptions::ChannelPanel(module ? module->GetNumber() : 0, channel.GetNumber()));
    channel.LoadImage();
    Image->SetPicture(Host.Pictures().Picture(channel.GetBitmapName()).toImage(), channel.GetCaption());
    Image->setToolTip(labelOf(channel));
}

void ChannelPanel::Hide()
{
    // Hidden first, so the user does not see the rows and picture being emptied.
    setVisible(false);
    LinkView->Clear();
    // From here Channel() answers none and Shows is false for every channel, so
    // ChannelNodePage::ShownPanel no longer finds this panel.
    Image->SetNode(nullptr);
    Image->setToolTip(QString());
}
