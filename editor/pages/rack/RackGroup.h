#pragma once

#include "DragSite.h"

#include <QWidget>

#include <functional>

// The rack group of the rack page (760 x 310, flat, the rack's green): the parent of the function
// and UGA pictures and of rack 1's backgrounds, a drop site for functions and UGA dragged to a
// free position, and the place where the right button opens the rack's menu. What a drop or a
// click does is its owner's (the rack page view), given as functions. Owned by the rack page.
class RackGroup : public QWidget, public DragSite {
    Q_OBJECT
public:
    struct Actions {
        std::function<bool(TAdresse *dragged, const QPoint &pos)> DragOver;
        std::function<void(TAdresse *dragged, const QPoint &pos)> Drop;
        std::function<void()> RightDown;
        std::function<void(const QPoint &globalPos)> RightUp;
    };

    RackGroup(QWidget *parent, Actions actions);

    bool DragOver(TAdresse *dragged, const QPoint &pos) override;
    void Drop(TAdresse *dragged, const QPoint &pos) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Actions Do;
};
