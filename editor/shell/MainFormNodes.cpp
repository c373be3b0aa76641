// The main window's node commands (add, delete, roots, the tree's popup) and the tree's events
// (mouse, keys, drag and drop, the hover timer).
#include "MainForm.h"

#include "AddButton.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classrack.h"
#include "DragController.h"
#include "EquipmentTree.h"
#include "ListeMenu.h"
#include "Prompts.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "TreeItemView.h"
#include "ScreenPlace.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

// Tree items ------------------------------------------------------------------------------------

TreeItemView *MainForm::SelectedView() const
{
    QTreeWidgetItem *current = TreeMateriel->currentItem();
    if (current && current->isSelected())
        return TreeItemView::Of(current);
    const QList<QTreeWidgetItem *> selected = TreeMateriel->selectedItems();
    return selected.isEmpty() ? nullptr : TreeItemView::Of(selected.last());
}

TreeItemView *MainForm::ViewAt(const QPoint &pos) const
{
    return TreeItemView::Of(TreeMateriel->itemAt(pos));
}

void MainForm::ExpandOneLevel(QTreeWidgetItem *item)
{
    if (item)
        item->setExpanded(true);
}

void MainForm::ScrollOneLine(int direction)
{
    QScrollBar *bar = TreeMateriel->verticalScrollBar();
    bar->setValue(bar->value() + direction * bar->singleStep());
}

// Node commands ---------------------------------------------------------------------------------

bool MainForm::AddButtonDown(bool second)
{
    TForm1 &s = *Form;
    s.AutoRepeating = false;
    TreeItemView *selected = SelectedView();
    if (Ending || !selected || !s.CurrentNode)
        return false;
    // The transfer window opens on release, once.
    if (second && s.CurrentNode->GetType() == NodeType::CMSI)
        return false;
    ExpandOneLevel(selected->Item());
    return true;
}

bool MainForm::RepeatAdd(bool second)
{
    TForm1 &s = *Form;
    if (Ending || !s.CurrentNode)
        return false;
    const int modalsBefore = ModalCount;
    // Marked first: the release adds nothing more after a hold that added, whatever the add does.
    s.AutoRepeating = true;
    const bool added = TAdresse::AddChild(*s.CurrentNode, 0, second);
    ScrollOneLine(1);
    if (TreeItemView *selected = SelectedView())
        ExpandOneLevel(selected->Item());
    // A refusal or any window that opened ends the repeat: a held button never reopens it.
    return added && ModalCount == modalsBefore;
}

void MainForm::AddChild(int top, int left, bool second)
{
    TForm1 &s = *Form;
    TreeItemView *selected = SelectedView();
    // After the session's end a release adds nothing: the editor is closing.
    if (selected && !s.AutoRepeating && s.CurrentNode && !Ending) {
        if (selected->Image() == 2) {
            const QList<int> numbers = ShowAddressPicker(TECS::kMaxZone, s.CurrentNode, 9, top, left);
            // The first refusal ends the command: it has said why, and the next numbers would only
            // say it again.
            for (int n : numbers) {
                if (!s.CurrentNode || !TAdresse::AddChild(*s.CurrentNode, n, second))
                    break;
            }
            s.PickedNumbers.Clear();
        } else {
            TAdresse::AddChild(*s.CurrentNode, 0, second);
        }
        if (TreeItemView *still = SelectedView())
            ExpandOneLevel(still->Item());
    }
    s.AutoRepeating = false;
}

