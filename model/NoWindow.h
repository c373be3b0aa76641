#pragma once

#include "MainWindowOps.h"
#include "NodeView.h"

// A window and views that show nothing: for programs without a display (the benchmarks) and
// for code that needs a state but no screen. Messages go to the standard error stream and every
// question is answered Yes.
class NoWindow : public MainWindowOps {
public:
    void ShowMessage(const QString &text) override;
    void UpdateSelection(NodeView *) override {}
    void OpenTransfer() override {}
    void PumpMessages() override {}
    QPoint CursorPosition() override { return {}; }
    void SetCaption(const QString &) override {}
    void SetBusyCursor(bool) override {}
    void SetWindowEnabled(bool) override {}
    void ShowStatus(const QString &) override {}
    void ResetLinkLists() override {}
    void Repaint() override {}
    bool AskYesNo(const QString &) override { return true; }
};

class NoViews : public ViewFactory {
public:
    std::unique_ptr<NodeView> CreateView(TAdresse &node) override;
};
