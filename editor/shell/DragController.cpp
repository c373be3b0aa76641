/*
 * Runs a drag as a small state machine fed by an application-wide event filter. Begin installs the
 * filter; each mouse move finds the site under the pointer, asks it to accept and sets the cursor;
 * the release asks once more, drops if accepted and goes through Finish, as Escape does without a
 * drop. Finish resets the state before calling the end handler, so that handler sees no active
 * drag.
 */
#include "DragController.h"

#include "DragSite.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Counts the widget itself: a top-level window has depth 1, its direct child 2.
int depthOf(const QWidget *widget)
{
    int depth = 0;
    for (; widget; widget = widget->parentWidget())
        ++depth;
    return depth;
}

} // namespace

DragController::DragController(QObject *parent) : QObject(parent) {}

DragController::~DragController()
{
    // Destruction gives back the filter and the cursor but does not run the end handler.
    if (Running) {
        qApp->removeEventFilter(this);
        if (CursorSet)
            QApplication::restoreOverrideCursor();
    }
}

void DragController::RegisterSite(QWidget *widget, DragSite *site)
{
    // Registering a widget again replaces its handler; the same pass drops entries whose widget
    // has been destroyed.
    UnregisterSite(widget);
    Sites.push_back(Site{widget, site});
}

void DragController::UnregisterSite(QWidget *widget)
{
    Sites.erase(std::remove_if(Sites.begin(), Sites.end(),
                               [widget](const Site &s) { return s.Widget.isNull() || s.Widget == widget; }),
                Sites.end());
}

void DragController::Begin(TAdresse *source, EndHandler onEnd)
{
    // A drag still running is finished first, so its end handler runs before the new one takes its
    // place.
    if (Running)
        Finish();
    Dragged = source;
    OnEnd = std::move(onEnd);
    Running = true;
    Accepted = false;
    Hovered = nullptr;
    qApp->installEventFilter(this);
}

DragController::Site *DragController::SiteAt(const QPoint &globalPos)
{
    Site *best = nullptr;
    int bestDepth = -1;
    for (Site &site : Sites) {
        QWidget *w = site.Widget;
        if (!w || !w->isVisible())
            continue;
        if (!w->rect().contains(w->mapFromGlobal(globalPos)))
            continue;
        const int depth = depthOf(w);
        // A list at depth 4 inside a page at depth 3 wins in either order of registration; at
        // equal depth the site registered first stays.
        if (depth > bestDepth) {
            best = &site;
            bestDepth = depth;
        }
    }
    return best;
}

void DragController::MoveTo(const QPoint &globalPos)
{
    if (!Running)
        return;
    Site *site = SiteAt(globalPos);
    QWidget *widget = site ? site->Widget.data() : nullptr;
    // The old site hears of the leave before the new one is asked; a move within the same widget
    // sends no leave.
    if (Hovered && Hovered != widget) {
        for (Site &s : Sites) {
            if (s.Widget == Hovered)
                s.Handler->DragLeave();
        }
    }
    Hovered = widget;
    Accepted = site && site->Handler->DragOver(Dragged, widget->mapFromGlobal(globalPos));
    SetCursor(Accepted);
}

void DragController::ReleaseAt(const QPoint &globalPos)
{
    if (!Running)
        return;
    // The answer is taken again at the release point, which may differ from the last move's.
    MoveTo(globalPos);
    Site *site = Accepted ? SiteAt(globalPos) : nullptr;
    // A drop may ask a question: its window gets the mouse and the normal cursor back.
    StopWatching();
    if (site)
        site->Handler->Drop(Dragged, site->Widget->mapFromGlobal(globalPos));
    Finish();
}

void DragController::Cancel()
{
    if (Running)
        Finish();
}

void DragController::Forget(const TAdresse *node)
{
    if (Dragged == node)
        Dragged = nullptr;
}

void DragController::SetCursor(bool accept)
{
    const QCursor cursor(accept ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // Qt stacks override cursors, so later moves change the top one: a single restore then brings
    // the normal cursor back.
    if (CursorSet) {
        QApplication::changeOverrideCursor(cursor);
    } else {
        QApplication::setOverrideCursor(cursor);
        CursorSet = true;
    }
}

void DragController::StopWatching()
{
    // A release comes here twice, the second time through Finish; removing an absent filter does
    // nothing, and CursorSet prevents a second restore.
    qApp->removeEventFilter(this);
    if (CursorSet)
        QApplication::restoreOverrideCursor();
    CursorSet = false;
}

void DragController::Finish()
{
    StopWatching();
    if (Hovered) {
        for (Site &s : Sites) {
            if (s.Widget == Hovered)
                s.Handler->DragLeave();
        }
    }
    Hovered = nullptr;
    Running = false;
    Accepted = false;
    Dragged = nullptr;
    // The handler may start nothing new on this controller before it is cleared.
    EndHandler end = std::move(OnEnd);
    OnEnd = nullptr;
    if (end)
        end();
}

bool DragController::eventFilter(QObject *watched, QEvent *event)
{
    // Qt also passes a mouse event through the native window's object; taking only widget
    // deliveries avoids handling it there as well.
    if (!Running || !watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        MoveTo(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        ReleaseAt(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        return false;
    default:
        return false;
    }
}
