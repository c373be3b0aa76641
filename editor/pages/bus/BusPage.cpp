/*
 * Builds the bus page's widgets once, then puts buses on it and takes them off. SwitchTo first
 * hides the bus the window holds as shown, then ShowBus makes the new one's module pictures and
 * reports it to the window. The bus's own shown flag decides whether pictures are made or freed,
 * so a repeated call does neither twice.
 */
#include "BusPage.h"

#include "BusPageGeometry.h"
#include "ChannelPanel.h"
#include "Classbus.h"
#include "EditorHost.h"
#include "PageCaptions.h"
#include "PictureFactory.h"
#include "TexteMulti.h"

#include <QGroupBox>

BusPage::BusPage(EditorHost &host) : QObject(host.PageContent(EditorHost::Page::Bus)), Window(host)
{
    setObjectName(QStringLiteral("BusPage"));
    QWidget *page = host.PageContent(EditorHost::Page::Bus);
    GroupBus = new QGroupBox(TexteMulti(16), page);
    GroupBus->setObjectName(QStringLiteral("GroupBus"));
    GroupBus->setGeometry(BusPageGeometry::ModuleGroupPlace());
    QPalette palette = GroupBus->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    GroupBus->setPalette(palette);
    for (int n = 1; n <= BusPageGeometry::kChannelCount; ++n)
        Panels[static_cast<std::size_t>(n - 1)] = new ChannelPanel(page, n, host);
    // The module group reaches to x 865: the page is as wide as what it holds.
    const QRect group = BusPageGeometry::ModuleGroupPlace();
    // right() is the last pixel inside the group, hence the + 1; adding left() gives the right
    // side the same margin as the left. The page is never made narrower.
    page->resize(std::max(page->width(), group.right() + 1 + group.left()), page->height());
    ModuleImage = host.Pictures().Picture(QStringLiteral("ImageRTX4")).toImage();
}

ChannelPanel &BusPage::Panel(int n) const
{
    // A number out of range is clamped, not refused: 0 gives the first panel.
    return *Panels[static_cast<std::size_t>(std::clamp(n, 1, BusPageGeometry::kChannelCount) - 1)];
}

void BusPage::ShowBus(TBus &bus)
{
    if (!bus.IsShown()) {
        // The flag first: the modules make their pictures only on a shown bus.
        bus.SetShown(true);
        for (TAdresse *module : bus.GetSlots()) {
            if (module)
                TAdresse::CreateImage(*module);
        }
    }
    GroupBus->setTitle(PageCaptions::BusGroup(bus.GetNumber()));
    Window.ShowPage(EditorHost::Page::Bus);
    Window.SetShownBus(&bus);
}

void BusPage::HideBus(TBus &bus)
{
    // Done before the flag is tested, so the window drops its pointer even when the bus has no
    // pictures to free.
    if (Window.ShownBus() == &bus)
        Window.SetShownBus(nullptr);
    if (!bus.IsShown())
        return;
    for (TAdresse *module : bus.GetSlots()) {
        if (module)
            TAdresse::DestroyImage(*module);
    }
    bus.SetShown(false);
}

void BusPage::SwitchTo(TBus &bus)
{
    TBus *shown = Window.ShownBus();
    if (shown && shown != &bus)
        HideBus(*shown);
    ShowBus(bus);
}
