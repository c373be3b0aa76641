/*
 * Builds the calculator window at fixed positions and links its controls to the ring calculation.
 * A change in a control runs a handler that passes the new input to Calc and then calls
 * ShowResults, which rewrites the outputs from the calculator's state; the electrical figures are
 * not computed here. The constructor builds the controls, connecting their signals as it goes, and
 * calls ShowResults once they all exist. Writing results does not start another round, because the
 * fields written to have no handlers and the typed power text is left alone.
 */
#include "SlvAbac.h"

#include "NumberText.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

namespace abaque {

namespace {

const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);
const QColor Lime(0, 255, 0);

// No layout manages these labels, so each is sized to its text here and again in SetLabelText; a
// longer text would otherwise be cut off.
QLabel *NewLabel(const QString &text, QWidget *parent, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

void SetLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

// A module's power stands in the margin left of its channels' boxes: its text goes on as many
// lines as the margin needs, never into the boxes.
constexpr int kPowerLeft = 4;
constexpr int kChannelBoxLeft = 80;
constexpr int kPowerWidth = kChannelBoxLeft - 2 * kPowerLeft;

void SetWrappedText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->resize(kPowerWidth, label->heightForWidth(kPowerWidth));
}

// An edit with its caption just above it.
QLineEdit *NewLabelledEdit(const QString &caption, QWidget *parent, int left, int top, bool readOnly)
{
    NewLabel(caption, parent, left, top - 16);
    auto *edit = new QLineEdit(parent);
    edit->setGeometry(left, top, 121, 21);
    edit->setReadOnly(readOnly);
    return edit;
}

QLabel *NewPanel(const QString &caption, QWidget *parent, QRect place, QFrame::Shadow shadow)
{
    auto *panel = new QLabel(caption, parent);
    panel->setGeometry(place);
    panel->setFrameStyle(QFrame::Panel | shadow);
    panel->setLineWidth(2);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

// A radio group: a captioned box with its items one under the other, the first one selected.
template <std::size_t N>
std::array<QRadioButton *, N> NewRadioGroup(const QString &caption, const std::array<QString, N> &items,
                                            QWidget *parent, QRect place)
{
    auto *box = new QGroupBox(caption, parent);
    box->setGeometry(place);
    std::array<QRadioButton *, N> buttons{};
    // The 20 pixels taken off leave room for the caption; in a box 65 high, two items get (65 -
    // 20) / 2 = 22 pixels each.
    const int step = (place.height() - 20) / int(N);
    for (std::size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(items[i], box);
        buttons[i]->setGeometry(8, 18 + step * int(i), place.width() - 12, step);
    }
    // Checked before the caller connects a handler, so this does not run one. The first items, 24
    // V and 1,5mm², match the calculator's starting state.
    buttons[0]->setChecked(true);
    return buttons;
}

// Runs the handler when an item becomes selected, not when it loses the selection.
template <std::size_t N, typename Handler>
void OnSelected(const std::array<QRadioButton *, N> &items, QObject *context, Handler handler)
{
    for (QRadioButton *item : items) {
        QObject::connect(item, &QRadioButton::toggled, context, [handler](bool on) {
            if (on)
                handler();
        });
    }
}

void SetBaseColour(QWidget *edit, const QColor &colour)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    edit->setPalette(palette);
}

void SetBackground(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    // A label does not fill its own background by default; without this the colour would not show.
    label->setAutoFillBackground(true);
}

void ClearBackground(QLabel *label)
{
    // An empty palette sets no colour of its own, so the label takes its parent's again.
    label->setPalette(QPalette());
    label->setAutoFillBackground(false);
}

} // namespace

TForm1::TForm1(WarningSink &warnings, QWidget *parent)
    : QWidget(parent)
    , Warnings(warnings)
{
    setWindowTitle(QStringLiteral("Abaque PUZO V1.1"));
    // Set before the controls exist, because labels are measured with the font in force when they
    // are built.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    PlaceWindow(*this, QRect(445, 215, 693, 521));

    BuildSupplyControls();
    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(136, 0, 553, 521);
    for (int module = 0; module < ModuleCount; ++module)
        BuildModulePage(module);
    BuildTopology();
    PageControl1->setCurrentIndex(0);

    // Goes last: it writes to controls on all pages, whose pointers stay null until the pages are
    // built.
    ShowResults();
}

