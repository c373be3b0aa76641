/*
 * Edits a zone's label, its immediate or delayed alarm and its blocking option. The constructor
 * builds the controls, loads the zone's record into Logic and shows it. The controls then hold the
 * user's entries by themselves until BtnValiderClick copies them all into Logic and applies the
 * change; cancelling skips that step, so nothing is written.
 */
#include "EditionZone.h"

#include "Classzone.h"
#include "EditOutcomeClose.h"
#include "EditorHost.h"
#include "ElementDialogParts.h"
#include "ElementEdit.h"
#include "ScreenPlace.h"
#include "TForm1.h"
#include "TexteMulti.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The zone is read after the widgets and the layout exist and before the dialog is shown, so the
// user never sees it with empty fields.
TEditZone::TEditZone(QWidget *owner, TZone &node, EditorHost &window)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), Node(node), Window(window)
{
    setObjectName(QStringLiteral("EditZone"));
    SetBoldFont(*this);
    Edit1 = LabelEdit(*this, Label1, ZoneEditorLogic::kMaxLabelLength);
    BtnImmediate = new QRadioButton(this);
    BtnImmediate->setObjectName(QStringLiteral("BtnImmediate"));
    BtnTempo = new QRadioButton(this);
    BtnTempo->setObjectName(QStringLiteral("BtnTempo"));
    BtnCheckNoBloc = new QCheckBox(QStringLiteral("Force les groupes de blocage"), this);
    BtnCheckNoBloc->setObjectName(QStringLiteral("BtnCheckNoBloc"));
    BtnValider = new QPushButton(this);
    BtnValider->setObjectName(QStringLiteral("BtnValider"));
    BtnValider->setDefault(true);
    connect(BtnValider, &QPushButton::clicked, this, [this] { BtnValiderClick(); });
    BtnAnnuler = new QPushButton(this);
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    auto *whole = new QVBoxLayout(this);
    whole->setContentsMargins(8, 8, 8, 8);
    whole->setSpacing(4);
    whole->addWidget(Label1);
    whole->addWidget(Edit1);
    whole->addSpacing(10);
    // Only their captions take a click.
    whole->addWidget(BtnImmediate, 0, Qt::AlignLeft);
    whole->addWidget(BtnTempo, 0, Qt::AlignLeft);
    whole->addSpacing(6);
    whole->addWidget(BtnCheckNoBloc, 0, Qt::AlignLeft);
    // Takes the spare height, which keeps the two buttons at the bottom of the fixed-size dialog.
    whole->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnValider);
    buttons->addStretch(1);
    buttons->addWidget(BtnAnnuler);
    whole->addLayout(buttons);
    // Keeps the layout from setting size limits on the dialog by itself; setFixedSize alone
    // decides.
    whole->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedSize(QSize(kClientWidth, kClientHeight).expandedTo(whole->minimumSize()));

    BtnTempo->setText(TexteMulti(183));
    BtnImmediate->setText(TexteMulti(184));
    // A database error leaves as fb::Error: the opener reports it and the dialog never shows.
    Logic.Load(Node.Form().Db().ReadZone(Node.GetId()));
    Edit1->setText(Logic.Label());
    // Both radio buttons are set from the one Tempo flag, with opposite values, so one of them is
    // checked from the start. They exclude each other as children of the same parent; the check
    // box is independent of them.
    BtnTempo->setChecked(Logic.Tempo());
    BtnImmediate->setChecked(!Logic.Tempo());
    BtnCheckNoBloc->setChecked(Logic.NoBlocage());
    setWindowTitle(TexteMulti(72));
    Label1->setText(TexteMulti(73));
    BtnValider->setText(TexteMulti(62));
    BtnAnnuler->setText(TexteMulti(61));
    CentreOnScreen(*this);
}

// Reads every control again, changed or not, so Logic.Change() is built from what is on screen.
// BtnTempo alone is read for the alarm, as BtnImmediate is its opposite. The outcome goes to
// CloseAfter, which decides whether the dialog closes.
void TEditZone::BtnValiderClick()
{
    Logic.SetLabel(Edit1->text());
    Logic.SetTempo(BtnTempo->isChecked());
    Logic.SetNoBlocage(BtnCheckNoBloc->isChecked());
    ElementEdit edit(Node.Form());
    CloseAfter(*this, edit.Apply(Node, Logic.Change()));
}
