/*
 * Declares the window that feeds user input into its own TRingCalculator and shows the resulting
 * state. The private click and change handlers pass one input to Calc and then redraw through
 * ShowResults. The accessors give callers the real widgets, so changing an input control through
 * them takes the same path as a user's action.
 */
#pragma once

#include "RingCalculator.h"
#include "WarningSink.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace abaque {

// The calculator window: supply, ring section, the channels of the five modules and the six ring
// segments in, supply current, module voltages and cable lengths out after every change.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Must equal the number of ChannelModeKind values, which index Modes directly.
    static constexpr int ModeCount = 3;

    // warnings is kept as a reference, so it must outlive the window.
    explicit TForm1(WarningSink &warnings, QWidget *parent = nullptr);

    // The reference follows later changes; copy the state to compare before and after.
    const RingState &State() const { return Calc.State(); }

    // The controls, for driving the window without a mouse.
    QRadioButton *TensionButton(int item) const { return GroupTension.at(item); }
    // at() throws std::out_of_range for a bad index, here and in the indexed accessors below.
    QRadioButton *SectionButton(int item) const { return RadioSect.at(item); }
    QLineEdit *SupplyPowerEdit() const { return EditPuisAES; }
    QLineEdit *SupplyCurrentEdit() const { return EditCourAES; }
    QRadioButton *ModeButton(int module, int channel, ChannelModeKind mode) const
    {
        return Channels.at(module).at(channel).Modes.at(static_cast<int>(mode));
    }
    QCheckBox *KvebBox(int module, int channel) const { return Channels.at(module).at(channel).Kveb; }
    QLineEdit *PowerEdit(int module, int channel) const { return Channels.at(module).at(channel).Power; }
    QLineEdit *Length25Edit(int module, int channel) const { return Channels.at(module).at(channel).Length25; }
    QLineEdit *Length15Edit(int module, int channel) const { return Channels.at(module).at(channel).Length15; }
    QLabel *PowerLabel(int module) const { return PowerLabels.at(module); }
    QLabel *VoltageLabel(int module) const { return UMin.at(module); }
    QLabel *PathLabel(int module) const { return LMax.at(module); }
    QScrollBar *LengthBar(int segment) const { return LengthBars.at(segment); }
    QLabel *LengthLabel(int segment) const { return LengthLabels.at(segment); }

private:
    struct ChannelControls {
        std::array<QRadioButton *, ModeCount> Modes{};
        QLineEdit *Power = nullptr;
        QCheckBox *Kveb = nullptr;
        QLineEdit *Length25 = nullptr;
        QLineEdit *Length15 = nullptr;
    };

    void BuildSupplyControls();
    void BuildModulePage(int module);
    void BuildTopology();

    void GroupTensionClick();
    void RadioSectClick();
    void ModeRadioClick(int module, int channel, ChannelModeKind mode);
    void KvebBoxClick(int module, int channel);
    void PowerEditChange(int module, int channel);
    // Only passes the text on; PowerEditChange redraws afterwards.
    void ValidateChannelPower(int module, int channel);
    void LengthBarChange(int segment);

    // Needs all the controls built, so the constructor calls it last.
    void ShowResults();
    void WarnOnceOverSupplyLimit();

    WarningSink &Warnings;
    TRingCalculator Calc;
    // The warning is shown when the current crosses the limit, not again while it stays above.
    bool WarnedOverLimit = false;
    // Turns true at the first length bar change and stays so; until then the LMax labels show no
    // figure.
    bool PathsShown = false;

    // These pointers do not own: Qt deletes the widgets with their parents.
    QTabWidget *PageControl1 = nullptr;
    QWidget *Topo = nullptr;
    std::array<QRadioButton *, 2> GroupTension{};
    std::array<QRadioButton *, 2> RadioSect{};
    QLineEdit *EditPuisAES = nullptr;
    QLineEdit *EditCourAES = nullptr;
    PerChannel<ChannelControls> Channels{};
    PerModule<QLabel *> PowerLabels{};
    PerModule<QLabel *> UMin{};
    PerModule<QLabel *> LMax{};
    PerSegment<QScrollBar *> LengthBars{};
    PerSegment<QLabel *> LengthLabels{};
};

} // namespace abaque
