/*
 * Builds the viewer's window from a fixed table of places and fills its lists from a chosen image
 * file. The constructor makes a model and a view for each row of that table and stores both under
 * the row's ImageList value, so one index links a decoded table, its model and its view. A click
 * asks the chooser for a path; loading then replaces the lines of every model, sizes the rows and
 * writes the outcome in the status label.
 */
#include "mainForm.h"

#include "EditorDataFolder.h"
#include "FileDialog.h"
#include "ImageFile.h"
#include "ListingModel.h"
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace imagecheck {

namespace {

// Where the editor writes the image it compiles, when that folder is there; else the user's home.
QString imageFolder()
{
    const QString editors = EditorDataFolder(QCoreApplication::applicationDirPath());
    return QFileInfo(editors).isDir() ? editors : QDir::homePath();
}

QString chooseImageFile(QWidget *parent)
{
    return FileDialog::OpenFile(parent, QString(), imageFolder(), QStringLiteral("fichier config (*.hex)"));
}

struct ListPlace {
    ImageList List;
    const char *Name;
    const char *Caption;
    QRect CaptionAt;
    QRect At;
};

// The design of the form, in pixels.
const QRect kDesign(358, 251, 1142, 656);
// Each ImageList value needs a row here: the model and view arrays are filled from these rows, and
// loading dereferences every entry, so a missing row would leave a null pointer.
const ListPlace kLists[] = {
    {ImageList::Pointeurs, "Memopointeur", "Pointeur vers Table", {8, 56, 185, 16}, {8, 72, 185, 97}},
    {ImageList::InfoConfig, "Memoinfoconf", "Infos Config", {8, 184, 185, 16}, {8, 200, 185, 113}},
    {ImageList::Fonctions, "MemoFct", "Fonction", {208, 56, 217, 16}, {208, 72, 217, 249}},
    {ImageList::Rtx4, "MemoRTX4", "RTX4", {440, 56, 217, 16}, {440, 72, 217, 249}},
    {ImageList::Ecs, "MemoECS", "ECS", {672, 56, 217, 16}, {672, 72, 217, 249}},
    {ImageList::Zones, "MemoZone", "Zone", {904, 56, 217, 16}, {904, 72, 217, 249}},
    {ImageList::Labels, "MemoLabel", "Libellé", {16, 328, 337, 16}, {8, 344, 345, 281}},
    {ImageList::FctDas, "MemoFctDas", "Liste Das par  Fonction", {368, 328, 361, 16}, {368, 344, 361, 281}},
    {ImageList::Scenarios, "MemoScenar", "Scenario", {744, 328, 377, 16}, {744, 344, 377, 281}},
};

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
    , ChooseFile(chooseImageFile)
{
    setWindowTitle(QStringLiteral("Form1"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    // The controls keep their design places; on a screen smaller than the design they scroll.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    auto *content = new QWidget;
    content->setFixedSize(kDesign.size());
    scroll->setWidget(content);

    Charger = new QPushButton(QStringLiteral("Charger un fichier"), content);
    Charger->setGeometry(16, 16, 121, 25);
    connect(Charger, &QPushButton::clicked, this, &TForm1::ChargerClick);

    Etat = new QLabel(content);
    Etat->setObjectName(QStringLiteral("Etat"));
    Etat->setGeometry(152, 12, 970, 40); // two lines for a long path
    Etat->setWordWrap(true);

    for (const ListPlace &place : kLists) {
        auto *caption = new QLabel(QString::fromUtf8(place.Caption), content);
        caption->setGeometry(place.CaptionAt);
        auto *view = new QListView(content);
        view->setObjectName(QString::fromLatin1(place.Name));
        view->setGeometry(place.At);
        // Rows all alike: the view lays out a million of them without measuring each.
        view->setUniformItemSizes(true);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        const auto index = static_cast<std::size_t>(place.List);
        // A view does not own its model, so the window is made the parent and destroys it.
        Models[index] = new imagecheck::ListingModel(this);
        view->setModel(Models[index]);
        Lists[index] = view;
    }
    PlaceWindow(*this, kDesign);
}

QString TForm1::StatusText() const
{
    return Etat->text();
}

void TForm1::ChargerClick()
{
    const QString path = ChooseFile(this);
    if (path.isEmpty())
        return;
    LoadImageFile(path);
}

void TForm1::LoadImageFile(const QString &path)
{
    LoadedImage image = ReadImageListing(path);
    // A refused file comes with an empty listing, so this same loop also clears what an earlier
    // image left.
    for (std::size_t i = 0; i < kImageListCount; ++i) {
        imagecheck::ListingModel &model = *Models[i];
        model.SetLines(std::move(image.Listing.Lists[i]));
        // Every row as wide as the widest line, so that the view can scroll to its end.
        const QFontMetrics metrics = Lists[i]->fontMetrics();
        // WidestLine reads the lines just stored, so SetLines has to come first. A widest line of
        // 200 pixels in a font 13 pixels high gives rows of 208 by 15.
        model.SetRowSize(QSize(metrics.horizontalAdvance(model.WidestLine()) + 8, metrics.height() + 2));
    }
    // A reading error takes precedence over the decoder's problem. When both are empty, the label
    // loses any message from the previous load.
    Etat->setText(image.Error.isEmpty() ? QString::fromStdString(image.Listing.Problem) : image.Error);
}

} // namespace imagecheck
