#include "mainForm.h"

#include "ImageFile.h"

#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace imagecheck {

namespace {

QString chooseImageFile(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("fichier config (*.hex)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

struct MemoPlace {
    ImageList List;
    const char *Caption;
    QRect CaptionAt;
    QRect At;
    bool BothScrollBars;
};

// The places of the form, in pixels.
const MemoPlace kMemos[] = {
    {ImageList::Pointeurs, "Pointeur vers Table", {8, 56, 185, 16}, {8, 72, 185, 97}, false},
    {ImageList::InfoConfig, "Infos Config", {8, 184, 185, 16}, {8, 200, 185, 113}, true},
    {ImageList::Fonctions, "Fonction", {208, 56, 217, 16}, {208, 72, 217, 249}, true},
    {ImageList::Rtx4, "RTX4", {440, 56, 217, 16}, {440, 72, 217, 249}, true},
    {ImageList::Ecs, "ECS", {672, 56, 217, 16}, {672, 72, 217, 249}, true},
    {ImageList::Zones, "Zone", {904, 56, 217, 16}, {904, 72, 217, 249}, true},
    {ImageList::Labels, "Libellé", {16, 328, 337, 16}, {8, 344, 345, 281}, false},
    {ImageList::FctDas, "Liste Das par  Fonction", {368, 328, 361, 16}, {368, 344, 361, 281}, false},
    {ImageList::Scenarios, "Scenario", {744, 328, 377, 16}, {744, 344, 377, 281}, true},
};

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
    , ChooseFile(chooseImageFile)
{
    setWindowTitle(QStringLiteral("Form1"));
    setGeometry(358, 251, 1142, 656);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    Charger = new QPushButton(QStringLiteral("Charger un fichier"), this);
    Charger->setGeometry(16, 16, 121, 25);
    connect(Charger, &QPushButton::clicked, this, &TForm1::ChargerClick);

    Etat = new QLabel(this);
    Etat->setGeometry(152, 16, 970, 25);

    for (const MemoPlace &place : kMemos) {
        auto *caption = new QLabel(QString::fromUtf8(place.Caption), this);
        caption->setGeometry(place.CaptionAt);
        auto *memo = new QPlainTextEdit(this);
        memo->setGeometry(place.At);
        // A memo with a horizontal scroll bar keeps each line whole; the others wrap.
        memo->setLineWrapMode(place.BothScrollBars ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        Memos[static_cast<std::size_t>(place.List)] = memo;
    }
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
    for (QPlainTextEdit *memo : Memos)
        memo->clear();
    const LoadedImage image = ReadImageListing(path);
    for (std::size_t i = 0; i < kImageListCount; ++i) {
        // One text per memo: appending line by line is slow on a full-size image.
        Memos[i]->setPlainText(image.Lists[i].join(QLatin1Char('\n')));
    }
    Etat->setText(image.Error.isEmpty() ? image.Problem : image.Error);
}

} // namespace imagecheck
