/*
 * Shows one node's links as rows and turns keys, double clicks, menu choices and drops into edits
 * of those links. Rows holds the list's content and owner, and the widget mirrors it: Show
 * rebuilds the items, Sync applies only the differences, RefreshTexts rewrites the texts in place.
 * An edit goes to the model first, through LinkListEdit or ZoneAdding, and Sync then brings the
 * items in step. Jumps, the zone picker and the running of the menu go through the host.
 */
#include "LinkListView.h"

#include "BusPageGeometry.h"
#include "Classadresse.h"
#include "EditorHost.h"
#include "LinkListEdit.h"
#include "PictureFactory.h"
#include "Prompts.h"
#include "ZoneAdding.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// Both values sit on column 0 of an item. The partner's address matches items to rows; the session
// token finds the node again for a jump.
constexpr int kPartnerRole = Qt::UserRole + 1;
constexpr int kTokenRole = Qt::UserRole + 2;
constexpr int kLeastColumn = 40;

std::array<int, 3> columnWidths(LinkListKind kind)
{
    if (kind == LinkListKind::Zone)
        return {100, 280, 0};
    return BusPageGeometry::ChannelListColumns();
}

} // namespace

// The page owns the new list as its child. It starts hidden, so the caller decides when it
// appears.
QTreeWidget *LinkListView::NewList(QWidget *page, const char *name, const QRect &place)
{
    auto *widget = new QTreeWidget(page);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    widget->setVisible(false);
    return widget;
}

// The view is a child of the list it serves, so it is deleted along with the list.
LinkListView::LinkListView(QTreeWidget &list, LinkListKind kind, EditorHost &host)
    : QObject(&list), Widget(list), Viewport(list.viewport()), Host(host), Rows(kind)
{
    Configure(list, kind);
    // Two filters are needed: key presses arrive at the list itself, mouse and context menu events
    // at its viewport.
    list.installEventFilter(this);
    Viewport->installEventFilter(this);
    host.AddDropSite(&list, this);
    host.AddLinkList(this, [this] { RefreshTexts(); });
}

void LinkListView::Configure(QTreeWidget &list, LinkListKind kind)
{
    const int columns = LinkList::ColumnCount(kind);
    const std::array<int, 3> widths = columnWidths(kind);
    list.setColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        list.setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    list.setHeaderHidden(true);
    list.setRootIsDecorated(false);
    // Several rows can be selected for deletion, while a jump insists on exactly one.
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setIconSize(QSize(16, 16));
    list.setUniformRowHeights(true);
    list.setDragEnabled(false);
    list.setContextMenuPolicy(Qt::DefaultContextMenu);
}

TAdresse *LinkListView::PartnerOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<TAdresse *>(item->data(0, kPartnerRole).value<quintptr>()) : nullptr;
}

void LinkListView::SetTexts(QTreeWidgetItem &item, const LinkListRow &row) const
{
    item.setText(0, row.Caption);
    item.setIcon(0, Host.Pictures().TreeIcon(row.Icon));
    item.setText(1, row.Path);
    // A path or kind longer than its column is read in full from its tip.
    item.setToolTip(1, row.Path);
    if (LinkList::ColumnCount(Rows.Kind()) > 2) {
        item.setText(2, row.Kind);
        item.setToolTip(2, row.Kind);
    }
}

void LinkListView::Arrange()
{
    // After sorting, an item's position no longer tells its index in Rows, so the other methods
    // match items by partner.
    if (LinkList::SortedByCaption(Rows.Kind()))
        Widget.sortItems(0, Qt::AscendingOrder);
    // The caption names the partner: it is never cut, the column widens for it and the last
    // column, whose text its tip shows whole, gives the room back.
    const std::array<int, 3> designed = columnWidths(Rows.Kind());
    // The column is first fitted to its contents, then that width is read back and raised to the
    // designed one if smaller.
    Widget.resizeColumnToContents(0);
    const int caption = std::max(designed[0], Widget.columnWidth(0));
    Widget.setColumnWidth(0, caption);
    const int last = LinkList::ColumnCount(Rows.Kind()) - 1;
    // Widths are worked out from the designed values, not the current ones, so repeated calls do
    // not drift. With 100 and 280 in a two-column list, a caption of 130 leaves 280 - 30 = 250;
    // the last column stops shrinking at 40.
    Widget.setColumnWidth(last, std::max(kLeastColumn, designed[static_cast<std::size_t>(last)] - (caption - designed[0])));
}

