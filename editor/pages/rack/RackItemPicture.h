#pragma once

#include "DragSite.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

class TAdresse;

// The picture of a function (190 x 38) or a UGA (190 x 152) in the rack group: it paints its card,
// its caption and its frame and boxes (red while selected) from its state, and hands its mouse
// events and the drops on it to its handler, the node's page, which calls the model. A detached
// picture (its node's page let it go) paints what it last had and does nothing more. Owned by the
// rack group widget; the page that made it detaches and frees it.
class RackItemPicture : public QWidget, public DragSite {
    Q_OBJECT
public:
    // What the picture's events mean to its node.
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void PictureMouseDown(Qt::MouseButton button) = 0;
        // The left button moved far enough from where it went down to start a drag.
        virtual void PictureDragStart(const QPoint &globalPos) = 0;
        // A left click, or the right button released, at a screen position.
        virtual void PictureClick() = 0;
        virtual void PictureRightUp(const QPoint &globalPos) = 0;
        virtual void PictureDoubleClick() = 0;
        virtual bool PictureDragOver(TAdresse *dragged) = 0;
        virtual void PictureDrop(TAdresse *dragged) = 0;
    };

    RackItemPicture(QWidget *parent, Handler &handler, bool uga);
    ~RackItemPicture() override;

    bool IsUga() const { return Uga; }
    bool IsSelected() const { return Selected; }
    const QString &Caption() const { return CaptionText; }
    void SetBitmap(const QImage &bitmap);
    void SetCaption(const QString &caption);
    void SetSelected(bool selected);
    // Stops handing events to the page.
    void Detach() { Owner = nullptr; }

    bool DragOver(TAdresse *dragged, const QPoint &pos) override;
    void Drop(TAdresse *dragged, const QPoint &pos) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Handler *Owner;
    bool Uga;
    bool Selected = false;
    QImage Bitmap;
    QString CaptionText;
    QPoint PressPos;
    bool LeftDown = false;
};