void MainForm::DeleteSelection()
{
    TForm1 &s = *Form;
    s.SelectionCopy = s.SelectedTreeNodes;
    // Tokens, not addresses: the questions are modal, and a node made meanwhile may take the
    // address of one that went.
    NodeToken lastParent{};
    bool any = false;
    while (!s.SelectionCopy.isEmpty()) {
        NodeView *item = s.SelectionCopy.takeFirst();
        s.SelectedTreeNodes.removeOne(item);
        TAdresse &node = static_cast<TreeItemView *>(item)->Node();
        const NodeToken token = TokenOf(node);
        TAdresse *parent = node.GetParent();
        const int number = node.GetNumber();
        any = true;
        lastParent = parent ? TokenOf(*parent) : NodeToken{};
        if (parent && node.GetType() == NodeType::Bus) {
            if (AskYesNo(TexteMulti(254)))
                TAdresse::DeleteChildren(node);
        } else if (parent) {
            TAdresse::DeleteChildConfirmed(*parent, number);
        } else if (AskYesNo(TexteMulti(23))) {
            TAdresse::DeleteNode(node);
        }
        // Out of the selection, a node that stays (its deletion refused, a bus that kept itself)
        // leaves the page as well: no frame, no channel panel or link list that would still take
        // drops and edits, and a click on its picture picks it again.
        if (TAdresse *kept = NodeOf(token))
            TAdresse::HidePanel(*kept);
    }
    if (!any)
        return;
    // The parent may have gone with the selection; only a living node is selected again.
    if (TAdresse *parent = NodeOf(lastParent)) {
        SelectNode(*parent);
    } else {
        TreeMateriel->clearSelection();
        UpdateSelection(nullptr);
    }
}

QList<int> MainForm::ShowAddressPicker(int count, TAdresse *node, int kind, int top, int left)
{
    TForm1 &s = *Form;
    TFormListe picker(nullptr, false, TexteMulti(nodeAs<TRack>(s.CurrentNode) ? 69 : 70));
    picker.move(pos() + QPoint(left, top));
    for (int n = 1; n <= count; ++n) {
        bool offered = false;
        switch (kind) {
        case 0:
            offered = !s.GetCmsi(n);
            break;
        case 1:
            offered = !s.GetEcs(n);
            break;
        case 9:
            offered = node && (n > node->GetChildCount() || !node->GetChild(n));
            break;
        default:
            break;
        }
        if (offered)
            picker.AddEntry(QString::number(n));
    }
    picker.SetHeightFor(count);
    KeepOnScreen(picker);
    ++ModalCount;
    Questions.RunModal(picker);
    s.PickedNumbers.Clear();
    for (int n : picker.PickedNumbers())
        s.PickedNumbers.Add(n);
    return picker.PickedNumbers();
}

QStringList MainForm::ChooseZones()
{
    // The picker's corner at the centre of the window.
    return ShowZonePicker(height() / 2, width() / 2);
}

QStringList MainForm::ShowZonePicker(int top, int left)
{
    TForm1 &s = *Form;
    TFormListe picker(nullptr, true, TexteMulti(nodeAs<TRack>(s.CurrentNode) ? 69 : 70));
    picker.move(pos() + QPoint(left, top));
    int zones = 0;
    for (int e = 1; e <= TForm1::kMaxEcs; ++e) {
        const TECS *ecs = s.GetEcs(e);
        if (!ecs)
            continue;
        for (int z = 1; z <= ecs->GetChildCount(); ++z) {
            if (ecs->GetChild(z)) {
                picker.AddEntry(QStringLiteral("ECS %1 Zone %2").arg(e).arg(z));
                ++zones;
            }
        }
    }
    s.PickedZones.clear();
    if (zones == 0)
        return {};
    picker.SetHeightFor(zones);
    KeepOnScreen(picker);
    ++ModalCount;
    Questions.RunModal(picker);
    s.PickedZones = picker.PickedZones();
    return s.PickedZones;
}

void MainForm::BtnCMSIMouseUp()
{
    TForm1 &s = *Form;
    if (s.NbCMSI > TForm1::kMaxCmsi)
        return;
    const QList<int> numbers = ShowAddressPicker(TForm1::kMaxCmsi, nullptr, 0, BtnCMSI->geometry().bottom() + menuBar()->height(),
                                                 BtnCMSI->x());
    s.TreeBusy = true;
    // As for zones, the first refusal ends the command.
    for (int n : numbers) {
        TCMSI *cmsi = s.AddCmsi(n);
        if (!cmsi)
            break;
        UpdateSelection(cmsi->GetTreeNode());
    }
    s.PickedNumbers.Clear();
    s.TreeBusy = false;
}

