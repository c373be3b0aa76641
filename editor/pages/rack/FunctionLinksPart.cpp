/*
 * Puts a node's links in the two lists that all nodes share, so it clears or syncs them on its own
 * account only while they show this node.
 */
#include "FunctionLinksPart.h"

#include "EditorHost.h"
#include "RackLinkLists.h"

FunctionLinksPart::~FunctionLinksPart()
{
    if (Lists.Shows(Node))
        Lists.Hide();
}

void FunctionLinksPart::ShowPanel(bool multi)
{
    if (Selected)
        return;
    Selected = true;
    // Unconditional: the lists may still show the node selected first.
    if (multi)
        Lists.Hide();
    else
        Lists.Show(Node);
}

void FunctionLinksPart::HidePanel()
{
    if (!Selected)
        return;
    Selected = false;
    if (Lists.Shows(Node))
        Lists.Hide();
}

void FunctionLinksPart::RefreshLabel()
{
    // The rows that show this node as a partner.
    Host.RefreshLinkLists();
}

void FunctionLinksPart::SyncLinks()
{
    if (Lists.Shows(Node))
        Lists.Sync();
}
