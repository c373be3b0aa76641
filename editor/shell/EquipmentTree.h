#pragma once

#include <QTreeWidget>

class MainForm;

// The equipment tree of the main window: a tree widget whose mouse and key events go to the
// window's tree operations. Selection stays among siblings; a press and a move start the
// window's own drag instead of a rubber band.
class EquipmentTree : public QTreeWidget {
    Q_OBJECT
public:
    EquipmentTree(QWidget *parent, MainForm &window);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    // Keeps only the selected items that share the parent of the given one.
    void KeepSiblingsOf(QTreeWidgetItem *item);

    MainForm &Window;
    bool Pressed = false;
    QPersistentModelIndex PressedIndex; // where the last press went down
};
