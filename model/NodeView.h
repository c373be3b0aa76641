#pragma once

#include <QString>

#include <memory>

class TAdresse;

// The views of one node: its item in the equipment tree, its picture on a page and the page
// itself. The editor implements them with widgets; the model only calls them, so it builds and
// runs without a display. Destroying the view deletes the tree item and frees the picture.
class NodeView {
public:
    virtual ~NodeView() = default;

    // Tree item.
    virtual void SetText(const QString &text) = 0;
    virtual void SetImage(int index) = 0;
    virtual void Select() = 0;
    // Moves the item before the sibling's item, or to the end of the parent's children when
    // there is no sibling.
    virtual void MoveItem(NodeView *before, NodeView &parent) = 0;

    // Pictures and pages. RefreshLabel shows a changed number, kind or label; HidePage takes
    // down what the node puts on its page (a bus's module pictures, a rack's page, a zone's list).
    virtual void RefreshLabel() = 0;
    virtual void CreateImage() = 0;
    virtual void HideImage() = 0;
    virtual bool DestroyImage() = 0;
    virtual void ShowPanel(bool multi) = 0;
    virtual void HidePanel() = 0;
    virtual void HidePage() = 0;
    virtual void Edit() = 0;

    // The link list that shows this node's partners, when it is on screen.
    virtual void LinkAdded(TAdresse &partner) = 0;
    virtual void LinkRemoved(TAdresse &partner) = 0;
    virtual void LinksCleared() = 0;
};

// Makes the view of a new node. The node's base part (type, number, type label, parent with its
// view) is set; the item goes under the parent's item, or at the top level for a root.
class ViewFactory {
public:
    virtual ~ViewFactory() = default;
    virtual std::unique_ptr<NodeView> CreateView(TAdresse &node) = 0;
};