void TForm1::BuildSupplyControls()
{
    GroupTension = NewRadioGroup<2>(QStringLiteral("Tension Alim"), {QStringLiteral("24 V"), QStringLiteral("48 V")},
                                    this, QRect(8, 8, 89, 65));
    OnSelected(GroupTension, this, [this] { GroupTensionClick(); });
    EditPuisAES = NewLabelledEdit(QStringLiteral("Puissance AES"), this, 8, 96, true);
    EditCourAES = NewLabelledEdit(QStringLiteral("Courant Max"), this, 8, 144, true);
    RadioSect = NewRadioGroup<2>(QStringLiteral("Section"), {QStringLiteral("1,5mm²"), QStringLiteral("2,5mm²")},
                                 this, QRect(8, 176, 121, 81));
    OnSelected(RadioSect, this, [this] { RadioSectClick(); });
}

void TForm1::BuildModulePage(int module)
{
    auto *page = new QWidget;
    PageControl1->addTab(page, QStringLiteral("RTX4 %1").arg(module + 1));
    // In the order of ChannelModeKind, since the button's index is cast to it below; a new mode
    // needs a name here and a higher ModeCount.
    static const std::array<QString, ModeCount> modeNames{QStringLiteral("Rupture"), QStringLiteral("Emission"),
                                                          QStringLiteral("Impulsion")};

    for (int channel = 0; channel < ChannelCount; ++channel) {
        // One box per channel keeps its mode buttons apart: radio buttons with the same parent
        // exclude each other. Boxes 105 high every 112 pixels leave a gap of 7.
        auto *box = new QGroupBox(QStringLiteral("Configuration Voie %1").arg(channel + 1), page);
        box->setGeometry(kChannelBoxLeft, 20 + 112 * channel, 457, 105);
        ChannelControls &controls = Channels[module][channel];

        for (int mode = 0; mode < ModeCount; ++mode) {
            auto *button = new QRadioButton(modeNames[mode], box);
            button->setGeometry(16, 24 + 24 * mode, std::max(70, button->sizeHint().width()), 17);
            controls.Modes[mode] = button;
        }
        // Done before the connections: the handler ends in ShowResults, which would meet controls
        // not yet built.
        controls.Modes[0]->setChecked(true);
        for (int mode = 0; mode < ModeCount; ++mode) {
            connect(controls.Modes[mode], &QRadioButton::toggled, this, [this, module, channel, mode](bool on) {
                if (on)
                    ModeRadioClick(module, channel, static_cast<ChannelModeKind>(mode));
            });
        }

        controls.Power = NewLabelledEdit(QStringLiteral("Puissance en Sortie(W)"), box, 104, 40, false);
        // textChanged also fires when code sets the text, so a program filling the field gets the
        // same check as a user typing.
        connect(controls.Power, &QLineEdit::textChanged, this,
                [this, module, channel] { PowerEditChange(module, channel); });

        controls.Kveb = new QCheckBox(QStringLiteral("KVEB"), box);
        controls.Kveb->move(104, 72);
        connect(controls.Kveb, &QCheckBox::toggled, this, [this, module, channel] { KvebBoxClick(module, channel); });

        // Shown only: the window writes them and never reads them.
        controls.Length25 = NewLabelledEdit(QStringLiteral("Longueur MAX 2,5mm²"), box, 300, 24, true);
        controls.Length15 = NewLabelledEdit(QStringLiteral("Longueur MAX 1,5mm²"), box, 300, 68, true);
    }
    PowerLabels[module] = NewLabel(QString(), page, kPowerLeft, 30);
    PowerLabels[module]->setWordWrap(true);
    SetWrappedText(PowerLabels[module], QStringLiteral("P = "));
}

