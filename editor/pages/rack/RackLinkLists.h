#pragma once

#include <QObject>

class LinkListView;
class MainForm;
class QLabel;
class TAdresse;

// The input and output lists under the rack, with their titles: the links of the function or UGA
// selected alone on the rack page. Selecting a UGA makes both lists 160 pixels high, and they
// keep that height. A Qt child of the rack page; made once by the window's page registration on
// the lists and titles the window made; the functions' and UGA's page parts call it.
class RackLinkLists : public QObject {
    Q_OBJECT
public:
    explicit RackLinkLists(MainForm &window);

    LinkListView &Inputs() const { return *InputView; }
    LinkListView &Outputs() const { return *OutputView; }
    bool Shows(const TAdresse &node) const;

    // The node's inputs and outputs, lists and titles shown.
    void Show(TAdresse &node);
    // Lists emptied, lists and titles hidden.
    void Hide();
    void Sync();

private:
    // The two lists and their titles.
    void SetVisible(bool visible);

    QWidget *Page = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    LinkListView *InputView = nullptr;
    LinkListView *OutputView = nullptr;
};
