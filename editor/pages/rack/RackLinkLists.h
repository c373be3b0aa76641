#pragma once

#include <QObject>

class EditorHost;
class LinkListView;
class QLabel;
class QTreeWidget;
class QWidget;
class TAdresse;

// The input and output lists under the rack, with their titles: the links of the function or UGA
// selected alone on the rack page. It builds, captions, shows and empties its controls (Label1,
// Label2, ListViewEntree, ListViewSortie). Selecting a UGA makes both lists 160 pixels high, and
// they keep that height; the page is as high as the lists while they show. A Qt child of the rack
// page's content; made once by the page's registration; the functions' and UGA's page parts and
// the rack page call it.
class RackLinkLists : public QObject {
    Q_OBJECT
public:
    explicit RackLinkLists(EditorHost &host);

    LinkListView &Inputs() const { return *InputView; }
    LinkListView &Outputs() const { return *OutputView; }
    bool Shows(const TAdresse &node) const;

    // The node's inputs and outputs, lists and titles shown.
    void Show(TAdresse &node);
    // Lists emptied, lists and titles hidden.
    void Hide();
    void Sync();
    // A configuration is being loaded: both lists emptied.
    void Reset();

private:
    // The two lists and their titles.
    void SetVisible(bool visible);

    QWidget *Page = nullptr;
    int PageHeight = 0; // the page's own height, without the lists of a UGA
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QTreeWidget *ListViewEntree = nullptr;
    QTreeWidget *ListViewSortie = nullptr;
    LinkListView *InputView = nullptr;
    LinkListView *OutputView = nullptr;
};
