#pragma once

#include "NodeView.h"

#include <memory>
#include <vector>

class MainForm;
class NodePage;
class QTreeWidgetItem;

// The view of one node in the editor: its item in the equipment tree (text, icon, place among its
// siblings) and the node's page, to which the picture and page operations go. Made by the main
// window for every node, with its item, which the window then puts in the tree; the item dies
// with it.
class TreeItemView : public NodeView {
public:
    TreeItemView(MainForm &window, TAdresse &node);
    ~TreeItemView() override;
    TreeItemView(const TreeItemView &) = delete;
    TreeItemView &operator=(const TreeItemView &) = delete;

    QTreeWidgetItem *Item() const { return TreeItem; }
    TAdresse &Node() const { return Owner; }
    // The node kind's page, or none when that kind has no page yet. Parts of other pages that
    // follow the node (MainForm::AddPagePart) take every call after it.
    NodePage *Page() const { return OwnPage.get(); }
    int Image() const { return ImageIndex; }

    // The view behind a tree item, or none.
    static TreeItemView *Of(const QTreeWidgetItem *item);

    void SetText(const QString &text) override;
    void SetImage(int index) override;
    void Select() override;
    void MoveItem(NodeView *before, NodeView &parent) override;

    void RefreshLabel() override;
    void CreateImage() override;
    void HideImage() override;
    bool DestroyImage() override;
    void ShowPanel(bool multi) override;
    void HidePanel() override;
    void HidePage() override;
    void Edit() override;

    void LinkAdded(TAdresse &partner) override;
    void LinkRemoved(TAdresse &partner) override;
    void LinksCleared() override;

private:
    // The page, then its parts.
    template <typename Call> void EachPage(Call call)
    {
        if (OwnPage)
            call(*OwnPage);
        for (const std::unique_ptr<NodePage> &part : Parts)
            call(*part);
    }

    MainForm &Window;
    TAdresse &Owner;
    QTreeWidgetItem *TreeItem;
    std::unique_ptr<NodePage> OwnPage;
    std::vector<std::unique_ptr<NodePage>> Parts;
    int ImageIndex = 0;
};
