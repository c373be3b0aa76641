/*
 * Builds a small modal-style form with two text fields and reports how it was closed through its
 * result code. The fields stay readable through Title and Author after closing, as long as the
 * caller keeps the object.
 */
#include "NewConfiguration.h"

#include "EditorLook.h"
#include "TexteMulti.h"
#include "ScreenPlace.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kMaxLength = 15;

// Takes the numbers of two texts, one for the label and one for the field's first content. The top
// is the field's own: with 56, the label covers 38 to 54, leaving a gap of 2 pixels.
QLineEdit *labelledEdit(QWidget *parent, const char *name, int top, int caption, int initial)
{
    auto *label = new QLabel(TexteMulti(caption), parent);
    label->setGeometry(8, top - 18, 249, 16);
    auto *edit = new QLineEdit(TexteMulti(initial), parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Also cuts an initial text longer than the limit, since it is already in the field.
    edit->setMaxLength(kMaxLength);
    edit->setGeometry(8, top, 249, 21);
    label->setBuddy(edit);
    return edit;
}

} // namespace

TNewConf::TNewConf(QWidget *owner, bool cancellable)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), Cancellable(cancellable)
{
    setObjectName(QStringLiteral("TNewConf"));
    setWindowTitle(TexteMulti(56));
    setFixedSize(264, 214);
    SetBackground(*this, kPanelColour);
    TitreEdit = labelledEdit(this, "TitreEdit", 56, 60, 59);
    AuteurEdit = labelledEdit(this, "AuteurEdit", 128, 58, 57);

    BtnValid = new QPushButton(TexteMulti(62), this);
    BtnValid->setObjectName(QStringLiteral("BtnValid"));
    BtnValid->setGeometry(8, 168, 105, 33);
    BtnValid->setDefault(true);
    connect(BtnValid, &QPushButton::clicked, this, [this] { done(Validated); });

    BtnAnul = new QPushButton(TexteMulti(61), this);
    BtnAnul->setObjectName(QStringLiteral("BtnAnul"));
    BtnAnul->setGeometry(152, 168, 107, 33);
    BtnAnul->setVisible(cancellable);
    connect(BtnAnul, &QPushButton::clicked, this, [this] { done(Cancelled); });
    TitreEdit->selectAll();
    TitreEdit->setFocus();
    CentreOnScreen(*this);
}

QString TNewConf::Title() const
{
    return TitreEdit->text();
}

QString TNewConf::Author() const
{
    return AuteurEdit->text();
}

// When cancelling is not offered, nothing is called and the dialog stays open. Otherwise the
// result is Cancelled, the same as from the button.
void TNewConf::reject()
{
    // Escape and the close box cancel only where cancelling is offered.
    if (Cancellable)
        done(Cancelled);
}
