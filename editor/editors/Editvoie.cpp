/*
 * Edits one transmission channel through a single loop: a control's signal runs an action on Edit,
 * then ShowControls redraws every control from Edit's new state. Rules about which groups, buttons
 * and ranges go together are therefore asked of Edit and not kept in the widgets. Showing breaks
 * the circle, since setting controls emits the same signals as the user does. The constructor
 * loads and shows the channel before it connects anything. Validation, clearing the channel and
 * editing the device labels leave this loop and go to ElementEdit or to a second dialog.
 */
#include "Editvoie.h"

#include "Classrtx4.h"
#include "ButtonChoice.h"
#include "Classvoietrans.h"
#include "EditLabelKveb.h"
#include "EditOutcomeClose.h"
#include "EditorHost.h"
#include "ElementDialogParts.h"
#include "EditorLook.h"
#include "ElementEdit.h"
#include "Prompts.h"
#include "ScreenPlace.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "fb/Error.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <array>
#include <map>

namespace {

using Device = ChannelEditorLogic::Device;
using Command = ChannelEditorLogic::Command;
using Contact = ChannelEditorLogic::Contact;

constexpr int kCountPageStep = 10;
constexpr int kTimePageStep = 6;

// Creates the widget under its parent, which then owns and frees it, and names it in the same
// step.
template <typename T> T *named(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The minimum width keeps the layout from squeezing the bar to nothing between its caption and its
// value label.
QScrollBar *bar(QWidget *parent, const char *name, int pageStep)
{
    QScrollBar *scroll = SettingBar(parent, name, pageStep);
    scroll->setMinimumWidth(110);
    return scroll;
}

// A row of the widgets from the left; what is left of the width stays empty.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets, QWidget *owner = nullptr)
{
    // With an owner the layout is installed on that widget at once, and the result can be ignored.
    // Without one it belongs to nobody until the caller adds it to another layout.
    auto *line = owner ? new QHBoxLayout(owner) : new QHBoxLayout;
    for (QWidget *widget : widgets)
        line->addWidget(widget);
    line->addStretch(1);
    return line;
}

// The button of a choice, or none for a choice without one.
template <typename Choice> QRadioButton *buttonOf(const std::map<Choice, QRadioButton *> &buttons, Choice choice)
{
    // Uses find rather than operator[], so a choice that has no button gives null instead of
    // failing; the result goes to CheckOnly, where null stands for no button checked.
    const auto it = buttons.find(choice);
    return it == buttons.end() ? nullptr : it->second;
}

// The range goes first because setValue clamps to the current one: going from 0..5 to 0..20 with
// position 12, the reverse order would stop at 5. A maximum below the minimum is raised to it, so
// 1 and 0 give the range 1..1. Both calls may emit valueChanged, which Act ignores while Showing
// is set.
void setBar(QScrollBar *scroll, const ChannelEditorLogic::Bar &value)
{
    scroll->setRange(value.Minimum, std::max(value.Minimum, value.Maximum));
    scroll->setValue(value.Position);
}

// Drops the sizes the layout and everything in it keep from before a change of what is shown.
void forgetSizes(QLayout &layout)
{
    // Goes down through nested layouts only. An item that holds a widget has its own cached size
    // dropped, but the layout inside that widget is not reached, which is why ShowControls calls
    // this for each group box before calling it for the dialog.
    layout.invalidate();
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem *item = layout.itemAt(i);
        item->invalidate();
        if (QLayout *inner = item->layout())
            forgetSizes(*inner);
    }
}

// Leaves the label alone when its text has not changed, since ShowControls runs after every action
// and most of them do not touch a given label.
void setText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// A label that keeps the width of its longest text, so that the bar beside it never moves.
QLabel *valueLabel(QWidget *parent, const char *name, const QString &widest)
{
    QLabel *label = named<QLabel>(parent, name);
    // Measured with the font the label has at this moment; the 4 extra pixels are slack. A text
    // wider than the one given here would widen the label and shift the bar.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 4);
    return label;
}

} // namespace

