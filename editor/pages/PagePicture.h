#pragma once

#include "DragSite.h"

#include <QPoint>
#include <QWidget>

class EditorHost;
class TAdresse;

// A picture of a node on a page (a module on the bus page, a channel in its panel): what its
// mouse does. A left press arms a drag of the node, which starts once the mouse moves on (the
// second press of a double click arms nothing); the release and the double click are the
// picture's own. As a drop site it remembers the dragged node as the node's drag partner and offers the drop
// when the model's rules accept it; the drop is the model's (a link or a move). Owned by its Qt
// parent on the page; the page that shows it holds it.
class PagePicture : public QWidget, public DragSite {
    Q_OBJECT
public:
    PagePicture(QWidget *parent, EditorHost &host);

    TAdresse *Node() const { return Shown; }
    void SetNode(TAdresse *node) { Shown = node; }

    // DragSite
    bool DragOver(TAdresse *dragged, const QPoint &pos) override;
    void Drop(TAdresse *dragged, const QPoint &pos) override;

protected:
    // A release that did not end in a drag, and a double click.
    virtual void Released(Qt::MouseButton button, const QPoint &globalPos) = 0;
    virtual void DoubleClick() = 0;
    // Makes the node's item the tree's only selected one and shows its page; with the right
    // button, opens the node's menu there.
    void SelectNode(bool openMenu, const QPoint &globalPos);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    EditorHost &Host;

private:
    TAdresse *Shown = nullptr;
    QPoint PressPos;
    bool DragArmed = false;
};
