#pragma once

#include "DeviceLabelList.h"
#include "ElementEdit.h"
#include "Records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The channel editor without its widgets: the direction word and the modes it offers, which
// groups and buttons a (direction, mode, device type, count) shows, the limits of the bars, the
// device count shown, and the voietrans columns and line-device rows its validation writes.
// Setting a button or a bar from here has the effects the dialog's handlers would have, so that a
// dialog sets its widgets from Controls() after each call. Owned by the channel editor dialog for
// one edit.
class ChannelEditorLogic {
public:
    // The modes of a direction word, in IDModeDas order; only those of channel 5 when asked.
    using ModeSource = std::function<std::vector<TmodeDas>(const QByteArray &type, bool channel5)>;

    enum class Device { None, Kveb, KvebNoCp, Gorn, Dm };
    enum class Command { None, Emission, Impulsionnel, Rupture };
    enum class Contact { None, NO, NF };

    static constexpr int kMaxLabelLength = 40;
    static constexpr int kBarMaximum = 120;
    static constexpr int kUnconfiguredDuration = 12; // 120 s for a first KVEB without CP

    struct Bar {
        int Position = 0;
        int Minimum = 0;
        int Maximum = 0;
        bool operator==(const Bar &) const = default;
    };

    // Every control the editor changes, with its own visibility flag.
    struct Controls {
        bool OutputButtonShown = true;
        bool InputSelected = false; // else the output button is selected
        bool SystemTicked = false;
        bool LoopBackTicked = false; // never shown
        bool InterfaceShown = true;
        bool NoShown = true;
        bool NfShown = true;
        Contact Interface = Contact::None;
        bool CommandShown = true;
        bool EmissionShown = true;
        bool ImpulsionnelShown = true;
        bool RuptureShown = true;
        Command CommandMode = Command::None;
        bool DevicesShown = true;
        bool KvebShown = true;
        bool GornShown = true;
        bool DmShown = true;
        bool KvebNoCpShown = true;
        Device DeviceType = Device::Kveb;
        bool GornTypeShown = false;
        int GornType = 0; // 0 GORN 112, 1 GORN 212, 2 GORN 412
        Bar Count{0, 0, 32};
        QString CountCaption = QStringLiteral("0");
        bool EditLabelsEnabled = false;
        bool TempoShown = true;
        bool DelayRowShown = true;
        bool DurationRowShown = true;
        Bar Delay{0, 0, kBarMaximum};
        Bar Duration{0, 0, kBarMaximum};
        bool FilterShown = true;
        int Filter = -1; // 0 to 3 for 0, 10, 30, 60 s; -1 none
    };

    ChannelEditorLogic(int channelNumber, ModeSource modes);

    // The dialog's caption: the module's type label and number, then the channel's.
    static QString WindowCaption(const QString &moduleTypeLabel, int moduleNumber, const QString &channelTypeLabel,
                                 int channelNumber);

    // configured: the channel has a direction; storedType: the direction word of its stored mode;
    // record: its voietrans row (IDVOIETRANS -1: none); caption: the label of a new channel.
    void Load(bool configured, const QByteArray &storedType, const TInfoVoie &record, const QString &caption);

    const Controls &Shown() const { return C; }
    QByteArray ModeType() const { return Word; }
    QStringList ModeNames() const;
    int ModeIndex() const { return Index; }
    int CurrentModeId() const { return ModeId; }
    int LoadedModeId() const { return StoredModeId; }
    QString Label() const { return Name; }

    // What the user does.
    void SelectInput();
    void SelectOutput();
    void SetSystem(bool ticked);
    void SelectMode(int index);
    void SetCount(int count);
    void SelectDevice(Device device);
    void SelectGornType(int type);
    void SetDelay(int position);
    void SetDuration(int position);
    void SelectFilter(int filter);
    void SelectInterface(Contact contact) { C.Interface = contact; }
    void SelectCommand(Command command) { C.CommandMode = command; }
    void SetLabel(const QString &label) { Name = label.left(kMaxLabelLength); }

    QString DelayCaption() const;
    QString DurationCaption() const;
    // The number of line devices the count stands for, as shown (0 when the caption is no number):
    // the number the labels editor opens with.
    int ShownDevices() const;
    DeviceLabelList &DeviceLabels() { return Labels; }
    const DeviceLabelList &DeviceLabels() const { return Labels; }

    // What validation writes: the voietrans columns, and as many line devices as the count shows
    // (whether or not its group is shown), at most 32.
    QByteArray Assignments() const;
    int DeviceRowCount() const;
    ChannelChange Change() const;

private:
    struct Written {
        int NbKveb = 0;
        QByteArray TypeAdr = "collectif";
    };
    Written Devices() const;
    void FillModes();
    // The direction buttons: the word of the direction and the system box, its modes if it changed.
    void SelectDirection(bool input);
    void UpdateControls();
    void OnCountChanged();
    // Selecting a device type button has its click's effects.
    void PickDevice(Device device);
    void SetCountRange(int minimum, int maximum);
    void SetCountPosition(int position);
    void SetDurationMinimum(int minimum);
    void ShowCountOf(const QString &word);

    int Channel;
    ModeSource Modes;
    Controls C;
    DeviceLabelList Labels;
    QByteArray Word;
    std::vector<TmodeDas> Rows;
    int Index = -1;
    int ModeId = 0;
    int StoredModeId = 0;
    int InitialDuree = 0;
    bool LoadedKvebNoCp = false;
    QString Name;
    int Depth = 0;
};
