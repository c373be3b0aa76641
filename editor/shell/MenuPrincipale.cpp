/*
 * Builds the fixed-size start dialog and turns each button click into a call on the main window,
 * whose return value becomes the dialog's result. The recent project is read once, at
 * construction, and that copy decides the first button's caption, its visibility and the path it
 * opens.
 */
#include "MenuPrincipale.h"

#include "EditorLook.h"
#include "MainForm.h"
#include "TexteMulti.h"
#include "ScreenPlace.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The font starts at 23 pixels and loses one per pass until the caption fits the width of the
// place. It stops at 12, so a very long caption can still be too wide there.
QPushButton *choice(QWidget *parent, const char *name, const QRect &place, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    QFont font = button->font();
    font.setPixelSize(23);
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    // The caption keeps the button's size: in a font wider than the design's, its size gives way.
    while (font.pixelSize() > 12 && button->sizeHint().width() > place.width()) {
        font.setPixelSize(font.pixelSize() - 1);
        button->setFont(font);
    }
    return button;
}

} // namespace

TMenuConfig::TMenuConfig(QWidget *owner, MainForm &window)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Window(window), Recent(RecentProject::Read())
{
    setObjectName(QStringLiteral("TMenuConfig"));
    setWindowTitle(TexteMulti(66));
    setFixedSize(886, 266);
    SetBackground(*this, kWindowColour);
    QFont font = this->font();
    font.setPixelSize(14);
    setFont(font);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(10, 10, 247, 247);
    Image1->setPixmap(window.Pictures().Picture(QStringLiteral("MenuConfig"), QSize(247, 247)));

    // The button is made even without a recent project and only hidden, so the pointer is valid in
    // both cases.
    BtnDernConf = choice(this, "BtnDernConf", QRect(266, 10, 612, 70), Recent.IsEmpty() ? QString() : Recent.Caption());
    BtnDernConf->setVisible(!Recent.IsEmpty());
    BtnNewConf = choice(this, "BtnNewConf", QRect(266, 98, 612, 71), TexteMulti(67));
    BtnOpen = choice(this, "BtnOpen", QRect(266, 187, 612, 70), TexteMulti(68));
    connect(BtnDernConf, &QPushButton::clicked, this, [this] { BtnDernConfClick(); });
    connect(BtnNewConf, &QPushButton::clicked, this, [this] { BtnNewConfClick(); });
    connect(BtnOpen, &QPushButton::clicked, this, [this] { BtnOpenClick(); });
    CentreOnScreen(*this);
}

void TMenuConfig::BtnNewConfClick()
{
    Close(Window.StartNewConfiguration());
}

void TMenuConfig::BtnDernConfClick()
{
    if (Recent.IsEmpty())
        return;
    // The main window shows the hourglass while the project loads, and only then: not over the
    // file dialog nor over a box.
    Close(Window.StartRecentProject(Recent.File));
}

void TMenuConfig::BtnOpenClick()
{
    Close(Window.StartChosenProject());
}

// Escape and the close box arrive here. Ending with Quit instead of the base class's 0 gives the
// caller a result distinct from the other two.
void TMenuConfig::reject()
{
    done(Quit);
}

// A 0 from the main window leaves the menu up for another choice; for example, 3 ends it as
// Opened.
void TMenuConfig::Close(int result)
{
    if (result != 0)
        done(result);
}
