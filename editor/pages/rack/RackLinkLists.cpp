#include "RackLinkLists.h"

#include "Classadresse.h"
#include "EditorHost.h"
#include "LinkListView.h"
#include "PageLabel.h"
#include "TexteMulti.h"

#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kUgaListHeight = 160;

// A list's title, hidden with the list until a node shows it.
QLabel *title(QWidget *page, const char *name, const QPoint &at, const QString &caption)
{
    QLabel *label = NewPageLabel(page, name, at, Qt::white, caption);
    label->setVisible(false);
    return label;
}

} // namespace

RackLinkLists::RackLinkLists(EditorHost &host)
    : QObject(host.PageContent(EditorHost::Page::Rack)), Page(host.PageContent(EditorHost::Page::Rack)),
      PageHeight(Page->height())
{
    setObjectName(QStringLiteral("RackLinkLists"));
    Label1 = title(Page, "Label1", QPoint(8, 488), TexteMulti(13));
    Label2 = title(Page, "Label2", QPoint(424, 488), TexteMulti(14));
    ListViewEntree = LinkListView::NewList(Page, "ListViewEntree", QRect(8, 520, 401, 115));
    ListViewSortie = LinkListView::NewList(Page, "ListViewSortie", QRect(424, 520, 433, 111));
    InputView = new LinkListView(*ListViewEntree, LinkListKind::Inputs, host);
    OutputView = new LinkListView(*ListViewSortie, LinkListKind::Outputs, host);
}

bool RackLinkLists::Shows(const TAdresse &node) const
{
    return InputView->Shows(node);
}

void RackLinkLists::Show(TAdresse &node)
{
    int bottom = PageHeight;
    for (QTreeWidget *widget : {ListViewEntree, ListViewSortie}) {
        if (node.GetType() == NodeType::UGA)
            widget->resize(widget->width(), kUgaListHeight);
        bottom = std::max(bottom, widget->geometry().bottom() + 1);
    }
    // The page grows with the lists while they show, so that the scroll box reaches their last
    // row.
    Page->resize(Page->width(), bottom);
    InputView->Show(&node);
    OutputView->Show(&node);
    SetVisible(true);
}

void RackLinkLists::Hide()
{
    InputView->Clear();
    OutputView->Clear();
    SetVisible(false);
    // And is its own height again without them: no scroll bar is left, and a page that Tab had
    // scrolled to a list comes back to its top, where the rack's number is read.
    Page->resize(Page->width(), PageHeight);
}

void RackLinkLists::Reset()
{
    ListViewEntree->clear();
    ListViewSortie->clear();
}

void RackLinkLists::SetVisible(bool visible)
{
    for (QWidget *widget : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2),
                            static_cast<QWidget *>(ListViewEntree), static_cast<QWidget *>(ListViewSortie)})
        widget->setVisible(visible);
}

void RackLinkLists::Sync()
{
    InputView->Sync();
    OutputView->Sync();
}
