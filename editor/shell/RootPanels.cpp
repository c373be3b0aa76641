#include "RootPanels.h"

#include "Classcmsi.h"
#include "Classrack.h"
#include "MainForm.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "TreeItemView.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>

namespace {

void setAddButton(QPushButton *button, bool enabled, const QString &caption)
{
    button->setEnabled(enabled);
    button->setText(caption);
}

} // namespace

void CmsiPanel::ShowPanel(bool)
{
    setAddButton(Window.AddButtonOf(1), true, TexteMulti(39));
    QPushButton *second = Window.AddButtonOf(2);
    second->setText(TexteMulti(141));
    second->setVisible(true);
    TForm1 &state = Window.State();
    // Rack 1 goes on the rack page; a CMSI without it shows no rack at all.
    TRack *rack1 = static_cast<TCMSI &>(Node).GetRack(1);
    if (state.ShownRack && state.ShownRack != rack1)
        state.ShownRack->GetTreeNode()->HidePage();
    if (rack1) {
        if (NodePage *page = static_cast<TreeItemView *>(rack1->GetTreeNode())->Page())
            page->ShowPage();
    }
}

void CmsiPanel::HidePanel()
{
    setAddButton(Window.AddButtonOf(1), false, TexteMulti(10));
    QPushButton *second = Window.AddButtonOf(2);
    second->setVisible(false);
    second->setText(QString());
}

void EcsPanel::ShowPanel(bool)
{
    setAddButton(Window.AddButtonOf(1), true, TexteMulti(38));
    if (auto *zoneList = Window.PageBox(3)->findChild<QTreeWidget *>(QStringLiteral("ListViewZone")))
        zoneList->setVisible(false);
    if (auto *zoneLabel = Window.PageBox(3)->findChild<QLabel *>(QStringLiteral("LabelZone")))
        zoneLabel->setVisible(false);
    Window.ShowPage(3);
}

void EcsPanel::HidePanel()
{
    setAddButton(Window.AddButtonOf(1), false, TexteMulti(10));
}
