#include "ModuleNodePage.h"

#include "BusPage.h"
#include "BusPageGeometry.h"
#include "ChannelPanel.h"
#include "Classbus.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "EditorHost.h"
#include "ModulePicture.h"

#include <QGroupBox>

ModuleNodePage::~ModuleNodePage()
{
    DiscardPicture();
}

TRTX4 &ModuleNodePage::Node() const
{
    return static_cast<TRTX4 &>(Module);
}

void ModuleNodePage::DiscardPicture()
{
    if (!Picture)
        return;
    // The picture may be the one whose mouse event moved or deleted the module.
    Picture->hide();
    Picture->SetNode(nullptr);
    Picture->deleteLater();
    Picture = nullptr;
}

void ModuleNodePage::CreateImage()
{
    // Only the shown bus has pictures; the others get theirs when they are shown.
    const TBus *bus = Node().GetBus();
    if (!bus || !bus->IsShown())
        return;
    if (!Picture) {
        Picture = new ModulePicture(&Page.ModuleGroup(), Page.Host(), Module, Page.ModuleBitmap());
        Picture->move(BusPageGeometry::ModulePicturePlace(Module.GetNumber()).topLeft());
        Picture->SetNumber(Module.GetNumber());
        Picture->SetSelected(Selected);
    }
    Picture->show();
}

void ModuleNodePage::HideImage()
{
    if (Picture)
        Picture->hide();
}

bool ModuleNodePage::DestroyImage()
{
    DiscardPicture();
    return !Selected;
}

void ModuleNodePage::ShowPanel(bool multi)
{
    // The module's bus on the page, also when it is shown already behind another page.
    if (TBus *bus = Node().GetBus())
        Page.SwitchTo(*bus);
    if (Selected)
        return;
    Selected = true;
    if (Picture)
        Picture->SetSelected(true);
    if (!multi) {
        ShowChannels(true);
        return;
    }
    // Among several selected nodes no module's channels are on the panels, not even those of the
    // module selected first: a drop or a Delete there would act on a module that is not current.
    for (int n = 1; n <= TRTX4::kChannelCount; ++n)
        Page.Panel(n).Hide();
}

void ModuleNodePage::HidePanel()
{
    if (!Selected)
        return;
    Selected = false;
    if (Picture)
        Picture->SetSelected(false);
    ShowChannels(false);
}

void ModuleNodePage::ShowChannels(bool show) const
{
    for (int n = 1; n <= TRTX4::kChannelCount; ++n) {
        TVoieTrans *channel = Node().GetChannel(n);
        if (!channel)
            continue;
        if (show)
            channel->GetTreeNode()->ShowPanel(false);
        else
            channel->GetTreeNode()->HidePanel();
    }
}

void ModuleNodePage::RefreshLabel()
{
    // A module moved or renumbered shows its bus, where its picture goes to its new place.
    TBus *bus = Node().GetBus();
    if (bus && Page.Host().ShownBus() != bus)
        Page.SwitchTo(*bus);
    if (Picture) {
        Picture->move(BusPageGeometry::ModulePicturePlace(Module.GetNumber()).topLeft());
        Picture->SetNumber(Module.GetNumber());
    } else {
        CreateImage();
    }
    // The channel panels and the link lists name the module by its number.
    for (int n = 1; n <= TRTX4::kChannelCount; ++n) {
        TVoieTrans *channel = Node().GetChannel(n);
        ChannelPanel &panel = Page.Panel(n);
        if (channel && panel.Shows(*channel))
            panel.Refresh(*channel);
    }
    Page.Host().RefreshLinkLists();
}