void MainForm::BtnECSMouseUp()
{
    TForm1 &s = *Form;
    if (s.NbECS > TForm1::kMaxEcs)
        return;
    const QList<int> numbers = ShowAddressPicker(TForm1::kMaxEcs, nullptr, 1, BtnECS->geometry().bottom() + menuBar()->height(),
                                                 BtnECS->x());
    s.TreeBusy = true;
    TECS *last = nullptr;
    for (int n : numbers) {
        TECS *ecs = s.AddEcs(n);
        if (!ecs)
            break;
        last = ecs;
    }
    s.PickedNumbers.Clear();
    if (last)
        UpdateSelection(last->GetTreeNode());
    s.TreeBusy = false;
}

void MainForm::OpenScenario()
{
    TAdresse *node = Form->DraggedNode;
    if (!node || !ScenarioOpener)
        return;
    ++ModalCount;
    ScenarioOpener(*node, *this);
}

bool MainForm::PopupMenu1Popup(QMenu &menu)
{
    TForm1 &s = *Form;
    menu.clear();
    TreeItemView *selected = SelectedView();
    s.DraggedNode = selected ? &selected->Node() : nullptr;
    if (!s.DraggedNode)
        return false;
    TAdresse &node = *s.DraggedNode;
    const NodeType type = node.GetType();
    const bool one = TreeMateriel->selectedItems().size() == 1;
    if (type != NodeType::Voie)
        menu.addAction(TexteMulti(11), this, [this] { DeleteSelection(); });
    const bool editable = type != NodeType::Bus && type != NodeType::RTX4 && type != NodeType::Rack;
    if (one && editable && EditorOpeners.count(type))
        menu.addAction(TexteMulti(25), this, [this] { TreeDoubleClick(); });
    // The picker opens where the menu was opened.
    const QPoint corner = PopupPoint;
    if (one && BtnAjouter->isEnabled())
        menu.addAction(BtnAjouter->text(), this, [this, corner] { AddChild(corner.y(), corner.x(), false); });
    if (one && type == NodeType::CMSI)
        menu.addAction(TexteMulti(143), this, [this] { OpenTransfer(); });
    else if (one && BtnAjouter2->isVisible())
        menu.addAction(BtnAjouter2->text(), this, [this, corner] { AddChild(corner.y(), corner.x(), true); });
    const bool linkable = type == NodeType::Voie || type == NodeType::Fonction || type == NodeType::UGA ||
                          type == NodeType::Zone;
    if (linkable && ScenarioOpener)
        menu.addAction(TexteMulti(142), this, [this] { OpenScenario(); });
    return !menu.isEmpty();
}

void MainForm::OpenTreePopup(const QPoint &globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    PopupPoint = mapFromGlobal(globalPos);
    if (!PopupMenu1Popup(menu))
        return;
    // The menu fires the chosen entry itself.
    Questions.RunMenu(menu, globalPos);
}

// Tree events -----------------------------------------------------------------------------------

void MainForm::TreeMouseDown(Qt::MouseButton button, const QPoint &pos, bool doubleClick)
{
    TForm1 &s = *Form;
    TreeButtonsDown = true;
    PressPos = pos;
    TreeItemView *view = ViewAt(pos);
    s.MouseDownItem = view;
    // Qt delivers the second press of a double click as the double click itself, and no press
    // after it: that press alone is left unarmed, the next one starts a drag as any other.
    s.DoubleClicked = doubleClick;
    if (view && button == Qt::LeftButton && !doubleClick) {
        s.DragOverItem = view;
        s.TreeMouseDown = true;
    }
}

bool MainForm::TreeMouseMove(const QPoint &pos)
{
    TForm1 &s = *Form;
    if (!s.TreeMouseDown || s.Dragging || !s.MouseDownItem)
        return false;
    // A hand that shakes on a click does not move a node.
    if ((pos - PressPos).manhattanLength() < QApplication::startDragDistance())
        return false;
    s.Dragging = true;
    SelectOnly(ItemOf(s.MouseDownItem));
    TAdresse &node = static_cast<TreeItemView *>(s.MouseDownItem)->Node();
    BeginDrag(node, TreeMateriel->viewport()->mapToGlobal(pos),
              [this, dragged = TokenOf(node)] { TreeEndDrag(dragged); });
    return true;
}