// The controls and captions come first, then Edit is loaded, then shown, and the signals are
// connected last. The mode source given to Edit captures this dialog and reads Node and Window
// whenever it is called, so it is of use only while the dialog lives.
TFormEditVoie::TFormEditVoie(QWidget *owner, TVoieTrans &node, EditorHost &window)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Node(node), Window(window),
      Edit(node.GetNumber(), ModesFromDatabase())
{
    setObjectName(QStringLiteral("FormEditVoie"));
    SetBackground(*this, kMoneyGreen);
    BuildControls();
    SetCaptions();

    // The general caption stays when the channel has no module; otherwise it is replaced by one
    // made of the types and numbers of the module and of the channel. The same text is handed to
    // Edit.Load below.
    QString caption = TexteMulti(107);
    if (const TRTX4 *module = Node.GetModule())
        caption = ChannelEditorLogic::WindowCaption(module->GetTypeLabel(), module->GetNumber(), Node.GetTypeLabel(),
                                                    Node.GetNumber());
    setWindowTitle(caption);

    // A database error of the record leaves as fb::Error: the opener reports it and the dialog
    // never shows.
    FireBEmbed &db = Node.Form().Db();
    // A channel that is not configured has its stored type left unread, and Edit gets an empty one
    // instead; its record is read in both cases.
    const bool configured = Node.GetDirection() != VoieDirection::NotConfigured;
    const QByteArray storedType = configured ? db.GetVoieModeType(Node.GetId()) : QByteArray();
    Edit.Load(configured, storedType, db.ReadVoieTrans(Node.GetId()), caption);
    ShowControls();
    ConnectControls();
    CentreOnScreen(*this);
}

// Returns the function through which Edit fetches the modes of a type, so that Edit itself needs
// no database. An error is shown and becomes an empty list here, unlike an error in the
// constructor's own reads, which goes up to the caller.
ChannelEditorLogic::ModeSource TFormEditVoie::ModesFromDatabase()
{
    return [this](const QByteArray &type, bool channel5) {
        // The braces give every entry a defined value, so the entries the query does not fill are
        // not left with random content.
        std::array<TmodeDas, kModesDasSize> table{};
        try {
            Node.Form().Db().SelectModesDas(type, table, channel5);
        } catch (const fb::Error &error) {
            // The list stays empty; validation then writes nothing that the database refuses.
            Window.ShowMessage(error.Message());
            return std::vector<TmodeDas>();
        }
        // Hands over the whole table, kModesDasSize entries, whatever number the query filled;
        // telling used entries from unused ones is left to the receiver.
        return std::vector<TmodeDas>(table.begin(), table.end());
    };
}

