/*
 * Builds a scrolling column of caption and edit pairs, one per line device, and hands the typed
 * texts back through the label list it was given. The constructor does nearly all the work: it
 * reads the channel's stored labels, lets the label list decide which texts to show, lays out the
 * rows and the buttons at fixed coordinates, then sizes the window for the number of devices.
 * After that only the two buttons act: OK passes the texts on and accepts, Cancel just rejects.
 */
#include "EditLabelKveb.h"

#include "Classebd.h"
#include "Cp1252.h"
#include "DeviceLabelList.h"
#include "EditorLook.h"
#include "ScreenPlace.h"
#include "TexteMulti.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kCaptionLeft = 14;
constexpr int kEditLeft = 90;
constexpr int kEditWidth = 300;
constexpr int kEditHeight = 21;
constexpr QSize kButtonSize(123, 41);
constexpr int kValidLeft = 11;
constexpr int kCancelLeft = 360;
constexpr int kBottomMargin = 8;

} // namespace

TFormLabelKveb::TFormLabelKveb(QWidget *owner, FireBEmbed &db, int count, int channelId, DeviceLabelList &labels)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), Labels(labels)
{
    setObjectName(QStringLiteral("FormLabelKveb"));
    // A count outside 0 to kMaxDevices is brought to the nearest limit, and every later position
    // and height uses n, not count.
    const int n = std::clamp(count, 0, DeviceLabelList::kMaxDevices);
    setWindowTitle(TexteMulti(77));
    SetBackground(*this, kMoneyGreen);

    // The window scrolls when its devices are more than it shows.
    Scroller = new QScrollArea(this);
    Scroller->setObjectName(QStringLiteral("Scroller"));
    Scroller->setFrameStyle(QFrame::NoFrame);
    Scroller->setWidgetResizable(false);
    Scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    SetBackground(*content, kMoneyGreen);

    Label1 = new QLabel(TexteMulti(78), content);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->move(8, 8);
    Label1->adjustSize();

    QByteArrayList storedBytes;
    db.SelectChildLabels(channelId, storedBytes);
    QStringList stored;
    for (const QByteArray &label : storedBytes)
        stored.append(fromCp1252(label));
    const QStringList texts = Labels.Shown(n, stored);
    for (int i = 0; i < n; ++i) {
        auto *caption = new QLabel(DeviceLabelList::Caption(i), content);
        caption->move(kCaptionLeft, DeviceLabelList::CaptionTop(i));
        caption->adjustSize();
        // Caps the width that adjustSize gave: 90 - 14 - 2 = 74 pixels, so a long caption stops
        // short of its edit.
        caption->setMaximumWidth(kEditLeft - kCaptionLeft - 2);
        auto *edit = new QLineEdit(content);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setMaxLength(DeviceLabelList::kMaxLabelLength);
        edit->setGeometry(kEditLeft, DeviceLabelList::EditTop(i), kEditWidth, kEditHeight);
        // value(i) gives an empty text when the list is shorter than n.
        edit->setText(texts.value(i));
        // Shows a long label from its beginning instead of its end.
        edit->setCursorPosition(0);
        CaptionLabels.append(caption);
        LabelEdits.append(edit);
    }

    const int buttonsTop = DeviceLabelList::ButtonsTop(n);
    BtnValid = new QPushButton(TexteMulti(62), content);
    BtnValid->setObjectName(QStringLiteral("BtnValid"));
    BtnValid->setGeometry(QRect(QPoint(kValidLeft, buttonsTop), kButtonSize));
    BtnValid->setDefault(true);
    connect(BtnValid, &QPushButton::clicked, this, [this] { BtnValidClick(); });
    BtnAnnuler = new QPushButton(TexteMulti(61), content);
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    BtnAnnuler->setGeometry(QRect(QPoint(kCancelLeft, buttonsTop), kButtonSize));
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // The scroll area does not resize its content, so the size must be set here. The width is 360
    // + 123 + 8 = 491, which leaves 25 of the window's 516 pixels for the vertical scroll bar.
    content->resize(kCancelLeft + kButtonSize.width() + kBottomMargin, buttonsTop + kButtonSize.height() + kBottomMargin);
    Scroller->setWidget(content);

    // Centred for the design size, then as tall as the devices ask.
    resize(kWidth, kDesignHeight);
    CentreOnScreen(*this);
    setFixedSize(kWidth, DeviceLabelList::WindowHeight(n));
    Scroller->setGeometry(rect());
    Scroller->verticalScrollBar()->setValue(0);
}

QStringList TFormLabelKveb::Texts() const
{
    QStringList texts;
    for (const QLineEdit *edit : LabelEdits)
        texts.append(edit->text());
    return texts;
}

void TFormLabelKveb::BtnValidClick()
{
    // The texts are handed over before accept() ends the modal run, so the caller finds them in
    // the list when it returns.
    Labels.Accept(Texts());
    accept();
}
