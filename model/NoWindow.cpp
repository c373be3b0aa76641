/*
 * Provides a window that prints its messages and node views whose operations do nothing, so the
 * model can run without a display.
 */
#include "NoWindow.h"

#include <cstdio>

namespace {

class NoView : public NodeView {
public:
    void SetText(const QString &) override {}
    void SetImage(int) override {}
    void Select() override {}
    void MoveItem(NodeView *, NodeView &) override {}
    void RefreshLabel() override {}
    void CreateImage() override {}
    void HideImage() override {}
    bool DestroyImage() override { return true; }
    void ShowPanel(bool) override {}
    void HidePanel() override {}
    void HidePage() override {}
    void Edit() override {}
    void LinkAdded(TAdresse &) override {}
    void LinkRemoved(TAdresse &) override {}
    void LinksCleared() override {}
};

} // namespace

void NoWindow::ShowMessage(const QString &text)
{
    // The fixed format keeps percent signs in the text from being read as directives. The
    // converted bytes live until the call ends.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

std::unique_ptr<NodeView> NoViews::CreateView(TAdresse &)
{
    return std::make_unique<NoView>();
}