// The row must have a living partner, since its token is asked for here. The item goes to the end,
// and the caller runs Arrange once after its last addition.
void LinkListView::AddItem(const LinkListRow &row)
{
    auto *item = new QTreeWidgetItem;
    item->setData(0, kPartnerRole, QVariant::fromValue(reinterpret_cast<quintptr>(row.Partner)));
    // The row names its partner for the session too: a jump goes only to that very node.
    item->setData(0, kTokenRole, QVariant::fromValue(static_cast<quint64>(Host.TokenOf(*row.Partner))));
    SetTexts(*item, row);
    Widget.addTopLevelItem(item);
}

void LinkListView::Show(TAdresse *owner)
{
    Rows.Show(owner);
    // Painting is held back so that clearing and refilling do not show as flicker.
    Widget.setUpdatesEnabled(false);
    Widget.clear();
    for (const LinkListRow &row : Rows.Rows())
        AddItem(row);
    Arrange();
    Widget.setUpdatesEnabled(true);
}

void LinkListView::Sync()
{
    const LinkList::Change change = Rows.Sync();
    if (change.Empty())
        return;
    // Going backwards keeps the indexes still to be visited valid when a row is taken out. The
    // stored address is only compared here, never followed.
    for (int i = Widget.topLevelItemCount() - 1; i >= 0; --i) {
        const TAdresse *partner = PartnerOf(Widget.topLevelItem(i));
        // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
        if (std::find(change.Removed.begin(), change.Removed.end(), partner) != change.Removed.end())
            delete Widget.takeTopLevelItem(i);
    }
    // The indexes refer to Rows as it stands after its own Sync. New items land at the end, and
    // Arrange moves them where the kind is sorted.
    for (int index : change.Added)
        AddItem(Rows.Rows()[static_cast<std::size_t>(index)]);
    Arrange();
}

void LinkListView::RefreshTexts()
{
    if (!Rows.Owner())
        return;
    Rows.RefreshTexts();
    // Items are looked up by partner because the widget's order may differ from that of Rows.
    // Updating them in place keeps the selection.
    std::unordered_map<const TAdresse *, const LinkListRow *> byPartner;
    for (const LinkListRow &row : Rows.Rows())
        byPartner.emplace(row.Partner, &row);
    for (int i = 0; i < Widget.topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = Widget.topLevelItem(i);
        const auto found = byPartner.find(PartnerOf(item));
        if (found != byPartner.end())
            SetTexts(*item, *found->second);
    }
    Arrange();
}

// The partners come in the order shown, top to bottom, not in the order they were clicked.
std::vector<TAdresse *> LinkListView::SelectedPartners() const
{
    std::vector<TAdresse *> partners;
    for (int i = 0; i < Widget.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = Widget.topLevelItem(i);
        if (item->isSelected())
            partners.push_back(PartnerOf(item));
    }
    return partners;
}

void LinkListView::DeleteSelected()
{
    TAdresse *owner = Rows.Owner();
    // The partners are copied out before unlinking, so the list passed on does not change if items
    // disappear meanwhile.
    const std::vector<TAdresse *> partners = SelectedPartners();
    if (!owner || partners.empty())
        return;
    LinkListEdit::Unlink(*owner, Rows.Kind(), partners);
    Sync();
}

void LinkListView::EmptyList()
{
    if (TAdresse *owner = Rows.Owner()) {
        LinkListEdit::UnlinkAll(*owner, Rows.Kind());
        Sync();
    }
}

