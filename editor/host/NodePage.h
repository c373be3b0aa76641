#pragma once

class TAdresse;

// What one node puts on the main window besides its tree item: its picture on a page (modules,
// functions, UGA), its page or property panel, and the link list that shows its partners. The
// page of each node kind is made by the maker registered for that kind on the main window
// (EditorHost::SetPageMaker); a kind without one shows nothing. One object per node, owned by the
// node's view and destroyed with it.
class NodePage {
public:
    virtual ~NodePage() = default;

    virtual void RefreshLabel() {}
    virtual void CreateImage() {}
    virtual void HideImage() {}
    virtual bool DestroyImage() { return true; }
    // The node became current (its panel: add-button captions, page shown) or stopped being so.
    virtual void ShowPanel(bool /*multi*/) {}
    virtual void HidePanel() {}
    // The node's page content without the panel (a rack on the rack page, a bus's modules).
    virtual void ShowPage() {}
    virtual void HidePage() {}

    virtual void LinkAdded(TAdresse & /*partner*/) {}
    virtual void LinkRemoved(TAdresse & /*partner*/) {}
    virtual void LinksCleared() {}
};