// Creates every control a channel may need, whatever its direction or type; ShowControls then
// hides those that do not apply. Each group of radio buttons has its own group box as parent,
// which makes the buttons exclusive within the group and independent of the other groups.
void TFormEditVoie::BuildControls()
{
    GroupType = named<QGroupBox>(this, "GroupType");
    RadioBtnEntree = named<QRadioButton>(GroupType, "RadioBtnEntree");
    RadioBtnSortie = named<QRadioButton>(GroupType, "RadioBtnSortie");
    CheckSysteme = named<QCheckBox>(GroupType, "CheckSysteme");
    CheckReboucle = named<QCheckBox>(GroupType, "CheckReboucle");
    row({RadioBtnEntree, RadioBtnSortie, CheckSysteme, CheckReboucle}, GroupType);

    LabelLibelle = named<QLabel>(this, "LabelLibelle");
    LabelFonction = named<QLineEdit>(this, "LabelFonction");
    LabelFonction->setMaxLength(ChannelEditorLogic::kMaxLabelLength);
    LabelLibelle->setBuddy(LabelFonction);
    LabelType = named<QLabel>(this, "LabelType");
    BoxMode = named<QComboBox>(this, "BoxMode");
    BoxMode->setEditable(false);
    // The preferred width does not follow the longest entry, so a list with long mode names does
    // not widen the dialog.
    BoxMode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    LabelType->setBuddy(BoxMode);
    auto *names = new QGridLayout;
    names->addWidget(LabelLibelle, 0, 0);
    names->addWidget(LabelFonction, 0, 1);
    names->addWidget(LabelType, 1, 0);
    names->addWidget(BoxMode, 1, 1);
    names->setColumnStretch(1, 1);

    GroupInterface = named<QGroupBox>(this, "GroupInterface");
    RadioNO = named<QRadioButton>(GroupInterface, "RadioNO");
    RadioNF = named<QRadioButton>(GroupInterface, "RadioNF");
    // One under the other: their captions are long.
    auto *interfaceRows = new QVBoxLayout(GroupInterface);
    interfaceRows->setSpacing(0);
    interfaceRows->addWidget(RadioNO, 0, Qt::AlignLeft);
    interfaceRows->addWidget(RadioNF, 0, Qt::AlignLeft);

    GroupModeCom = named<QGroupBox>(this, "GroupModeCom");
    RadioEmission = named<QRadioButton>(GroupModeCom, "RadioEmission");
    RadioImpulsionnel = named<QRadioButton>(GroupModeCom, "RadioImpulsionnel");
    RadioRupture = named<QRadioButton>(GroupModeCom, "RadioRupture");
    row({RadioEmission, RadioImpulsionnel, RadioRupture}, GroupModeCom);

    GroupNbKveb = named<QGroupBox>(this, "GroupNbKveb");
    RadioKVEB = named<QRadioButton>(GroupNbKveb, "RadioKVEB");
    RadioGorn = named<QRadioButton>(GroupNbKveb, "RadioGorn");
    ComboTypeGorn = named<QComboBox>(GroupNbKveb, "ComboTypeGorn");
    // The order counts: positions, not texts, are exchanged with Edit, so index 1 means "212" both
    // in SelectGornType and in the GornType that is shown. An entry added or moved here needs the
    // same change in the logic.
    ComboTypeGorn->addItems({QStringLiteral("112"), QStringLiteral("212"), QStringLiteral("412")});
    RadioDM = named<QRadioButton>(GroupNbKveb, "RadioDM");
    RadioKVEBnocp = named<QRadioButton>(GroupNbKveb, "RadioKVEBnocp");
    BarNbKveb = bar(GroupNbKveb, "BarNbKveb", kCountPageStep);
    // Room is kept for two digits, so going from 9 to 10 does not shift the bar.
    LabelNbkveb = valueLabel(GroupNbKveb, "LabelNbkveb", QStringLiteral("00"));
    LabelNbkveb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BtnEditerKVEB = named<QPushButton>(GroupNbKveb, "BtnEditerKVEB");
    auto *deviceCount = new QHBoxLayout;
    deviceCount->addWidget(BarNbKveb, 1);
    deviceCount->addWidget(LabelNbkveb);
    deviceCount->addSpacing(8);
    deviceCount->addWidget(BtnEditerKVEB);
    auto *devices = new QVBoxLayout(GroupNbKveb);
    // This row has no owner of its own, and the column takes it over. ComboTypeGorn stands next to
    // RadioGorn because it refines that choice.
    devices->addLayout(row({RadioKVEB, RadioGorn, ComboTypeGorn, RadioDM, RadioKVEBnocp}));
    devices->addLayout(deviceCount);

    GroupTempo = named<QGroupBox>(this, "GroupTempo");
    LabelRetard = named<QLabel>(GroupTempo, "LabelRetard");
    BarRetard = bar(GroupTempo, "BarRetard", kTimePageStep);
    LabelPos = valueLabel(GroupTempo, "LabelPos", QStringLiteral("20 min 00 s"));
    LabelDuree = named<QLabel>(GroupTempo, "LabelDuree");
    BarDuree = bar(GroupTempo, "BarDuree", kTimePageStep);
    LabelPos2 = valueLabel(GroupTempo, "LabelPos2", QStringLiteral("20 min 00 s"));
    auto *times = new QGridLayout(GroupTempo);
    times->addWidget(LabelRetard, 0, 0);
    times->addWidget(BarRetard, 0, 1);
    times->addWidget(LabelPos, 0, 2);
    times->addWidget(LabelDuree, 1, 0);
    times->addWidget(BarDuree, 1, 1);
    times->addWidget(LabelPos2, 1, 2);
    times->setColumnStretch(1, 1);

    GroupFiltre = named<QGroupBox>(this, "GroupFiltre");
    LabelFiltre = named<QLabel>(GroupFiltre, "LabelFiltre");
    BoxFiltrage = named<QComboBox>(GroupFiltre, "BoxFiltrage");
    // As with the other lists, the position is what Edit stores: choosing "30" sends index 2.
    BoxFiltrage->addItems({QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("60")});
    LabelSec = named<QLabel>(GroupFiltre, "LabelSec");
    LabelFiltre->setBuddy(BoxFiltrage);
    row({LabelFiltre, BoxFiltrage, LabelSec}, GroupFiltre);

    BtnValid = named<QPushButton>(this, "BtnValid");
    BtnValid->setDefault(true);
    BtnSuprimVoie = named<QPushButton>(this, "BtnSuprimVoie");
    BtnAnnul = named<QPushButton>(this, "BtnAnnul");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnValid);
    buttons->addWidget(BtnSuprimVoie);
    buttons->addWidget(BtnAnnul);

    // Groups that a mode hides give their room to the others; the dialog keeps its design size
    // unless what is shown needs more.
    for (QGroupBox *group : {GroupType, GroupInterface, GroupModeCom, GroupNbKveb, GroupTempo, GroupFiltre})
        group->layout()->setContentsMargins(8, 2, 8, 4);
    auto *whole = new QVBoxLayout(this);
    whole->setContentsMargins(8, 6, 8, 8);
    whole->setSpacing(4);
    whole->addWidget(GroupType);
    whole->addLayout(names);
    whole->addWidget(GroupInterface);
    whole->addWidget(GroupModeCom);
    whole->addWidget(GroupNbKveb);
    whole->addWidget(GroupTempo);
    whole->addWidget(GroupFiltre);
    // Collects the height that hidden groups leave, so the buttons stay at the bottom whatever the
    // mode shows.
    whole->addStretch(1);
    whole->addLayout(buttons);
    // The layout sets no limits on the dialog, because ShowControls computes a new fixed size each
    // time the visible groups change.
    whole->setSizeConstraint(QLayout::SetNoConstraint);
}

