#pragma once

#include "NodePage.h"
#include "RackItemPicture.h"

#include <QPointer>

class RackPageView;
class TRack;

// The page of a function or a UGA: its picture in the rack group while its rack is on the page,
// its selection (red frame, its label below the rack; its link lists are a page part of their
// own), and what a click, a double click, the right button, a drag from the picture and a drop on
// it do, all through the model (selection, editor, menu, links and moves). Owned by the node's
// view.
class RackMemberPage : public NodePage, private RackItemPicture::Handler {
public:
    RackMemberPage(TAdresse &node, RackPageView &view) : Node(node), View(view) {}
    ~RackMemberPage() override;

    // The picture while it exists, for the tests and the benchmark.
    RackItemPicture *Picture() const { return Image; }
    bool IsSelected() const { return Selected; }

    void RefreshLabel() override;
    void CreateImage() override;
    void HideImage() override;
    bool DestroyImage() override;
    void ShowPanel(bool multi) override;
    void HidePanel() override;

private:
    bool IsUga() const;
    TRack *Rack() const;
    // A function of rack 0 is neither dragged nor dropped onto.
    bool Movable() const;
    // Puts the node's rack on the page unless it is there already.
    void ShowOwnRack();
    // The picture's face, caption, place and tooltip from the node.
    void Refresh();
    void FreePicture();

    void PictureMouseDown(Qt::MouseButton button) override;
    void PictureDragStart(const QPoint &globalPos) override;
    void PictureClick() override;
    void PictureRightUp(const QPoint &globalPos) override;
    void PictureDoubleClick() override;
    bool PictureDragOver(TAdresse *dragged) override;
    void PictureDrop(TAdresse *dragged) override;

    TAdresse &Node;
    RackPageView &View;
    QPointer<RackItemPicture> Image;
    bool Selected = false;
    bool Alone = false; // selected as the only node: its label is on the page
    bool DragArmed = false;
};
