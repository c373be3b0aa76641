/*
 * Builds the zone controls once and reuses them for whichever zone is shown. Show fills the
 * caption and list, records the zone in the window, then brings the page forward; Hide takes back
 * that record and goes on to Release, which empties the list. LinkView decides which zone the page
 * holds, so Shows and Release both ask it.
 */
#include "ZonePage.h"

#include "Classzone.h"
#include "EditorHost.h"
#include "LinkListView.h"
#include "PageCaptions.h"
#include "PageLabel.h"
#include "TexteMulti.h"

#include <QLabel>
#include <QTreeWidget>

ZonePage::ZonePage(EditorHost &host) : QObject(host.PageContent(EditorHost::Page::Zone)), Window(host)
{
    setObjectName(QStringLiteral("ZonePage"));
    QWidget *page = host.PageContent(EditorHost::Page::Zone);
    LabelZone = NewPageLabel(page, "LabelZone", QPoint(112, 16), Qt::white, TexteMulti(18));
    Label9 = NewPageLabel(page, "Label9", QPoint(8, 72), Qt::white, TexteMulti(19));
    ListViewZone = LinkListView::NewList(page, "ListViewZone", QRect(8, 45, 401, 578));
    LinkView = new LinkListView(*ListViewZone, LinkListKind::Zone, host);
    // The list's title sits above it, where it can be read, not under the list.
    Label9->move(ListViewZone->x(), ListViewZone->y() - Label9->height() - 1);
}

bool ZonePage::Shows(const TAdresse &zone) const
{
    return LinkView->Shows(zone);
}

void ZonePage::Show(TZone &zone)
{
    RefreshCaption(zone);
    LinkView->Show(&zone);
    Window.SetShownZone(&zone);
    Window.ShowPage(EditorHost::Page::Zone);
    SetVisible(true);
}

void ZonePage::ShowEmpty()
{
    SetVisible(false);
    Window.ShowPage(EditorHost::Page::Zone);
}

void ZonePage::SetVisible(bool visible)
{
    for (QWidget *widget : {static_cast<QWidget *>(LabelZone), static_cast<QWidget *>(Label9),
                            static_cast<QWidget *>(ListViewZone)})
        widget->setVisible(visible);
}

void ZonePage::RefreshCaption(TZone &zone)
{
    SetPageLabel(*LabelZone, PageCaptions::ZoneLabel(zone));
}

void ZonePage::Hide(const TAdresse &zone)
{
    // Only a matching record is cleared: hiding zone A once B is recorded leaves B in place.
    if (Window.ShownZone() == &zone)
        Window.SetShownZone(nullptr);
    Release(zone);
}

void ZonePage::Release(const TAdresse &zone)
{
    // A zone that the list does not show is ignored, so a late call for an old zone cannot blank
    // the current one's widgets.
    if (!LinkView->Shows(zone))
        return;
    LinkView->Clear();
    SetVisible(false);
}

void ZonePage::Reset()
{
    ListViewZone->clear();
    SetPageLabel(*LabelZone, TexteMulti(18));
}
