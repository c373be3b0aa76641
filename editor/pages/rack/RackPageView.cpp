/*
 * Builds the widgets that all racks share on the window's rack page and keeps them in step with
 * the one rack the host holds as shown. ShowRack marks a rack shown, has its children make their
 * pictures, then puts up backgrounds and number; HideRack undoes this and ends in RackGone. Mouse
 * events come in as callbacks from the group and go on to RackPageDrop or to the host's selection
 * and menu. Printing goes through RackPrint, which asks for each picture by name.
 */
#include "RackPageView.h"

#include "Classrack.h"
#include "EditorHost.h"
#include "NamedPicture.h"
#include "PageCaptions.h"
#include "PageLabel.h"
#include "PictureFactory.h"
#include "Prompts.h"
#include "RackGroup.h"
#include "RackPageDrop.h"
#include "RackPageGeometry.h"
#include "RackPrint.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace {

QLabel *pageLabel(QWidget *parent, const char *name, const QPoint &at, int pixels, bool bold, const QColor &colour)
{
    QLabel *label = NewPageLabel(parent, name, at, colour);
    QFont font = label->font();
    // A pixel size, not a point size, keeps the text in proportion to the page's fixed coordinates
    // whatever the screen resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// The labels are held in QPointers, so one that Qt has already deleted arrives as null and is
// passed over.
void setLabel(QLabel *label, const QString &text)
{
    if (label)
        SetPageLabel(*label, text);
}

// The children of a rack in slot order, each once (a UGA fills four slots).
template <typename Work> void forEachChild(const TRack &rack, Work work)
{
    // Comparing neighbours is enough while the slots of one child are adjacent: A, A, A, A, null,
    // B calls work for A once and for B once.
    const TAdresse *previous = nullptr;
    for (TAdresse *child : rack.GetSlots()) {
        if (child && child != previous)
            work(*child);
        previous = child;
    }
}

} // namespace

RackPageView::RackPageView(EditorHost &host)
    : QObject(host.PageContent(EditorHost::Page::Rack)), Main(host)
{
    setObjectName(QStringLiteral("RackPageView"));
    QWidget *page = host.PageContent(EditorHost::Page::Rack);
    // Made before the group and the labels, so the frame lies beneath these later siblings.
    for (const RackPageGeometry::Picture &frame : RackPageGeometry::FramePictures())
        new NamedPicture(page, host.Pictures(), frame.Name, frame.Place);

    RackGroup::Actions actions;
    actions.DragOver = [this](TAdresse *dragged, const QPoint &pos) { return GroupDragOver(dragged, pos); };
    actions.Drop = [this](TAdresse *dragged, const QPoint &pos) { GroupDrop(dragged, pos); };
    // The press is only recorded; the menu waits for the release in GroupRightUp.
    actions.RightDown = [this] { RightButtonDown = true; };
    actions.RightUp = [this](const QPoint &globalPos) { GroupRightUp(globalPos); };
    GroupRack = new RackGroup(page, std::move(actions));
    host.AddDropSite(GroupRack, GroupRack);

    LabelNumRack = pageLabel(page, "LabelNumRack", RackPageGeometry::NumberPoint(), 23, true, Qt::white);
    // The dash stands until the first rack is shown; after that an empty page has an empty label.
    setLabel(LabelNumRack, QStringLiteral("-"));
    LabelFonction = pageLabel(page, "LabelFonction", QPoint(8, 456), 19, false, QColor(192, 192, 192));

    BtnRackImprim = new QPushButton(QStringLiteral("Imprimer le Rack"), page);
    BtnRackImprim->setObjectName(QStringLiteral("BtnRackImprim"));
    // The design width, or the text's where the desktop's font is wider.
    BtnRackImprim->setGeometry(672, 430, std::max(92, BtnRackImprim->sizeHint().width()), 25);
    // Like the tree panel's buttons, it acts on the tree's node: a click leaves the keyboard with
    // the tree, where it is when the print dialog closes; Tab still reaches it.
    BtnRackImprim->setFocusPolicy(Qt::TabFocus);
    connect(BtnRackImprim, &QPushButton::clicked, this, [this] { BtnRackImprimClick(); });
}

// The widgets go with the page; the drag controller may already be gone.
RackPageView::~RackPageView() = default;

QWidget *RackPageView::Group() const
{
    return GroupRack;
}

