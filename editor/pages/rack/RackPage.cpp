#include "RackPage.h"

#include "Classrack.h"
#include "MainForm.h"
#include "RackPageView.h"
#include "TForm1.h"
#include "TexteMulti.h"

#include <QPushButton>

namespace {

// The children of a rack in slot order, each once (a UGA fills four slots).
template <typename Work> void forEachChild(const TRack &rack, Work work)
{
    const TAdresse *previous = nullptr;
    for (TAdresse *child : rack.GetSlots()) {
        if (child && child != previous)
            work(*child);
        previous = child;
    }
}

} // namespace

RackPage::~RackPage()
{
    // The rack is half gone: only its address is asked. Its children's pictures went with their
    // own pages.
    View.RackGone(&Node);
}

TRack &RackPage::Rack() const
{
    return static_cast<TRack &>(Node);
}

void RackPage::ShowPanel(bool)
{
    TForm1 &state = View.Window().State();
    if (state.ShownRack && state.ShownRack != &Rack())
        state.ShownRack->GetTreeNode()->HidePage();
    ShowPage();
    QPushButton *add = View.Window().AddButtonOf(1);
    add->setEnabled(true);
    add->setText(TexteMulti(54));
    QPushButton *second = View.Window().AddButtonOf(2);
    second->setText(TexteMulti(55));
    second->setVisible(true);
}

void RackPage::HidePanel()
{
    QPushButton *add = View.Window().AddButtonOf(1);
    add->setEnabled(false);
    add->setText(TexteMulti(10));
    View.Window().AddButtonOf(2)->setVisible(false);
}

void RackPage::ShowPage()
{
    TForm1 &state = View.Window().State();
    // One rack on the page at a time.
    if (state.ShownRack && state.ShownRack != &Rack())
        state.ShownRack->GetTreeNode()->HidePage();
    if (!Rack().IsShown()) {
        // Shown first: the pictures are made only for a rack on the page.
        Rack().SetShown(true);
        forEachChild(Rack(), [](TAdresse &child) { TAdresse::CreateImage(child); });
        View.ShowBackgrounds(Rack().GetNumber());
    }
    View.SetRack(&Rack(), Rack().GetNumber());
    state.ShownRack = &Rack();
    View.Window().ShowPage(2);
}

void RackPage::HidePage()
{
    TForm1 &state = View.Window().State();
    if (state.ShownRack == &Rack())
        state.ShownRack = nullptr;
    if (!Rack().IsShown())
        return;
    forEachChild(Rack(), [](TAdresse &child) { TAdresse::DestroyImage(child); });
    Rack().SetShown(false);
    View.RackGone(&Rack());
}
