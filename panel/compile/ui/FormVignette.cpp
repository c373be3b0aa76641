/*
 * Builds the acceptance dialog in code, at fixed pixel positions, and reduces its outcome to one
 * bool. Accept runs the dialog modally; ticking the box goes through CheckClick, which unlocks the
 * accepting button, and each button ends the dialog with its own result code. The helpers draw the
 * sticker and choose a font size that lets the warning fit its memo.
 */
#include "FormVignette.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The sticker the installer has to take off: a white label marked NF, struck through.
QPixmap stickerPicture(int width, int height)
{
    QPixmap picture(width, height);
    // A new pixmap's pixels are undefined, so it is cleared first; the area outside the rounded
    // corners then stays transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 3 leaves room for the border's pen, which is centred on the edge: a 57 by 65
    // picture gets a 51 by 59 label.
    const QRectF label(3, 3, width - 6, height - 6);
    painter.setPen(QPen(QColor(0, 51, 153), 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(label, 8, 8);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(height / 3);
    painter.setFont(font);
    painter.drawText(label, Qt::AlignCenter, QStringLiteral("NF"));
    painter.setPen(QPen(QColor(204, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
    // Both ends are pulled 4 pixels in from the corners, so the thick round-capped stroke does not
    // stick out of the label.
    painter.drawLine(label.topRight() + QPointF(-4, 4), label.bottomLeft() + QPointF(4, -4));
    return picture;
}

constexpr int memoMargin = 6;

// Bold, 13 pixels high when the longest line fits the memo's width at that height, smaller
// otherwise: every line of the warning shows whole, without a scroll bar.
QFont memoFont(const QFont &base, const QStringList &lines, int width)
{
    QFont bold = base;
    bold.setBold(true);
    // Tries 13 down to 9. When no height fits, the font keeps the last one tried, 9, and the
    // longest line may be clipped.
    for (int pixels = 13; pixels > 8; --pixels) {
        bold.setPixelSize(pixels);
        const QFontMetrics metrics(bold);
        const bool fits = std::all_of(lines.begin(), lines.end(),
                                      [&](const QString &line) { return metrics.horizontalAdvance(line) <= width; });
        if (fits)
            break;
    }
    return bold;
}

} // namespace

TFormConform::TFormConform(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormConform"));
    setWindowTitle(QStringLiteral("NON CONFORMITE"));
    setFixedSize(472, 238);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    Image1 = new QLabel(this);
    Image1->setGeometry(16, 16, 57, 65);
    Image1->setPixmap(stickerPicture(57, 65));

    Label1 = new QLabel(this);
    Label1->move(88, 24);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(80, 8, 385, 129);
    Memo1->setReadOnly(true);
    // Without wrapping, each string keeps its own line, which is what memoFont measures.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QStringList lines = {QStringLiteral("La configuration que vous vous apprétez à télécharger"),
                               QStringLiteral("comporte des options non conforme à la norme "),
                               QStringLiteral("francaise!"),
                               QString(),
                               QStringLiteral("Si vous désirez utiliser cette configuration vous devez "),
                               QStringLiteral("retirer la vignette NF du CMSI.")};
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    // The usable width leaves out the frame and a margin on both sides: with a frame of 1 pixel,
    // 385 - 2 - 12 = 371.
    Memo1->setFont(memoFont(font, lines, 385 - 2 * Memo1->frameWidth() - 2 * memoMargin));

    Check = new QCheckBox(QStringLiteral("je m'engage à retirer la vignette  NF du CMSI"), this);
    // The fonts at hand may be wider than the form's: the promise must be read whole.
    Check->setGeometry(16, 152, std::max(241, Check->sizeHint().width()), 17);
    // toggled fires on unticking as well, so withdrawing the promise disables the button again.
    connect(Check, &QCheckBox::toggled, this, &TFormConform::CheckClick);

    Button1 = new QPushButton(QStringLiteral("J'accepte"), this);
    Button1->setGeometry(16, 176, 169, 57);
    Button1->setEnabled(false);
    connect(Button1, &QPushButton::clicked, this, [this] { done(Yes); });

    Button2 = new QPushButton(QStringLiteral("Je refuse"), this);
    Button2->setGeometry(288, 176, 171, 57);
    connect(Button2, &QPushButton::clicked, this, [this] { done(No); });
}

void TFormConform::CheckClick()
{
    Button1->setEnabled(Check->isChecked());
}

bool TFormConform::Accept(QWidget *owner)
{
    // The dialog lives on the stack and owns its widgets as children, so everything is freed on
    // return.
    TFormConform dialog(owner);
    return dialog.exec() == Yes;
}
