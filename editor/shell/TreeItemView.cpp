#include "TreeItemView.h"

#include "MainForm.h"
#include "NodePage.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

// The item of a node: it knows its view, so that finding the node behind an item is a cast, not a
// look-up in the item's data.
class NodeItem : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;
    explicit NodeItem(TreeItemView &view) : QTreeWidgetItem(kType), View(view) {}
    TreeItemView &View;
};

} // namespace

TreeItemView::TreeItemView(MainForm &window, TAdresse &node)
    : Window(window), Owner(node), TreeItem(new NodeItem(*this))
{
    OwnPage = Window.MakePage(node);
    Parts = Window.MakePageParts(node);
}

TreeItemView::~TreeItemView()
{
    Parts.clear();
    OwnPage.reset();
    Window.ViewGone(*this);
    // The children's items went with their nodes; deleting this one must not run the tree's
    // selection handling on a half-destroyed tree. An item off the tree (a configuration being
    // replaced, a root still being built) just goes.
    QTreeWidget *tree = TreeItem->treeWidget();
    const QSignalBlocker block(tree);
    delete TreeItem;
}

TreeItemView *TreeItemView::Of(const QTreeWidgetItem *item)
{
    if (!item || item->type() != NodeItem::kType)
        return nullptr;
    return &static_cast<const NodeItem *>(item)->View;
}

void TreeItemView::SetText(const QString &text)
{
    TreeItem->setText(0, text);
}

void TreeItemView::SetImage(int index)
{
    ImageIndex = index;
    TreeItem->setIcon(0, Window.Pictures().TreeIcon(index));
}

void TreeItemView::Select()
{
    Window.SelectOnly(TreeItem);
}

void TreeItemView::MoveItem(NodeView *before, NodeView &parent)
{
    auto *parentView = static_cast<TreeItemView *>(&parent);
    QTreeWidgetItem *newParent = parentView->TreeItem;
    QTreeWidget *tree = TreeItem->treeWidget();
    const QSignalBlocker block(tree);
    const bool wasSelected = TreeItem->isSelected();
    const bool wasCurrent = tree && tree->currentItem() == TreeItem;
    const bool wasExpanded = TreeItem->isExpanded();
    QTreeWidgetItem *oldParent = TreeItem->parent() ? TreeItem->parent() : tree->invisibleRootItem();
    oldParent->removeChild(TreeItem);
    int index = newParent->childCount();
    if (before) {
        const int at = newParent->indexOfChild(static_cast<TreeItemView *>(before)->TreeItem);
        if (at >= 0)
            index = at;
    }
    newParent->insertChild(index, TreeItem);
    TreeItem->setSelected(wasSelected);
    TreeItem->setExpanded(wasExpanded);
    if (!tree || (!wasSelected && !wasCurrent))
        return;
    // The keyboard's node stays where the keyboard acts from, in sight: a folded parent that it
    // moved into (a module dropped on a bus) opens.
    if (wasCurrent)
        tree->setCurrentItem(TreeItem, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem *above = TreeItem->parent(); above; above = above->parent())
        above->setExpanded(true);
    tree->scrollToItem(TreeItem);
}

void TreeItemView::RefreshLabel()
{
    EachPage([](NodePage &page) { page.RefreshLabel(); });
}

void TreeItemView::CreateImage()
{
    EachPage([](NodePage &page) { page.CreateImage(); });
}

void TreeItemView::HideImage()
{
    EachPage([](NodePage &page) { page.HideImage(); });
}

bool TreeItemView::DestroyImage()
{
    bool unselected = true;
    EachPage([&unselected](NodePage &page) { unselected = page.DestroyImage() && unselected; });
    return unselected;
}

void TreeItemView::ShowPanel(bool multi)
{
    EachPage([multi](NodePage &page) { page.ShowPanel(multi); });
}

void TreeItemView::HidePanel()
{
    EachPage([](NodePage &page) { page.HidePanel(); });
}

void TreeItemView::HidePage()
{
    EachPage([](NodePage &page) { page.HidePage(); });
}

void TreeItemView::Edit()
{
    Window.OpenEditor(Owner);
}

void TreeItemView::LinkAdded(TAdresse &partner)
{
    EachPage([&partner](NodePage &page) { page.LinkAdded(partner); });
}

void TreeItemView::LinkRemoved(TAdresse &partner)
{
    EachPage([&partner](NodePage &page) { page.LinkRemoved(partner); });
}

void TreeItemView::LinksCleared()
{
    EachPage([](NodePage &page) { page.LinksCleared(); });
}
