#include "EquipmentTree.h"

#include "MainForm.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

EquipmentTree::EquipmentTree(QWidget *parent, MainForm &window) : QTreeWidget(parent), Window(window)
{
    setObjectName(QStringLiteral("TreeMateriel"));
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(19);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    // Long labels scroll sideways instead of being cut.
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { Window.TreeChange(); });
}

void EquipmentTree::mousePressEvent(QMouseEvent *event)
{
    Pressed = true;
    const QPoint pos = event->position().toPoint();
    PressedIndex = indexAt(pos);
    Window.TreeMouseDown(event->button(), pos, false);
    QTreeWidget::mousePressEvent(event);
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
        KeepSiblingsOf(itemAt(pos));
}

void EquipmentTree::mouseMoveEvent(QMouseEvent *event)
{
    if (Pressed && (event->buttons() & Qt::LeftButton)) {
        // A held button moves the node, never a rubber band over the tree.
        Window.TreeMouseMove(event->position().toPoint());
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void EquipmentTree::mouseReleaseEvent(QMouseEvent *event)
{
    Pressed = false;
    QTreeWidget::mouseReleaseEvent(event);
    Window.TreeMouseUp(event->button(), event->position().toPoint(), event->globalPosition().toPoint());
}

void EquipmentTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The second press of a quick pair on another item is a press there, as Qt takes it.
    if (indexAt(pos) != PressedIndex) {
        mousePressEvent(event);
        return;
    }
    Pressed = true;
    Window.TreeMouseDown(event->button(), pos, true);
    // Read before the node folds: folding narrows the column to the rows left in sight, and the
    // point may then lie past its row.
    const bool onItem = itemAt(pos) != nullptr;
    // Qt's own handling opens or folds a node with children, as any tree does; then the node's
    // editor, where it has one.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && onItem)
        Window.TreeDoubleClick();
}

void EquipmentTree::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        // A held key deletes once: its repeats would go on to the parent selected after it.
        if (!event->isAutoRepeat())
            Window.TreeKeyDown(event->key());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags EquipmentTree::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // Shift chooses no range: the items of a range would show selected without being in the
    // selection that the commands take (a Shift-click acts as a click, Shift with Ctrl as Ctrl).
    const bool input = event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress);
    const Qt::KeyboardModifiers modifiers = input ? static_cast<const QInputEvent *>(event)->modifiers() : Qt::NoModifier;
    if (!(modifiers & Qt::ShiftModifier))
        return QTreeWidget::selectionCommand(index, event);
    if (modifiers & Qt::ControlModifier)
        return event->type() == QEvent::MouseButtonPress ? QItemSelectionModel::Toggle | QItemSelectionModel::Rows
                                                         : QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void EquipmentTree::KeepSiblingsOf(QTreeWidgetItem *item)
{
    if (!item || !item->isSelected())
        return;
    const QTreeWidgetItem *parent = item->parent();
    const QList<QTreeWidgetItem *> selected = selectedItems();
    for (QTreeWidgetItem *other : selected) {
        if (other->parent() != parent)
            other->setSelected(false);
    }
}
