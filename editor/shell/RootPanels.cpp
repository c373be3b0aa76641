/*
 * Sets the window's shared add buttons when a root node's panel is shown and resets them when it
 * is hidden.
 */
#include "RootPanels.h"

#include "EditorHost.h"
#include "TexteMulti.h"

void CmsiPanel::ShowPanel(bool)
{
    Host.SetAddButton(EditorHost::AddSlot::First, true, TexteMulti(39));
    Host.SetAddButton(EditorHost::AddSlot::Second, true, TexteMulti(141));
}

void CmsiPanel::HidePanel()
{
    Host.SetAddButton(EditorHost::AddSlot::First, false, TexteMulti(10));
    Host.SetAddButton(EditorHost::AddSlot::Second, false, QString());
}

void EcsPanel::ShowPanel(bool)
{
    Host.SetAddButton(EditorHost::AddSlot::First, true, TexteMulti(38));
}

// Only the first slot is reset, because showing this panel never touches the second.
void EcsPanel::HidePanel()
{
    Host.SetAddButton(EditorHost::AddSlot::First, false, TexteMulti(10));
}
