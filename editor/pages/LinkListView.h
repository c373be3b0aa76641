#pragma once

#include "DragSite.h"
#include "LinkList.h"

#include <QObject>

#include <vector>

class EditorHost;
class QRect;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TAdresse;

// One link list on a page (the inputs and outputs of the function or UGA on the rack page, a
// zone's list, a channel panel's list): its rows kept in step with the links of the node it
// shows, drops on it, the Delete key, its popup menu ("Effacer", "Selectionner", "Vider la
// liste", "Ajouter zones") and its double click. Every link and unlink goes through the model
// (LinkListEdit); a row comes and goes only when the model says its link did (LinkList::Sync).
// A Qt child of the list widget it serves, registered as a drop site of the window's drag and as
// one of its link lists.
class LinkListView : public QObject, public DragSite {
    Q_OBJECT
public:
    LinkListView(QTreeWidget &list, LinkListKind kind, EditorHost &host);

    // A page's list widget, named and placed as the page's design says, hidden until a node shows
    // it; owned by the page's content widget.
    static QTreeWidget *NewList(QWidget *page, const char *name, const QRect &place);
    // Gives the list widget the settings every link list has: columns, no header, icons, several
    // rows selectable, sorted by caption where the kind is.
    static void Configure(QTreeWidget &list, LinkListKind kind);

    LinkListKind Kind() const { return Rows.Kind(); }
    QTreeWidget &List() const { return Widget; }
    // The node whose links the list shows, or none.
    TAdresse *Owner() const { return Rows.Owner(); }
    bool Shows(const TAdresse &node) const { return Rows.Owner() == &node; }

    // Fills the list with the node's links (none empties it).
    void Show(TAdresse *owner);
    void Clear() { Show(nullptr); }
    // After the model added or removed a link of the owner: rows follow the model.
    void Sync();
    // The rows' texts again, after a partner was renamed, renumbered or moved (the window asks
    // every list it knows, EditorHost::RefreshLinkLists).
    void RefreshTexts();

    // The partners of the selected rows, in list order.
    std::vector<TAdresse *> SelectedPartners() const;
    // The partner of a row.
    static TAdresse *PartnerOf(const QTreeWidgetItem *item);

    // What the user does on the list.
    void DeleteSelected();                     // the Delete key and "Effacer"
    void EmptyList();                          // "Vider la liste"
    void SelectPartner(bool addToSelection);   // "Selectionner" and the double click
    void AddZones();                           // "Ajouter zones"
    void OpenMenu(const QPoint &globalPos);    // a right click

    // DragSite
    bool DragOver(TAdresse *dragged, const QPoint &pos) override;
    void Drop(TAdresse *dragged, const QPoint &pos) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddItem(const LinkListRow &row);
    void SetTexts(QTreeWidgetItem &item, const LinkListRow &row) const;
    // Sorted where the kind is, the captions whole.
    void Arrange();

    QTreeWidget &Widget;
    // Kept apart: the filter may see the viewport's last events while the list is being freed.
    QWidget *Viewport;
    EditorHost &Host;
    LinkList Rows;
};