// Runs before the first ShowControls, since the captions count in the minimum size measured there.
// The texts given here to LabelNbkveb, LabelPos and LabelPos2 are replaced by Edit's own captions
// in that first call.
void TFormEditVoie::SetCaptions()
{
    GroupType->setTitle(TexteMulti(108));
    RadioBtnEntree->setText(TexteMulti(109));
    RadioBtnSortie->setText(TexteMulti(110));
    CheckSysteme->setText(TexteMulti(111));
    CheckReboucle->setText(TexteMulti(112));
    LabelLibelle->setText(TexteMulti(86));
    LabelType->setText(TexteMulti(113));
    GroupFiltre->setTitle(TexteMulti(114));
    LabelFiltre->setText(TexteMulti(115));
    LabelSec->setText(TexteMulti(82));
    GroupNbKveb->setTitle(TexteMulti(116));
    BtnEditerKVEB->setText(TexteMulti(117));
    LabelNbkveb->setText(QStringLiteral("0"));
    GroupTempo->setTitle(TexteMulti(91));
    LabelRetard->setText(TexteMulti(81));
    LabelPos->setText(TexteMulti(93));
    LabelDuree->setText(TexteMulti(94));
    LabelPos2->setText(TexteMulti(83));
    GroupModeCom->setTitle(TexteMulti(119));
    RadioEmission->setText(TexteMulti(120));
    RadioImpulsionnel->setText(TexteMulti(121));
    RadioRupture->setText(TexteMulti(122));
    GroupInterface->setTitle(TexteMulti(89));
    BtnValid->setText(TexteMulti(62));
    BtnSuprimVoie->setText(TexteMulti(118));
    BtnAnnul->setText(TexteMulti(61));
    RadioKVEB->setText(TexteMulti(125));
    RadioKVEBnocp->setText(QStringLiteral("KVEB sans CP"));
    RadioDM->setText(TexteMulti(139));
    RadioGorn->setText(TexteMulti(126));
    RadioNO->setText(TexteMulti(98));
    RadioNF->setText(TexteMulti(99));
}

