#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class DragSite;
class TAdresse;

// The editor's one drag and drop, kept in-process: a source node, the site under the mouse,
// accept or refuse (the no-drop cursor), the drop and, always, the end of the drag. Every mouse
// move and release anywhere in the application reaches it while a drag runs, so the tree, the
// pictures and the lists of the pages use it alike and QTest mouse events drive it. Owned by the
// main window.
class DragController : public QObject {
    Q_OBJECT
public:
    using EndHandler = std::function<void()>;

    explicit DragController(QObject *parent = nullptr);
    ~DragController() override;

    // A site stays registered while its widget lives.
    void RegisterSite(QWidget *widget, DragSite *site);
    void UnregisterSite(QWidget *widget);

    // Starts a drag of the node (may be none: every site then refuses). The end handler runs once
    // when the drag ends, dropped or not.
    void Begin(TAdresse *source, EndHandler onEnd);
    bool Active() const { return Running; }
    TAdresse *Source() const { return Dragged; }
    // Whether the site under the mouse accepted at the last move.
    bool Accepting() const { return Accepted; }

    // The mouse at a screen position: asks the site under it.
    void MoveTo(const QPoint &globalPos);
    // Releases the mouse there: drops when the site accepts, then ends the drag.
    void ReleaseAt(const QPoint &globalPos);
    // Ends the drag without a drop (Escape, a lost window).
    void Cancel();
    // A node that dies is dragged no more: the drag goes on without one, and every site refuses.
    void Forget(const TAdresse *node);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Site {
        QPointer<QWidget> Widget;
        DragSite *Handler;
    };
    // The deepest visible registered widget under the position.
    Site *SiteAt(const QPoint &globalPos);
    void SetCursor(bool accept);
    // Gives the mouse events and the cursor back to the application.
    void StopWatching();
    void Finish();

    std::vector<Site> Sites;
    QPointer<QWidget> Hovered;
    TAdresse *Dragged = nullptr;
    EndHandler OnEnd;
    bool Running = false;
    bool Accepted = false;
    bool CursorSet = false;
};
