/*
 * Stands between one node, its item in the window's tree and its page. The constructor writes the
 * view's address into the item and Of reads it back, so code that holds only a tree item can reach
 * the view. Image, panel, label-refresh and link calls go to the page and do nothing without one,
 * while Select and Edit go to the window. The view owns page and item, and destroys them in that
 * order.
 */
#include "TreeItemView.h"

#include "MainForm.h"
#include "NodePage.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

constexpr int kViewRole = Qt::UserRole + 1;

} // namespace

TreeItemView::TreeItemView(MainForm &window, TAdresse &node, QTreeWidgetItem *item)
    : Window(window), Owner(node), TreeItem(item)
{
    TreeItem->setData(0, kViewRole, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    OwnPage = Window.MakePage(node);
}

TreeItemView::~TreeItemView()
{
    OwnPage.reset();
    Window.ViewGone(*this);
    // The children's items went with their nodes; deleting this one must not run the tree's
    // selection handling on a half-destroyed tree.
    QTreeWidget *tree = TreeItem->treeWidget();
    const QSignalBlocker block(tree);
    delete TreeItem;
}

TreeItemView *TreeItemView::Of(const QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    // An item that never had the role set gives an invalid variant, which reads as 0 and so as
    // null.
    return reinterpret_cast<TreeItemView *>(item->data(0, kViewRole).value<quintptr>());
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
    // Both states are read before the removal, since an item taken out of its tree loses them.
    const bool wasSelected = TreeItem->isSelected();
    const bool wasExpanded = TreeItem->isExpanded();
    QTreeWidgetItem *oldParent = TreeItem->parent() ? TreeItem->parent() : tree->invisibleRootItem();
    oldParent->removeChild(TreeItem);
    int index = newParent->childCount();
    if (before) {
        // Looked up after the removal, so the index is right within the same parent too: moving A
        // before C in A, B, C finds C at 1 and gives B, A, C. A sibling not found under the new
        // parent leaves the item last.
        const int at = newParent->indexOfChild(static_cast<TreeItemView *>(before)->TreeItem);
        if (at >= 0)
            index = at;
    }
    newParent->insertChild(index, TreeItem);
    TreeItem->setSelected(wasSelected);
    TreeItem->setExpanded(wasExpanded);
}

void TreeItemView::RefreshLabel()
{
    if (OwnPage)
        OwnPage->RefreshLabel();
}

void TreeItemView::CreateImage()
{
    if (OwnPage)
        OwnPage->CreateImage();
}

void TreeItemView::HideImage()
{
    if (OwnPage)
        OwnPage->HideImage();
}

bool TreeItemView::DestroyImage()
{
    // Without a page there is nothing to destroy, hence true.
    return OwnPage ? OwnPage->DestroyImage() : true;
}

void TreeItemView::ShowPanel(bool multi)
{
    if (OwnPage)
        OwnPage->ShowPanel(multi);
}

void TreeItemView::HidePanel()
{
    if (OwnPage)
        OwnPage->HidePanel();
}

void TreeItemView::HidePage()
{
    if (OwnPage)
        OwnPage->HidePage();
}

void TreeItemView::Edit()
{
    Window.OpenEditor(Owner);
}

void TreeItemView::LinkAdded(TAdresse &partner)
{
    if (OwnPage)
        OwnPage->LinkAdded(partner);
}

void TreeItemView::LinkRemoved(TAdresse &partner)
{
    if (OwnPage)
        OwnPage->LinkRemoved(partner);
}

void TreeItemView::LinksCleared()
{
    if (OwnPage)
        OwnPage->LinksCleared();
}
