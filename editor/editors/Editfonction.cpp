/*
 * Edits one function or UGA through a dialog that keeps no settings of its own: the
 * FunctionEditorLogic holds them, and the controls only mirror it. Open reads the record and the
 * type names, then runs the dialog. A control's signal stores its value in the logic, and when
 * that can alter other controls, UpdateOptionGroups rewrites them all from the logic with signals
 * blocked. On OK the logic's change goes to ElementEdit, whose outcome decides whether the dialog
 * closes.
 */
#include "Editfonction.h"

#include "ButtonChoice.h"
#include "Classfonction.h"
#include "Classuga.h"
#include "EditOutcomeClose.h"
#include "EditorHost.h"
#include "ElementDialogParts.h"
#include "ElementEdit.h"
#include "EditorLook.h"
#include "Prompts.h"
#include "ScreenPlace.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "fb/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <vector>

namespace {

const QColor kSkyBlue(166, 202, 240);

// Tells the logic which kind of element it edits. Rack 0 is told by its number, and a function
// without a parent counts as an ordinary one.
FunctionEditorLogic::Element elementOf(const TAdresse &node)
{
    if (node.GetType() == NodeType::UGA)
        return FunctionEditorLogic::Element::Uga;
    const TAdresse *rack = node.GetParent();
    return rack && rack->GetNumber() == 0 ? FunctionEditorLogic::Element::RackZeroFunction
                                          : FunctionEditorLogic::Element::Function;
}

// For the delay and duration bars this range is only a start, as UpdateOptionGroups replaces it;
// the group bar keeps it.
QScrollBar *bar(QWidget *parent, const char *name, int maximum, int pageStep)
{
    QScrollBar *scroll = SettingBar(parent, name, pageStep);
    scroll->setRange(0, maximum);
    return scroll;
}

// A control whose place stays taken while it is hidden, so that the others do not move when the
// type changes.
template <typename W> W *steady(W *widget)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back on the widget.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    return widget;
}

// Returns the widget it was given, so that creating, naming and steady() can be nested in one
// expression.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void setShown(std::initializer_list<QWidget *> controls, bool shown)
{
    for (QWidget *control : controls)
        control->setVisible(shown);
}

} // namespace

void TFormEditFonct::Open(TAdresse &node, EditorHost &window)
{
    TInfoFonct record;
    QByteArrayList typeNames;
    try {
        // Both reads come before the dialog is made, so a failure in either is reported with no
        // half-filled window on screen.
        record = node.Form().Db().ReadFonction(node.GetId());
        node.Form().Db().ListFunctionTypeNames(typeNames);
    } catch (const fb::Error &error) {
        window.ShowMessage(error.Message());
        return;
    }
    // The dialog lives on the stack: it is modal, and it is gone with its logic when Open returns.
    TFormEditFonct dialog(node, window, record, typeNames);
    window.Ask().RunModal(dialog);
}

