#pragma once

#include "NodePage.h"

#include <QPointer>

class BusPage;
class ModulePicture;
class TAdresse;
class TRTX4;

// The page of a remote module: its picture on the bus page while its bus is shown, framed in red
// while the module is selected, and, for a single selection, its five channels in the channel
// panels. Owned by the module's view; the picture goes with it.
class ModuleNodePage : public NodePage {
public:
    ModuleNodePage(TAdresse &module, BusPage &page) : Module(module), Page(page) {}
    ~ModuleNodePage() override;
    ModuleNodePage(const ModuleNodePage &) = delete;
    ModuleNodePage &operator=(const ModuleNodePage &) = delete;

    void RefreshLabel() override;
    void CreateImage() override;
    void HideImage() override;
    bool DestroyImage() override;
    void ShowPanel(bool multi) override;
    void HidePanel() override;

private:
    TRTX4 &Node() const;
    void ShowChannels(bool show) const;
    // Takes the picture off the page; it is freed once the event that may be running on it ends.
    void DiscardPicture();

    TAdresse &Module;
    BusPage &Page;
    QPointer<ModulePicture> Picture;
    bool Selected = false;
};
