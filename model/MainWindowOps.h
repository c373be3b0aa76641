#pragma once

#include "MessageSink.h"

#include <QPoint>
#include <QString>

class NodeView;

// What the model, the loader and the project files ask of the main window. The editor's window
// implements it; tests record the calls. ShowMessage (from MessageSink) is a warning box with
// one OK button; AskYesNo a warning box with Yes and No.
class MainWindowOps : public MessageSink {
public:
    // Brings the selected items in step with the tree and shows or hides their pages.
    virtual void UpdateSelection(NodeView *item) = 0;
    // The transfer window for the current node.
    virtual void OpenTransfer() = 0;
    // Dispatches one pending window message, if any.
    virtual void PumpMessages() = 0;
    virtual QPoint CursorPosition() = 0;

    virtual void SetCaption(const QString &caption) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    virtual void SetWindowEnabled(bool enabled) = 0;
    // Status panel 1, repainted at once.
    virtual void ShowStatus(const QString &text) = 0;
    // A configuration is being loaded: the pages empty their link lists and give their captions
    // their start texts.
    virtual void ResetLinkLists() = 0;
    virtual void Repaint() = 0;
    // The whole tree is being replaced (a configuration loaded): from Started, which comes before
    // the old tree goes, to Ended, once the new one is built, the window may hold back drawing the
    // tree and put each new root's items in it at once. At Started it takes down what the old
    // selection showed. Ended follows every Started.
    virtual void TreeRebuildStarted() {}
    virtual void TreeRebuildEnded() {}

    virtual bool AskYesNo(const QString &question) = 0;
};
