#include "ZonePage.h"

#include "Classzone.h"
#include "LinkListView.h"
#include "MainForm.h"
#include "PageCaptions.h"
#include "TForm1.h"

#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>

ZonePage::ZonePage(MainForm &window) : QObject(window.PageBox(3)->widget()), Form(window)
{
    setObjectName(QStringLiteral("ZonePage"));
    QWidget *page = window.PageBox(3)->widget();
    LabelZone = page->findChild<QLabel *>(QStringLiteral("LabelZone"));
    Label9 = page->findChild<QLabel *>(QStringLiteral("Label9"));
    auto *list = page->findChild<QTreeWidget *>(QStringLiteral("ListViewZone"));
    LinkView = new LinkListView(*list, LinkListKind::Zone, window);
    // The list's title sits above it, where it can be read, not under the list.
    Label9->move(list->x(), list->y() - Label9->height() - 1);
}

bool ZonePage::Shows(const TAdresse &zone) const
{
    return LinkView->Shows(zone);
}

void ZonePage::Show(TZone &zone)
{
    RefreshCaption(zone);
    LinkView->Show(&zone);
    Form.State().ShownZone = &zone;
    Form.ShowPage(3);
    LinkView->List().setVisible(true);
    LabelZone->setVisible(true);
}

void ZonePage::RefreshCaption(TZone &zone)
{
    LabelZone->setText(PageCaptions::ZoneLabel(zone));
    LabelZone->adjustSize();
}

void ZonePage::Hide(const TAdresse &zone)
{
    TForm1 &state = Form.State();
    if (state.ShownZone == &zone)
        state.ShownZone = nullptr;
    Release(zone);
}

void ZonePage::Release(const TAdresse &zone)
{
    if (!LinkView->Shows(zone))
        return;
    LinkView->Clear();
    LinkView->List().setVisible(false);
    LabelZone->setVisible(false);
    Label9->setVisible(false);
}
