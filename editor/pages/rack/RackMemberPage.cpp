#include "RackMemberPage.h"

#include "Classfonction.h"
#include "Classrack.h"
#include "EditorHost.h"
#include "PageCaptions.h"
#include "RackPageGeometry.h"
#include "RackPageView.h"

RackMemberPage::~RackMemberPage()
{
    // The node is half gone: only its address is asked.
    FreePicture();
}

bool RackMemberPage::IsUga() const
{
    return Node.GetType() == NodeType::UGA;
}

TRack *RackMemberPage::Rack() const
{
    return nodeAs<TRack>(Node.GetParent());
}

bool RackMemberPage::Movable() const
{
    const TRack *rack = Rack();
    return IsUga() || (rack && rack->GetNumber() != 0);
}

void RackMemberPage::ShowOwnRack()
{
    if (TRack *rack = Rack())
        View.ShowRack(*rack);
}

void RackMemberPage::Refresh()
{
    const TRack *rack = Rack();
    if (!rack || !Image)
        return;
    const bool uga = IsUga();
    if (const auto *function = nodeAs<TFonction>(&Node)) {
        // A kind without a card keeps the face it had.
        const QString name = function->BitmapName();
        if (!name.isEmpty())
            Image->SetBitmap(View.PictureOf(name));
    }
    Image->SetCaption(uga ? PageCaptions::UgaPicture(rack->GetNumber(), Node.GetPosition())
                          : PageCaptions::FunctionPicture(rack->GetNumber(), Node.GetPosition()));
    const QRect place = RackPageGeometry::PicturePlace(rack->GetNumber(), Node.GetNumber(), uga);
    if (!place.isEmpty())
        Image->move(place.topLeft());
    // The hint follows the label after every edit.
    Image->setToolTip(Node.GetLibelle());
}

void RackMemberPage::FreePicture()
{
    if (!Image)
        return;
    // The picture may be handling the very event that took it away: it goes at the next turn
    // of the event loop, hidden and deaf until then.
    Image->Detach();
    View.Host().RemoveDropSite(Image);
    Image->hide();
    Image->deleteLater();
    Image = nullptr;
}

void RackMemberPage::CreateImage()
{
    if (Image) {
        Image->show();
        return;
    }
    const TRack *rack = Rack();
    // Pictures exist only for the rack on the page.
    if (!rack || !rack->IsShown() || !View.Group())
        return;
    const bool uga = IsUga();
    Image = new RackItemPicture(View.Group(), *this, uga);
    if (uga)
        Image->SetBitmap(View.PictureOf(QStringLiteral("ImageUGA")));
    Refresh();
    Image->SetSelected(Selected);
    if (Movable())
        View.Host().AddDropSite(Image, Image);
    DragArmed = false;
    Image->show();
}

void RackMemberPage::HideImage()
{
    if (Image)
        Image->hide();
}

bool RackMemberPage::DestroyImage()
{
    FreePicture();
    return !Selected;
}

void RackMemberPage::ShowPanel(bool multi)
{
    ShowOwnRack();
    if (!Image || Selected)
        return;
    Selected = true;
    Image->SetSelected(true);
    Alone = !multi;
    View.SetFunctionLabel(multi ? QString() : Node.TreeText());
}

void RackMemberPage::HidePanel()
{
    if (Image)
        Image->SetSelected(false);
    Selected = false;
    Alone = false;
    View.SetFunctionLabel(QString());
}

void RackMemberPage::RefreshLabel()
{
    TRack *rack = Rack();
    if (!rack)
        return;
    if (View.Host().ShownRack() != rack)
        ShowOwnRack();
    if (!Image) {
        CreateImage();
        return;
    }
    Refresh();
    if (Selected && Alone)
        View.SetFunctionLabel(Node.TreeText());
}

// The picture's events ---------------------------------------------------------------------------

void RackMemberPage::PictureMouseDown(Qt::MouseButton button)
{
    View.Host().PicturePressed();
    DragArmed = button == Qt::LeftButton && Movable();
}

void RackMemberPage::PictureDragStart(const QPoint &globalPos)
{
    if (!Movable() || !DragArmed)
        return;
    DragArmed = false;
    View.Host().StartDrag(Node, globalPos);
}

void RackMemberPage::PictureClick()
{
    DragArmed = false;
    if (Selected)
        return;
    View.Host().SelectNode(Node);
}

void RackMemberPage::PictureRightUp(const QPoint &globalPos)
{
    View.Host().SelectNode(Node);
    View.Host().OpenNodeMenu(globalPos);
}

void RackMemberPage::PictureDoubleClick()
{
    // Qt delivers the second press of a double click as the double click itself and sends no press
    // after it: that press alone is left unarmed, the next one starts a drag as any other.
    DragArmed = false;
    TAdresse::Edit(Node);
}

bool RackMemberPage::PictureDragOver(TAdresse *dragged)
{
    if (!Movable() || !dragged)
        return false;
    Node.SetDragPartner(dragged);
    return TAdresse::CanAccept(Node, dragged, false, false);
}

void RackMemberPage::PictureDrop(TAdresse *)
{
    // The partner the drag-over kept, unless it died meanwhile.
    if (TAdresse *partner = Node.GetDragPartner(); partner && Movable())
        TAdresse::AcceptDrop(Node, partner);
}