// Both ways to jump end here: the menu passes true to add to the selection, a double click false.
void LinkListView::SelectPartner(bool addToSelection)
{
    const QList<QTreeWidgetItem *> rows = Widget.selectedItems();
    if (rows.size() != 1)
        return;
    // The token is resolved instead of the stored address being used. When no node answers to it,
    // nothing happens.
    TAdresse *partner = Host.NodeOf(EditorHost::NodeToken{rows.first()->data(0, kTokenRole).value<quint64>()});
    if (!partner)
        return;
    // The page of the partner replaces this list's page: nothing after this may touch the rows.
    Host.GoToNode(*partner, addToSelection);
}

void LinkListView::AddZones()
{
    TAdresse *owner = Rows.Owner();
    if (!owner || Rows.Kind() != LinkListKind::Inputs)
        return;
    // The picker is modal: the function may go meanwhile, and another node take its address.
    const EditorHost::NodeToken token = Host.TokenOf(*owner);
    const QStringList picked = Host.ChooseZones();
    // From here on the node found again through the token is used, not the owner pointer taken
    // before the picker opened.
    TAdresse *function = Host.NodeOf(token);
    if (picked.isEmpty() || !function)
        return;
    ZoneAdding::Add(function->Form(), *function, picked);
    Sync();
}

void LinkListView::OpenMenu(const QPoint &globalPos)
{
    if (!Rows.Owner())
        return;
    // The entries offered depend on the list's kind and on how many rows are selected at this
    // moment.
    const LinkListEdit::MenuEntries entries =
        LinkListEdit::Menu(Rows.Kind(), static_cast<int>(SelectedPartners().size()));
    QMenu menu(&Widget);
    menu.setObjectName(QStringLiteral("PopupMenuListe"));
    if (entries.Effacer)
        menu.addAction(QStringLiteral("Effacer"), this, [this] { DeleteSelected(); });
    if (entries.Selectionner)
        menu.addAction(QStringLiteral("Selectionner"), this, [this] { SelectPartner(true); });
    if (entries.ViderLaListe)
        menu.addAction(QStringLiteral("Vider la liste"), this, [this] { EmptyList(); });
    if (entries.AjouterZones)
        menu.addAction(QStringLiteral("Ajouter zones"), this, [this] { AddZones(); });
    // The menu fires the chosen entry itself.
    Host.Ask().RunMenu(menu, globalPos);
}

bool LinkListView::DragOver(TAdresse *dragged, const QPoint &)
{
    TAdresse *owner = Rows.Owner();
    const bool accept = owner && LinkListEdit::Accepts(*owner, Rows.Kind(), dragged);
    // A refused drag also asks the host to keep the current node, as Drop does.
    if (!accept)
        Host.KeepCurrentNodeAfterDrag();
    return accept;
}

void LinkListView::Drop(TAdresse *dragged, const QPoint &)
{
    // This comes before the owner check, so it holds even when the list shows no node.
    Host.KeepCurrentNodeAfterDrag();
    TAdresse *owner = Rows.Owner();
    if (!owner)
        return;
    LinkListEdit::Drop(*owner, Rows.Kind(), dragged);
    Sync();
}

// Returning true stops an event here; false lets the list handle it as usual.
bool LinkListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &Widget && event->type() == QEvent::KeyPress) {
        // Other keys pass through, so moving and selecting by keyboard still work. Delete is
        // consumed even with no row selected.
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Delete)
            return false;
        DeleteSelected();
        return true;
    }
    if (watched != Viewport)
        return false;
    switch (event->type()) {
    case QEvent::ContextMenu:
        OpenMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::MouseButtonDblClick:
        // Another button, or a selection of none or several rows, leaves the double click to the
        // list.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton || SelectedPartners().size() != 1)
            return false;
        // The rows may go with the page: the list does not see this event any further.
        SelectPartner(false);
        return true;
    default:
        return false;
    }
}