// Every change the user makes in the settings passes through here: the action alters Edit, then
// the whole dialog is refreshed, since one choice can change what other groups show. A signal that
// arrives while ShowControls is running comes from the refresh itself and is dropped; otherwise it
// would alter Edit and start another refresh inside the first.
template <typename Action> void TFormEditVoie::Act(Action &&action)
{
    if (Showing)
        return;
    action();
    ShowControls();
}

// Connects the settings to Act, while the push buttons go straight to their handlers. Called after
// the first ShowControls and only once, as a second call would run each action twice.
void TFormEditVoie::ConnectControls()
{
    // Buttons report both their unchecking and their checking; only the checked one acts.
    auto onChecked = [this](QAbstractButton *button, auto action) {
        // The action is copied into the slot, because the slot lives on long after onChecked has
        // returned.
        connect(button, &QAbstractButton::toggled, this, [this, action](bool checked) {
            if (checked)
                Act(action);
        });
    };
    onChecked(RadioBtnEntree, [this] { Edit.SelectInput(); });
    onChecked(RadioBtnSortie, [this] { Edit.SelectOutput(); });
    // The inner lambda may capture by reference because Act runs it before returning. Here both
    // ticking and unticking matter, so the state is passed on instead of being filtered by
    // onChecked.
    connect(CheckSysteme, &QCheckBox::toggled, this, [this](bool ticked) { Act([&] { Edit.SetSystem(ticked); }); });
    onChecked(RadioNO, [this] { Edit.SelectInterface(Contact::NO); });
    onChecked(RadioNF, [this] { Edit.SelectInterface(Contact::NF); });
    onChecked(RadioEmission, [this] { Edit.SelectCommand(Command::Emission); });
    onChecked(RadioImpulsionnel, [this] { Edit.SelectCommand(Command::Impulsionnel); });
    onChecked(RadioRupture, [this] { Edit.SelectCommand(Command::Rupture); });
    onChecked(RadioKVEB, [this] { Edit.SelectDevice(Device::Kveb); });
    onChecked(RadioKVEBnocp, [this] { Edit.SelectDevice(Device::KvebNoCp); });
    onChecked(RadioGorn, [this] { Edit.SelectDevice(Device::Gorn); });
    onChecked(RadioDM, [this] { Edit.SelectDevice(Device::Dm); });
    // Drop-down lists act on the user's choice only.
    connect(BoxMode, &QComboBox::activated, this, [this](int index) { Act([&] { Edit.SelectMode(index); }); });
    connect(ComboTypeGorn, &QComboBox::activated, this,
            [this](int index) { Act([&] { Edit.SelectGornType(index); }); });
    connect(BoxFiltrage, &QComboBox::activated, this, [this](int index) { Act([&] { Edit.SelectFilter(index); }); });
    // The bars emit valueChanged for program changes as well as for the user's, so setBar triggers
    // these slots too; the Showing test in Act is what keeps a refresh from writing values back.
    connect(BarNbKveb, &QScrollBar::valueChanged, this, [this](int value) { Act([&] { Edit.SetCount(value); }); });
    connect(BarRetard, &QScrollBar::valueChanged, this, [this](int value) { Act([&] { Edit.SetDelay(value); }); });
    connect(BarDuree, &QScrollBar::valueChanged, this, [this](int value) { Act([&] { Edit.SetDuration(value); }); });
    connect(LabelFonction, &QLineEdit::textChanged, this,
            [this](const QString &text) { Act([&] { Edit.SetLabel(text); }); });
    connect(BtnEditerKVEB, &QPushButton::clicked, this, [this] { BtnEditerKVEBClick(); });
    connect(BtnValid, &QPushButton::clicked, this, [this] { BtnValidClick(); });
    connect(BtnSuprimVoie, &QPushButton::clicked, this, [this] { BtnSuprimVoieClick(); });
    connect(BtnAnnul, &QPushButton::clicked, this, &QDialog::reject);
}

