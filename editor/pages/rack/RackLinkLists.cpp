#include "RackLinkLists.h"

#include "Classadresse.h"
#include "LinkListView.h"
#include "MainForm.h"

#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>

namespace {

constexpr int kUgaListHeight = 160;

} // namespace

RackLinkLists::RackLinkLists(MainForm &window) : QObject(window.PageBox(2)->widget()), Page(window.PageBox(2)->widget())
{
    setObjectName(QStringLiteral("RackLinkLists"));
    Label1 = Page->findChild<QLabel *>(QStringLiteral("Label1"));
    Label2 = Page->findChild<QLabel *>(QStringLiteral("Label2"));
    InputView = new LinkListView(*Page->findChild<QTreeWidget *>(QStringLiteral("ListViewEntree")),
                                 LinkListKind::Inputs, window);
    OutputView = new LinkListView(*Page->findChild<QTreeWidget *>(QStringLiteral("ListViewSortie")),
                                  LinkListKind::Outputs, window);
}

bool RackLinkLists::Shows(const TAdresse &node) const
{
    return InputView->Shows(node);
}

void RackLinkLists::Show(TAdresse &node)
{
    if (node.GetType() == NodeType::UGA) {
        int bottom = 0;
        for (LinkListView *view : {InputView, OutputView}) {
            QTreeWidget &list = view->List();
            list.resize(list.width(), kUgaListHeight);
            bottom = std::max(bottom, list.geometry().bottom() + 1);
        }
        // The page grows with the lists, so that the scroll box reaches their last row.
        if (Page->height() < bottom)
            Page->resize(Page->width(), bottom);
    }
    InputView->Show(&node);
    OutputView->Show(&node);
    SetVisible(true);
}

void RackLinkLists::Hide()
{
    InputView->Clear();
    OutputView->Clear();
    SetVisible(false);
}

void RackLinkLists::SetVisible(bool visible)
{
    for (QWidget *widget : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2),
                            static_cast<QWidget *>(&InputView->List()), static_cast<QWidget *>(&OutputView->List())})
        widget->setVisible(visible);
}

void RackLinkLists::Sync()
{
    InputView->Sync();
    OutputView->Sync();
}
