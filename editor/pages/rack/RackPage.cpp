#include "RackPage.h"

#include "Classrack.h"
#include "EditorHost.h"
#include "RackPageView.h"
#include "TexteMulti.h"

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
    EditorHost &host = View.Host();
    ShowPage();
    host.SetAddButton(EditorHost::AddSlot::First, true, TexteMulti(54));
    host.SetAddButton(EditorHost::AddSlot::Second, true, TexteMulti(55));
}

void RackPage::HidePanel()
{
    EditorHost &host = View.Host();
    host.SetAddButton(EditorHost::AddSlot::First, false, TexteMulti(10));
    host.SetAddButton(EditorHost::AddSlot::Second, false, QString());
}

void RackPage::ShowPage()
{
    View.ShowRack(Rack());
}

void RackPage::HidePage()
{
    View.HideRack(Rack());
}