void MainForm::TreeMouseUp(Qt::MouseButton button, const QPoint &pos, const QPoint &globalPos)
{
    TForm1 &s = *Form;
    TreeButtonsDown = false;
    if (s.Dragging)
        return;
    s.TreeMouseDown = false;
    QTreeWidgetItem *item = ItemOf(s.MouseDownItem);
    if (item) {
        TreeMateriel->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        if (!item->isSelected() && !(QApplication::keyboardModifiers() & Qt::ControlModifier))
            SelectOnly(item);
    } else {
        TreeMateriel->clearSelection();
    }
    TreeItemView *selected = item && item->isSelected() ? TreeItemView::Of(item) : SelectedView();
    UpdateSelection(selected);
    if (button == Qt::RightButton && ViewAt(pos))
        OpenTreePopup(globalPos);
}

void MainForm::TreeDoubleClick()
{
    TForm1 &s = *Form;
    s.TreeMouseDown = false;
    // The editor's modal window takes the mouse: the release of this click never comes back to the
    // tree, and the keyboard's selections must not wait for it.
    TreeButtonsDown = false;
    if (TreeItemView *selected = SelectedView())
        TAdresse::Edit(selected->Node());
}

void MainForm::TreeKeyDown(int key)
{
    if (key == Qt::Key_Delete)
        DeleteSelection();
}

void MainForm::TreeChange()
{
    // Mouse selections are handled on release; keyboard ones here.
    if (TreeButtonsDown || Form->TreeBusy || Form->Dragging)
        return;
    if (TreeItemView *selected = SelectedView())
        UpdateSelection(selected);
}

bool MainForm::TreeDragOver(TAdresse *dragged, const QPoint &pos)
{
    TForm1 &s = *Form;
    Timer1->stop();
    Timer1->start();
    if (pos.y() < 5)
        ScrollOneLine(-1);
    else if (pos.y() > TreeMateriel->viewport()->height() - 10)
        ScrollOneLine(1);
    TreeItemView *hovered = ViewAt(pos);
    s.HoverItem = hovered;
    bool accept = false;
    if (hovered) {
        s.DraggedNode = dragged;
        accept = dragged && TAdresse::CanAccept(hovered->Node(), dragged, false, false);
    }
    if (!accept)
        s.DragOverItem = s.CurrentNode ? s.CurrentNode->GetTreeNode() : nullptr;
    return accept;
}

void MainForm::TreeDragDrop(const QPoint &pos)
{
    TForm1 &s = *Form;
    TreeItemView *target = ViewAt(pos);
    s.DragOverItem = target;
    if (!target)
        return;
    DroppedOnTree = true;
    TAdresse::AcceptDrop(target->Node(), s.DraggedNode);
}

void MainForm::TreeDragLeave()
{
    Timer1->stop();
}

void MainForm::TreeEndDrag(NodeToken dragged)
{
    TForm1 &s = *Form;
    Timer1->stop();
    TreeButtonsDown = false;
    s.TreeMouseDown = false;
    s.Dragging = false;
    if (TAdresse *moved = s.MovedByDrag ? NodeOf(dragged) : nullptr) {
        ShowMovedNode(*moved);
    } else {
        if (s.DragOverItem)
            SelectOnly(ItemOf(s.DragOverItem));
        UpdateSelection(SelectedView());
    }
    s.DragOverItem = nullptr;
    s.HoverItem = nullptr;
    s.MovedByDrag = false;
    DroppedOnTree = false;
}

void MainForm::Timer1Timer()
{
    TForm1 &s = *Form;
    auto *hovered = static_cast<TreeItemView *>(s.HoverItem);
    if (!hovered)
        return;
    if (hovered->Node().GetType() == NodeType::RTX4) {
        // A module opens only for what can reach its channels.
        const NodeType dragged = s.DraggedNode ? s.DraggedNode->GetType() : NodeType::Unused;
        if (dragged != NodeType::Fonction && dragged != NodeType::UGA)
            return;
    }
    ExpandOneLevel(hovered->Item());
}