// The order matters: the controls must exist before they are filled, and Connect comes last so
// that filling them calls no handler and the logic keeps what Load gave it. The window flags leave
// a title bar without a close button, so the user leaves by the two buttons or Escape.
TFormEditFonct::TFormEditFonct(TAdresse &node, EditorHost &window, const TInfoFonct &record,
                               const QByteArrayList &typeNames)
    : QDialog(window.DialogOwner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      Node(node), Window(window), Editor(elementOf(node), typeNames)
{
    setObjectName(QStringLiteral("FormEditFonct"));
    setFixedSize(kClientWidth, kClientHeight);
    SetBackground(*this, kSkyBlue);
    BuildControls();
    setWindowTitle(FunctionEditorLogic::WindowCaption(node.GetTypeLabel(), node.GetPosition()));
    // The rows follow the order of Types(), because the combo's index is handed to SelectType and
    // set from TypeIndex without any conversion.
    for (const FunctionEditorLogic::TypeEntry &entry : Editor.Types())
        BoxType->addItem(entry.Name);

    Editor.Load(record);
    // The label is written only here. UpdateOptionGroups leaves it alone, so a refresh does not
    // move the cursor while the user types.
    LabelFonction->setText(Editor.Label());
    UpdateOptionGroups();
    Connect();
    CentreOnScreen(*this);
}

void TFormEditFonct::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);

    auto *top = new QFormLayout;
    top->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelFonctionCaption = named(new QLabel(TexteMulti(86), this), "LabelFonctionCaption");
    LabelFonction = named(new QLineEdit(this), "LabelFonction");
    LabelFonction->setMaxLength(FunctionEditorLogic::kMaxLabelLength);
    LabelFonctionCaption->setBuddy(LabelFonction);
    top->addRow(LabelFonctionCaption, LabelFonction);
    LabelType = steady(named(new QLabel(TexteMulti(87), this), "LabelType"));
    BoxType = steady(named(new QComboBox(this), "BoxType"));
    BoxType->setEditable(false);
    top->addRow(LabelType, BoxType);
    layout->addLayout(top);

    // The option, UGA command and fil de l'eau groups share one place: a layout shows at most one.
    auto *middle = new QGridLayout;
    middle->setHorizontalSpacing(10);
    GroupOption = steady(named(new QGroupBox(TexteMulti(89), this), "GroupOption"));
    RadioNoOpt = named(new QRadioButton(TexteMulti(95), GroupOption), "RadioNoOpt");
    RadioSynthese = steady(named(new QRadioButton(TexteMulti(97), GroupOption), "RadioSynthese"));
    RadioMiroir = steady(named(new QRadioButton(TexteMulti(96), GroupOption), "RadioMiroir"));
    auto *options = new QVBoxLayout(GroupOption);
    options->addWidget(RadioNoOpt);
    options->addWidget(RadioSynthese);
    options->addWidget(RadioMiroir);
    // The stretch takes the spare height, so the buttons stay together at the top when the shared
    // cell is taller than they need.
    options->addStretch();

    GroupComUGA = steady(named(new QGroupBox(TexteMulti(256), this), "GroupComUGA"));
    BtnUGAImm = named(new QRadioButton(TexteMulti(179), GroupComUGA), "BtnUGAImm");
    BtnUGATemp = named(new QRadioButton(TexteMulti(178), GroupComUGA), "BtnUGATemp");
    auto *command = new QVBoxLayout(GroupComUGA);
    command->addWidget(BtnUGAImm);
    command->addWidget(BtnUGATemp);
    command->addStretch();

    GroupMask = steady(named(new QGroupBox(QStringLiteral("Option Masquée"), this), "GroupMask"));
    CheckFDO = named(new QCheckBox(QStringLiteral("Fil de l'eau"), GroupMask), "CheckFDO");
    MemoFDO = named(new QPlainTextEdit(GroupMask), "MemoFDO");
    MemoFDO->setPlainText(QStringLiteral("La fonction active ou \ndésactive  les sorties\n suivant l'état de l'entrée"));
    MemoFDO->setReadOnly(true);
    MemoFDO->setEnabled(false);
    MemoFDO->setFrameShape(QFrame::NoFrame);
    MemoFDO->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoFDO->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *mask = new QVBoxLayout(GroupMask);
    mask->addWidget(CheckFDO);
    mask->addWidget(MemoFDO, 1);

    GroupBloc = steady(named(new QGroupBox(TexteMulti(88), this), "GroupBloc"));
    Label1 = named(new QLabel(TexteMulti(92), GroupBloc), "Label1");
    LabelNumGroup = named(new QLabel(QStringLiteral("0"), GroupBloc), "LabelNumGroup");
    // The bar moves by 50 per page, against 6 for the delay and duration bars below.
    BarGroupe = bar(GroupBloc, "BarGroupe", FunctionEditorLogic::kGroupMaximum, 50);
    auto *bloc = new QGridLayout(GroupBloc);
    bloc->addWidget(Label1, 0, 0);
    bloc->addWidget(LabelNumGroup, 0, 1);
    bloc->setColumnStretch(1, 1);
    bloc->addWidget(BarGroupe, 1, 0, 1, 2);
    // The empty third row absorbs the spare height and keeps the bar right under its caption.
    bloc->setRowStretch(2, 1);

    // These three groups overlap in cell (0, 0). As each keeps its size while hidden, the cell
    // stays as large as the largest one and the dialog does not shift when another is shown.
    middle->addWidget(GroupOption, 0, 0);
    middle->addWidget(GroupComUGA, 0, 0);
    middle->addWidget(GroupMask, 0, 0);
    middle->addWidget(GroupBloc, 0, 1);
    middle->setColumnStretch(0, 1);
    middle->setColumnStretch(1, 1);
    layout->addLayout(middle, 1);

    GroupTempo = steady(named(new QGroupBox(TexteMulti(91), this), "GroupTempo"));
    LabelRetard = steady(named(new QLabel(TexteMulti(81), GroupTempo), "LabelRetard"));
    LabelPos = steady(named(new QLabel(TexteMulti(93), GroupTempo), "LabelPos"));
    BarRetard = steady(bar(GroupTempo, "BarRetard", FunctionEditorLogic::kBarMaximum, 6));
    LabelDuree = steady(named(new QLabel(TexteMulti(94), GroupTempo), "LabelDuree"));
    LabelPos2 = steady(named(new QLabel(TexteMulti(83), GroupTempo), "LabelPos2"));
    BarDuree = steady(bar(GroupTempo, "BarDuree", FunctionEditorLogic::kBarMaximum, 6));
    CheckTempUGA = steady(named(new QCheckBox(QStringLiteral("conforme NF61-936"), GroupTempo), "CheckTempUGA"));
    // Only a starting state: the constructor's call to UpdateOptionGroups sets the tick from the
    // logic before the dialog is shown.
    CheckTempUGA->setChecked(true);
    auto *tempo = new QGridLayout(GroupTempo);
    tempo->setVerticalSpacing(4);
    tempo->addWidget(LabelRetard, 0, 0);
    tempo->addWidget(LabelPos, 0, 1, Qt::AlignRight);
    tempo->addWidget(BarRetard, 1, 0, 1, 2);
    tempo->addWidget(LabelDuree, 2, 0);
    tempo->addWidget(LabelPos2, 2, 1, Qt::AlignRight);
    tempo->addWidget(BarDuree, 3, 0, 1, 2);
    tempo->addWidget(CheckTempUGA, 4, 0, 1, 2);
    layout->addWidget(GroupTempo);

    auto *buttons = new QHBoxLayout;
    BtnValid = named(new QPushButton(TexteMulti(62), this), "BtnValid");
    BtnValid->setDefault(true);
    BtnValid->setMinimumHeight(33);
    BtnAnnuler = named(new QPushButton(TexteMulti(61), this), "BtnAnnuler");
    BtnAnnuler->setMinimumHeight(33);
    buttons->addStretch();
    buttons->addWidget(BtnValid);
    buttons->addSpacing(16);
    buttons->addWidget(BtnAnnuler);
    buttons->addStretch();
    layout->addLayout(buttons);

    // The mirror option is kept when stored but never offered.
    RadioMiroir->setVisible(false);
}