void TForm1::BuildTopology()
{
    Topo = new QWidget;
    PageControl1->addTab(Topo, QStringLiteral("Topologie"));

    NewPanel(QStringLiteral("AES"), Topo, QRect(24, 120, 57, 121), QFrame::Raised);
    NewPanel(QString(), Topo, QRect(80, 168, 321, 25), QFrame::Sunken);
    // Modules follow the cable round: 1 and 2 above it, 3 at its right end, 4 and 5 below on the
    // way back.
    const std::array<QPoint, ModuleCount> modules{QPoint(144, 88), QPoint(256, 88), QPoint(400, 160),
                                                  QPoint(264, 232), QPoint(144, 232)};
    for (int module = 0; module < ModuleCount; ++module)
        NewPanel(QStringLiteral("RTX4 %1").arg(module + 1), Topo, QRect(modules[module], QSize(81, 41)),
                 QFrame::Raised);
    // Short links between the cable and modules 1, 2, 5 and 4; module 3 touches the cable's end
    // and needs none.
    for (const QPoint corner : {QPoint(168, 128), QPoint(280, 128), QPoint(168, 192), QPoint(280, 192)})
        NewPanel(QString(), Topo, QRect(corner, QSize(25, 41)), QFrame::Sunken);

    const std::array<QPoint, ModuleCount> voltages{QPoint(144, 56), QPoint(256, 56), QPoint(400, 128),
                                                   QPoint(264, 288), QPoint(144, 288)};
    const std::array<QPoint, ModuleCount> paths{QPoint(144, 72), QPoint(256, 72), QPoint(400, 144),
                                                QPoint(264, 272), QPoint(144, 272)};
    for (int module = 0; module < ModuleCount; ++module) {
        // This text lasts until the constructor's ShowResults; the LMax text below stays until a
        // length bar first moves.
        UMin[module] = NewLabel(QStringLiteral("U%1 = ").arg(module + 1), Topo, voltages[module].x(),
                                voltages[module].y());
        LMax[module] = NewLabel(QStringLiteral("LMax = "), Topo, paths[module].x(), paths[module].y());
    }

    for (int segment = 0; segment < SegmentCount; ++segment) {
        const int top = 352 + 16 * segment;
        NewLabel(QStringLiteral("L%1").arg(segment + 1), Topo, 16, top);

        auto *bar = new QScrollBar(Qt::Horizontal, Topo);
        bar->setGeometry(32, top, 497, 16);
        bar->setRange(0, TRingCalculator::MaxMetres);
        bar->setPageStep(10);
        connect(bar, &QScrollBar::valueChanged, this, [this, segment] { LengthBarChange(segment); });
        LengthBars[segment] = bar;

        // Along the ring: L1 to L3 above the cable from left to right, L4 to L6 below it back.
        const bool upper = segment < 3;
        // The lower row runs backwards so that labels pair up across the cable: L3 and L4 at 304,
        // L2 and L5 at 192, L1 and L6 at 80.
        const int left = upper ? 80 + 112 * segment : 640 - 112 * segment;
        LengthLabels[segment] = NewLabel(QStringLiteral("L%1 = 0m").arg(segment + 1), Topo, left, upper ? 155 : 195);
    }
}

void TForm1::GroupTensionClick()
{
    // Every typed power is checked again against the new limit, so ShowResults may recolour power
    // fields on several pages.
    Calc.SetSupply(GroupTension[0]->isChecked() ? SupplyKind::Volts24 : SupplyKind::Volts48);
    ShowResults();
}

void TForm1::RadioSectClick()
{
    Calc.SetSection(RadioSect[0]->isChecked() ? RingSection::Mm15 : RingSection::Mm25);
    ShowResults();
}

void TForm1::ModeRadioClick(int module, int channel, ChannelModeKind mode)
{
    Calc.SetChannelMode(module, channel, mode);
    ShowResults();
}

void TForm1::KvebBoxClick(int module, int channel)
{
    Calc.SetChannelKveb(module, channel, Channels[module][channel].Kveb->isChecked());
    ShowResults();
}

void TForm1::PowerEditChange(int module, int channel)
{
    ValidateChannelPower(module, channel);
    ShowResults();
}