// Redraws everything from Edit and never reads an entry back, so it can be called again at any
// time without changing the channel. The flag is raised before the first setter and lowered after
// the last one; a return added in between would leave Showing set, and Act would then ignore every
// control.
void TFormEditVoie::ShowControls()
{
    Showing = true;
    const ChannelEditorLogic::Controls &c = Edit.Shown();

    RadioBtnSortie->setVisible(c.OutputButtonShown);
    CheckOnly({RadioBtnEntree, RadioBtnSortie}, c.InputSelected ? RadioBtnEntree : RadioBtnSortie);
    CheckSysteme->setChecked(c.SystemTicked);
    CheckReboucle->setChecked(c.LoopBackTicked);
    CheckReboucle->setVisible(false);

    // While the user types, the field already equals Edit's label and is not touched. Setting it
    // anyway would send the cursor to the end after each letter.
    if (LabelFonction->text() != Edit.Label())
        LabelFonction->setText(Edit.Label());
    const QStringList modes = Edit.ModeNames();
    // The list is rebuilt only when its names differ from those shown last, which ShownModes
    // remembers; a move of a bar, for instance, does not empty and refill it.
    if (modes != ShownModes) {
        BoxMode->clear();
        BoxMode->addItems(modes);
        ShownModes = modes;
    }
    // Set on every refresh, because clearing and refilling the list loses the selection, and
    // because the index may change while the names stay the same. It does not emit activated, so
    // no mode is selected again.
    BoxMode->setCurrentIndex(Edit.ModeIndex());

    GroupInterface->setVisible(c.InterfaceShown);
    RadioNO->setVisible(c.NoShown);
    RadioNF->setVisible(c.NfShown);
    const std::map<Contact, QRadioButton *> contacts = {{Contact::NO, RadioNO}, {Contact::NF, RadioNF}};
    // A contact value that is not in the map leaves both buttons unchecked. The command and device
    // groups below work the same way.
    CheckOnly({RadioNO, RadioNF}, buttonOf(contacts, c.Interface));

    GroupModeCom->setVisible(c.CommandShown);
    RadioEmission->setVisible(c.EmissionShown);
    RadioImpulsionnel->setVisible(c.ImpulsionnelShown);
    RadioRupture->setVisible(c.RuptureShown);
    const std::map<Command, QRadioButton *> commands = {
        {Command::Emission, RadioEmission}, {Command::Impulsionnel, RadioImpulsionnel}, {Command::Rupture, RadioRupture}};
    CheckOnly({RadioEmission, RadioImpulsionnel, RadioRupture}, buttonOf(commands, c.CommandMode));

    GroupNbKveb->setVisible(c.DevicesShown);
    RadioKVEB->setVisible(c.KvebShown);
    RadioGorn->setVisible(c.GornShown);
    RadioDM->setVisible(c.DmShown);
    RadioKVEBnocp->setVisible(c.KvebNoCpShown);
    const std::map<Device, QRadioButton *> devices = {
        {Device::Kveb, RadioKVEB}, {Device::Gorn, RadioGorn}, {Device::Dm, RadioDM}, {Device::KvebNoCp, RadioKVEBnocp}};
    CheckOnly({RadioKVEB, RadioGorn, RadioDM, RadioKVEBnocp}, buttonOf(devices, c.DeviceType));
    ComboTypeGorn->setVisible(c.GornTypeShown);
    ComboTypeGorn->setCurrentIndex(c.GornType);
    setBar(BarNbKveb, c.Count);
    setText(LabelNbkveb, c.CountCaption);
    BtnEditerKVEB->setEnabled(c.EditLabelsEnabled);

    GroupTempo->setVisible(c.TempoShown);
    // The casts give the list one common element type; a label and a bar side by side would not
    // let the compiler deduce it. Caption, bar and value are shown or hidden together as one row.
    for (QWidget *w : {static_cast<QWidget *>(LabelRetard), static_cast<QWidget *>(BarRetard),
                       static_cast<QWidget *>(LabelPos)})
        w->setVisible(c.DelayRowShown);
    for (QWidget *w : {static_cast<QWidget *>(LabelDuree), static_cast<QWidget *>(BarDuree),
                       static_cast<QWidget *>(LabelPos2)})
        w->setVisible(c.DurationRowShown);
    // Ranges and positions are set even when the rows are hidden, so a row that appears later
    // already holds Edit's values.
    setBar(BarRetard, c.Delay);
    setBar(BarDuree, c.Duration);
    setText(LabelPos, Edit.DelayCaption());
    setText(LabelPos2, Edit.DurationCaption());

    GroupFiltre->setVisible(c.FilterShown);
    BoxFiltrage->setCurrentIndex(c.Filter);

    // The design size, unless what is shown needs more. Sizes are taken anew from what is now
    // shown, also before the dialog is on screen (Qt does so only for a visible window).
    for (QGroupBox *group : {GroupType, GroupInterface, GroupModeCom, GroupNbKveb, GroupTempo, GroupFiltre})
        forgetSizes(*group->layout());
    // Comes after the groups: the dialog's layout asks them for their sizes, which must already be
    // fresh when it is measured on the next line.
    forgetSizes(*layout());
    // The larger value is taken for width and height separately. Hidden groups do not count in the
    // minimum, so the dialog grows for a mode with many groups and returns to the design size for
    // a smaller one.
    setFixedSize(QSize(kClientWidth, kClientHeight).expandedTo(layout()->minimumSize()));
    Showing = false;
}

