#pragma once

#include "LinkFollowingPage.h"

class EditorHost;
class RackLinkLists;
class TAdresse;

// The part of a function's or UGA's page that belongs to its links: selected alone, the node's
// inputs and outputs in the two lists under the rack; with several nodes selected, no list. It
// follows the node's own page on the rack page (EditorHost::AddPagePart). Owned by the node's view.
class FunctionLinksPart : public LinkFollowingPage {
public:
    FunctionLinksPart(TAdresse &node, EditorHost &host, RackLinkLists &lists)
        : Node(node), Host(host), Lists(lists)
    {
    }
    ~FunctionLinksPart() override;
    FunctionLinksPart(const FunctionLinksPart &) = delete;
    FunctionLinksPart &operator=(const FunctionLinksPart &) = delete;

    void RefreshLabel() override;
    void ShowPanel(bool multi) override;
    void HidePanel() override;

protected:
    void SyncLinks() override;

private:
    TAdresse &Node;
    EditorHost &Host;
    RackLinkLists &Lists;
    bool Selected = false;
};