void TForm1::ValidateChannelPower(int module, int channel)
{
    // The returned state is not needed, as ShowResults reads it from the calculator. The default
    // QLocale is also the one used to show results, so a typed decimal comma and a shown one
    // agree.
    Calc.SetChannelPowerText(module, channel, Channels[module][channel].Power->text(), QLocale());
}

// The calculator may keep less than the bar asks for, and bar and label then show the kept value.
// With only module 1 loaded and L2 at 700 m, moving L3 to 500 m sets it back to 300.
void TForm1::LengthBarChange(int segment)
{
    QScrollBar *bar = LengthBars[segment];
    const int kept = Calc.SetSegmentLength(segment, bar->value());
    if (kept != bar->value()) {
        // Set back once, without running this handler again.
        const QSignalBlocker blocker(bar);
        bar->setValue(kept);
    }
    SetLabelText(LengthLabels[segment], QStringLiteral("L%1 = %2m").arg(segment + 1).arg(kept));
    PathsShown = true;
    ShowResults();
}

void TForm1::ShowResults()
{
    // A reference, not a copy: figures written after a warning box closes are the ones valid then.
    const RingState &state = Calc.State();
    const QLocale locale;

    for (int module = 0; module < ModuleCount; ++module)
        SetWrappedText(PowerLabels[module], QStringLiteral("Puissance = ") + ShortestText(state.ModulePower[module], locale));

    // While a modal box is open, the module powers above are already new and the fields below
    // still show the earlier figures.
    WarnOnceOverSupplyLimit();

    EditPuisAES->setText(FixedText(state.SupplyPower, 2, locale));
    EditCourAES->setText(FixedText(state.SupplyCurrent, 2, locale));

    for (int module = 0; module < ModuleCount; ++module) {
        SetLabelText(UMin[module], QStringLiteral("UMin = ") + FixedText(state.ModuleVoltage[module], 2, locale));
        SetBackground(UMin[module], state.ModuleTooLow[module] ? Red : Lime);
    }

    for (int module = 0; module < ModuleCount; ++module) {
        for (int channel = 0; channel < ChannelCount; ++channel) {
            const ChannelControls &controls = Channels[module][channel];
            const PowerEntryState entry = state.ChannelPowerState[module][channel];
            SetBaseColour(controls.Power, entry == PowerEntryState::Empty      ? White
                                          : entry == PowerEntryState::Refused ? Red
                                                                               : Lime);

            const ChannelLengthState length = state.ChannelLength[module][channel];
            // Over-current channels hold lengths of 0, so they show 0 on red; a channel without
            // current shows empty fields.
            const bool shown = length != ChannelLengthState::NoLength;
            controls.Length25->setText(shown ? MetresText(state.MaxLength25[module][channel]) : QString());
            controls.Length15->setText(shown ? MetresText(state.MaxLength15[module][channel]) : QString());
            // A channel at or above 1 A has no usable cable: red, not blank like an unused one.
            const QColor lengthColour = length == ChannelLengthState::OverCurrent ? Red : White;
            SetBaseColour(controls.Length25, lengthColour);
            SetBaseColour(controls.Length15, lengthColour);
        }
    }

    if (!PathsShown)
        return;
    for (int module = 0; module < ModuleCount; ++module) {
        SetLabelText(LMax[module], QStringLiteral("LMax = %1m").arg(state.PathLength[module]));
        // LengthBarChange limits lengths for the modules loaded at that moment, so a module loaded
        // afterwards can still end up here. With all six bars at 300 m, first giving module 1 a
        // power makes its path 1500 m.
        if (state.PathTooLong[module])
            SetBackground(LMax[module], Red);
        else
            ClearBackground(LMax[module]);
    }
}

void TForm1::WarnOnceOverSupplyLimit()
{
    // At or below 12 A the warning is armed again, so a later crossing shows it once more.
    if (!Calc.State().OverSupplyLimit) {
        WarnedOverLimit = false;
        return;
    }
    if (WarnedOverLimit)
        return;
    // Marked first: the message box runs its own event loop.
    WarnedOverLimit = true;
    Warnings.Warn(this, QStringLiteral("Vous avez dépassé le courant Max admissible par le PUZO"));
}

} // namespace abaque