// The change is taken once, so the question and the write concern the same data. The question is
// asked only if ElementEdit needs it; a no does not return here but reaches Apply as false, and
// the outcome of Apply then goes to CloseAfter.
void TFormEditVoie::BtnValidClick()
{
    const ChannelChange change = Edit.Change();
    ElementEdit edit(Node.Form());
    bool confirmed = false;
    if (edit.NeedsConfirmation(Node, change))
        confirmed = Window.Ask().AskYesNo(this, TexteMulti(0), TexteMulti(226));
    CloseAfter(*this, edit.Apply(Node, change, confirmed));
}

// Works on the node alone: entries made in the dialog are not read, as the channel is being
// cleared. The outcome goes through CloseAfter just as for a validation.
void TFormEditVoie::BtnSuprimVoieClick()
{
    ElementEdit edit(Node.Form());
    CloseAfter(*this, edit.ClearChannel(Node));
}

// Opens a second modal dialog over this one for the labels of the devices that Edit currently
// shows. It is a local object and is destroyed before its parent, so RunModal must not return
// while it is still in use. The result is not looked at and no refresh follows: the controls of
// this dialog stay as they were.
void TFormEditVoie::BtnEditerKVEBClick()
{
    TFormLabelKveb labels(this, Node.Form().Db(), Edit.ShownDevices(), Node.GetId(), Edit.DeviceLabels());
    Window.Ask().RunModal(labels);
}
