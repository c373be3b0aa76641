/*
 * Stands in for the main window and the tree's node views, so that the model can run without a
 * user interface and a test can read back what was asked of them. Calls land in public counters,
 * flags and string lists that tests read and clear directly. The factory gives the views it
 * creates a reference to its own log, and a view writes there when it is destroyed, so a deletion
 * can still be read once the view is gone.
 */
#pragma once

#include "MainWindowOps.h"
#include "NodeView.h"

#include <QStringList>

#include <functional>
#include <memory>

// Keeps what the model asked of the window: messages, questions (answered by Answer), status
// texts and selection calls.
class RecordingWindow : public MainWindowOps {
public:
    void ShowMessage(const QString &text) override { Messages.append(text); }
    void UpdateSelection(NodeView *) override
    {
        ++Selections;
        // The counter is already raised when the hook runs. An unset hook is skipped, since
        // calling an empty std::function throws.
        if (OnSelection)
            OnSelection();
    }
    void OpenTransfer() override { ++Transfers; }
    void PumpMessages() override {}
    QPoint CursorPosition() override { return {}; }
    void SetCaption(const QString &caption) override { Caption = caption; }
    void SetBusyCursor(bool busy) override { Busy = busy; }
    void SetWindowEnabled(bool enabled) override { Enabled = enabled; }
    void ShowStatus(const QString &text) override { Status.append(text); }
    void ResetLinkLists() override { ++LinkListResets; }
    void Repaint() override {}
    void TreeRebuildStarted() override
    {
        // Appended before the hook runs, so a hook that reads Rebuilds finds its own bracket as
        // the last entry.
        Rebuilds.append(QStringLiteral("started"));
        if (OnRebuild)
            OnRebuild();
    }
    void TreeRebuildEnded() override
    {
        Rebuilds.append(QStringLiteral("ended"));
        if (OnRebuild)
            OnRebuild();
    }
    bool AskYesNo(const QString &question) override
    {
        Questions.append(question);
        return Answer;
    }

    QStringList Messages;
    QStringList Questions;
    QStringList Status;
    QString Caption;
    bool Answer = true;
    bool Busy = false;
    bool Enabled = true;
    int Selections = 0;
    int Transfers = 0;
    int LinkListResets = 0;
    // Runs at each selection, to see the tree as the page that the selection shows would.
    std::function<void()> OnSelection;
    // The brackets of a whole tree's rebuild, and what runs at each.
    QStringList Rebuilds;
    std::function<void()> OnRebuild;
};

// The view of one node: its item's text and image, and the operations the model called on it.
class RecordingView : public NodeView {
public:
    // The list is held by reference and must outlive the view, whose destructor still appends to
    // it.
    explicit RecordingView(QStringList &log) : Log(log) {}
    // Uses the text last set, so the log tells which item went away.
    ~RecordingView() override { Log.append(Text + QStringLiteral(": deleted")); }

    void SetText(const QString &text) override { Text = text; }
    void SetImage(int index) override { Image = index; }
    void Select() override { Calls.append(QStringLiteral("Select")); }
    void MoveItem(NodeView *, NodeView &) override { Calls.append(QStringLiteral("MoveItem")); }
    void RefreshLabel() override { Calls.append(QStringLiteral("RefreshLabel")); }
    void CreateImage() override { Calls.append(QStringLiteral("CreateImage")); }
    void HideImage() override { Calls.append(QStringLiteral("HideImage")); }
    bool DestroyImage() override
    {
        Calls.append(QStringLiteral("DestroyImage"));
        return true;
    }
    void ShowPanel(bool) override { Calls.append(QStringLiteral("ShowPanel")); }
    void HidePanel() override { Calls.append(QStringLiteral("HidePanel")); }
    void HidePage() override { Calls.append(QStringLiteral("HidePage")); }
    void Edit() override { Calls.append(QStringLiteral("Edit")); }
    void LinkAdded(TAdresse &) override { Calls.append(QStringLiteral("LinkAdded")); }
    void LinkRemoved(TAdresse &) override { Calls.append(QStringLiteral("LinkRemoved")); }
    void LinksCleared() override { Calls.append(QStringLiteral("LinksCleared")); }

    QString Text;
    int Image = 0;
    QStringList Calls;

private:
    QStringList &Log;
};

class RecordingViews : public ViewFactory {
public:
    // The caller owns the view, but the view refers to this factory's Log, so the factory has to
    // live longer.
    std::unique_ptr<NodeView> CreateView(TAdresse &) override { return std::make_unique<RecordingView>(Log); }
    QStringList Log;
};