void RackPageView::ShowRack(TRack &rack)
{
    // One rack on the page at a time.
    if (TRack *shown = Main.ShownRack(); shown && shown != &rack)
        shown->GetTreeNode()->HidePage();
    // A rack already shown keeps its pictures and backgrounds; only the number, the host's shown
    // rack and the front page are set again.
    if (!rack.IsShown()) {
        // Shown first: the pictures are made only for a rack on the page.
        rack.SetShown(true);
        forEachChild(rack, [](TAdresse &child) { TAdresse::CreateImage(child); });
        ShowBackgrounds(rack.GetNumber());
    }
    SetRack(&rack, rack.GetNumber());
    Main.SetShownRack(&rack);
    Main.ShowPage(EditorHost::Page::Rack);
}

void RackPageView::HideRack(TRack &rack)
{
    // Cleared before the test below, so the host lets go of the rack even if it is not marked
    // shown.
    if (Main.ShownRack() == &rack)
        Main.SetShownRack(nullptr);
    if (!rack.IsShown())
        return;
    // The reverse of ShowRack's order: the pictures go while the rack still counts as shown.
    forEachChild(rack, [](TAdresse &child) { TAdresse::DestroyImage(child); });
    rack.SetShown(false);
    RackGone(&rack);
}

void RackPageView::SetRack(const TAdresse *rack, int number)
{
    OnPage = rack;
    setLabel(LabelNumRack, PageCaptions::RackNumber(number));
}

void RackPageView::RackGone(const TAdresse *rack)
{
    // The pointer is compared but not dereferenced, so a rack in destruction can be passed. A
    // second call for the same rack does nothing, as OnPage is null by then.
    if (!rack || rack != OnPage)
        return;
    OnPage = nullptr;
    FreeBackgrounds();
    setLabel(LabelNumRack, QString());
}

void RackPageView::ShowBackgrounds(int rackNumber)
{
    FreeBackgrounds();
    for (const RackPageGeometry::Picture &background : RackPageGeometry::Backgrounds(rackNumber)) {
        auto *picture = new NamedPicture(GroupRack, Main.Pictures(), background.Name, background.Place);
        // Below the cards.
        picture->lower();
        // Qt leaves a child hidden if it is created after its parent became visible, so it has to
        // be shown explicitly.
        picture->show();
        Backgrounds.emplace_back(picture);
    }
}

void RackPageView::FreeBackgrounds()
{
    // A background that went with the group reads as null here, and deleting null does nothing.
    for (const QPointer<NamedPicture> &picture : Backgrounds)
        delete picture.data();
    Backgrounds.clear();
}

// The selected node's label ------------------------------------------------------------------

void RackPageView::SetFunctionLabel(const QString &text)
{
    setLabel(LabelFonction, text);
}

// The group --------------------------------------------------------------------------------------

bool RackPageView::GroupDragOver(TAdresse *dragged, const QPoint &pos)
{
    const std::optional<int> position = RackPageDrop::DragOver(Main.ShownRack(), dragged, pos);
    Position = position.value_or(0);
    return position.has_value();
}

void RackPageView::GroupDrop(TAdresse *dragged, const QPoint &pos)
{
    // The drop passes on the mouse point itself, not the Position kept from the last drag.
    RackPageDrop::Drop(Main.ShownRack(), dragged, pos);
}

void RackPageView::GroupRightUp(const QPoint &globalPos)
{
    // A release whose press was not recorded on the group opens no menu. The flag is cleared
    // before the rack is looked up, so a press on an empty page does not stay pending.
    if (!RightButtonDown)
        return;
    RightButtonDown = false;
    TRack *rack = Main.ShownRack();
    if (!rack)
        return;
    // OpenNodeMenu is given only a screen point, so the rack must be the selected node before the
    // call.
    Main.SelectNode(*rack);
    Main.OpenNodeMenu(globalPos);
}

// Printing ---------------------------------------------------------------------------------------

QImage RackPageView::PictureOf(const QString &name) const
{
    return Main.Pictures().Picture(name).toImage();
}

bool RackPageView::PrintRack(QPaintDevice &device, const TRack &rack) const
{
    return RackPrint::Render(device, rack, [this](const QString &name) { return PictureOf(name); });
}

void RackPageView::BtnRackImprimClick()
{
    if (!Main.ShownRack())
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!Main.Ask().ChoosePrinter(Main.DialogOwner(), printer))
        return;
    // The page shows the rack alone, as it is printed.
    if (TRack *rack = Main.ShownRack())
        Main.SelectNode(*rack);
    // The shown rack is read again, not kept from before, because the dialog and the selection
    // have run in between. A rack gone by now ends in the same message as a failed print, while a
    // cancelled dialog has already returned silently.
    if (!Main.ShownRack() || !PrintRack(printer, *Main.ShownRack()))
        Main.ShowMessage(QStringLiteral("Le rack n'a pas pu être imprimé : l'imprimante n'a pas accepté le travail."));
}
