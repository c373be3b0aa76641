#include "BusNodePage.h"

#include "BusPage.h"
#include "Classbus.h"
#include "MainForm.h"
#include "TexteMulti.h"

#include <QPushButton>

void BusNodePage::ShowPanel(bool)
{
    Page.SwitchTo(static_cast<TBus &>(Bus));
    QPushButton *add = Window.AddButtonOf(1);
    add->setEnabled(true);
    add->setText(TexteMulti(50));
}

void BusNodePage::HidePanel()
{
    QPushButton *add = Window.AddButtonOf(1);
    add->setEnabled(false);
    add->setText(TexteMulti(10));
}

void BusNodePage::ShowPage()
{
    Page.ShowBus(static_cast<TBus &>(Bus));
}

void BusNodePage::HidePage()
{
    Page.HideBus(static_cast<TBus &>(Bus));
}