// Type, conformity and bar changes are followed by a refresh, since they can alter ranges,
// captions or visible groups. The label, the option, the UGA mode and the fil de l'eau tick are
// simply stored.
void TFormEditFonct::Connect()
{
    auto refresh = [this] { UpdateOptionGroups(); };
    connect(LabelFonction, &QLineEdit::textChanged, this, [this](const QString &text) { Editor.SetLabel(text); });
    // activated comes only from a choice by the user, even of the row already current, and not
    // from setCurrentIndex.
    connect(BoxType, &QComboBox::activated, this, [this, refresh](int index) {
        Editor.SelectType(index);
        refresh();
    });
    connect(CheckTempUGA, &QCheckBox::toggled, this, [this, refresh](bool ticked) {
        Editor.SetConformTicked(ticked);
        refresh();
    });
    // The refresh also writes this bar again, so a value that the logic adjusted is shown at once.
    connect(BarRetard, &QScrollBar::valueChanged, this, [this, refresh](int value) {
        Editor.SetDelay(value);
        refresh();
    });
    connect(BarDuree, &QScrollBar::valueChanged, this, [this, refresh](int value) {
        Editor.SetDuration(value);
        refresh();
    });
    connect(BarGroupe, &QScrollBar::valueChanged, this, [this, refresh](int value) {
        Editor.SetGroup(value);
        refresh();
    });
    const std::pair<QRadioButton *, FunctionEditorLogic::Option> options[] = {
        {RadioNoOpt, FunctionEditorLogic::Option::NoOption},
        {RadioSynthese, FunctionEditorLogic::Option::Synthese},
        {RadioMiroir, FunctionEditorLogic::Option::Mirror},
    };
    for (const auto &[button, option] : options) {
        // Changing the choice fires toggled twice, once for the button going off and once for the
        // one going on. Only the second carries the new option. The lambda copies option, as the
        // array is gone when Connect returns.
        connect(button, &QRadioButton::toggled, this, [this, option](bool on) {
            if (on)
                Editor.SelectOption(option);
        });
    }
    // One connection serves both buttons: they exclude each other, so this one going off means the
    // immediate command.
    connect(BtnUGATemp, &QRadioButton::toggled, this, [this](bool on) { Editor.SetUgaTimed(on); });
    connect(CheckFDO, &QCheckBox::toggled, this, [this](bool on) { Editor.SetFilDeLEau(on); });
    connect(BtnValid, &QPushButton::clicked, this, [this] { BtnValidClick(); });
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

// Can be called at any time once the controls are built, as it reads only the logic and changes
// nothing in it.
void TFormEditFonct::UpdateOptionGroups()
{
    const QList<QWidget *> controls = findChildren<QWidget *>();
    // Each blocker silences one control until the function returns, when all are released
    // together. Without them, setting a bar would call its handler, which would call this function
    // again. findChildren searches all levels, so controls inside the group boxes are covered too.
    std::vector<QSignalBlocker> quiet;
    quiet.reserve(static_cast<std::size_t>(controls.size()));
    for (QWidget *control : controls)
        quiet.emplace_back(control);

    const FunctionEditorLogic::Groups &shown = Editor.Shown();
    setShown({LabelType, BoxType}, shown.TypeShown);
    GroupOption->setVisible(shown.OptionShown);
    // The mirror button is not shown or hidden here: it stays hidden as BuildControls left it,
    // even when it is the one checked below.
    RadioSynthese->setVisible(shown.SyntheseShown);
    GroupBloc->setVisible(shown.BlocShown);
    GroupTempo->setVisible(shown.TempoShown);
    setShown({LabelRetard, LabelPos, BarRetard}, shown.DelayRowShown);
    setShown({LabelDuree, LabelPos2, BarDuree}, shown.DurationRowShown);
    CheckTempUGA->setVisible(shown.ConformShown);
    GroupComUGA->setVisible(shown.ComUgaShown);
    GroupMask->setVisible(shown.MaskShown);

    BoxType->setCurrentIndex(Editor.TypeIndex());
    // Stays null for Option::None; no button equals null, so CheckOnly then clears all three.
    const QRadioButton *option = nullptr;
    switch (Editor.SelectedOption()) {
    case FunctionEditorLogic::Option::NoOption:
        option = RadioNoOpt;
        break;
    case FunctionEditorLogic::Option::Synthese:
        option = RadioSynthese;
        break;
    case FunctionEditorLogic::Option::Mirror:
        option = RadioMiroir;
        break;
    case FunctionEditorLogic::Option::None:
        break;
    }
    CheckOnly({RadioNoOpt, RadioSynthese, RadioMiroir}, option);
    // Unlike the options, this pair always has one button checked.
    CheckOnly({BtnUGAImm, BtnUGATemp}, Editor.UgaTimed() ? BtnUGATemp : BtnUGAImm);
    CheckFDO->setChecked(Editor.FilDeLEau());

    CheckTempUGA->setChecked(Editor.ConformTicked());
    CheckTempUGA->setText(Editor.ConformCaption());
    LabelRetard->setText(TexteMulti(Editor.DelayLabelText()));
    // The range is set before the value because a scroll bar clips its value to the current range:
    // with an old maximum of 10, a delay of 30 would show as 10. Signals are blocked, so the logic
    // would not learn of the difference.
    BarRetard->setRange(0, Editor.DelayMaximum());
    BarRetard->setValue(Editor.Delay());
    // Here it is the lower end that moves with the logic; the upper one is fixed.
    BarDuree->setRange(Editor.DurationMinimum(), FunctionEditorLogic::kBarMaximum);
    BarDuree->setValue(Editor.Duration());
    BarGroupe->setValue(Editor.Group());
    // The captions are taken from the logic, not from the bars, so they show the values that OK
    // will apply.
    LabelPos->setText(Editor.DelayCaption());
    LabelPos2->setText(Editor.DurationCaption());
    LabelNumGroup->setText(Editor.GroupCaption());
}

// Applies the edit according to the node's kind, then lets the outcome close the dialog or keep it
// open for another try.
void TFormEditFonct::BtnValidClick()
{
    const FonctionChange change = Editor.Change();
    ElementEdit edit(Node.Form());
    // Starting from Failed means that a node of neither kind writes nothing and leaves the dialog
    // open.
    EditOutcome outcome = EditOutcome::Failed;
    if (auto *uga = nodeAs<TUGA>(&Node)) {
        outcome = edit.Apply(*uga, change);
    } else if (auto *function = nodeAs<TFonction>(&Node)) {
        bool confirmed = false;
        // The question is asked only when this change needs it. A No does not return early: Apply
        // receives confirmed as false, just as when no question was needed, and its outcome
        // decides what follows.
        if (edit.NeedsConfirmation(*function, change))
            confirmed = Window.Ask().AskYesNo(this, TexteMulti(0), TexteMulti(226));
        outcome = edit.Apply(*function, change, confirmed);
    }
    CloseAfter(*this, outcome);
}
