/*
 * Keeps the state of one channel's editor controls and derives from the channel word, the mode,
 * the device and the count which of them are shown, what they may hold and what is written back.
 * Load comes first: it resets the controls, sets the word and fills the mode list the other
 * methods work from. A new mode, direction, system option or count ends in UpdateControls, which
 * shows everything again and then hides by word and mode. UpdateControls can itself move the count
 * and so be entered again; the early return in SetCountPosition and the depth limit end that.
 * Change, Assignments and Devices only read the resulting state.
 */
#include "ChannelEditorLogic.h"

#include "Classvoietrans.h"
#include "Cp1252.h"
#include "LineDevices.h"
#include "TimeCaption.h"
#include "VoieKindRule.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// This channel has no output button, starts as "entree" when unconfigured, and is announced to the
// mode source by a flag.
constexpr int kInputOnlyChannel = 5;
// A count that sets a bar through its handlers can set it once more; deeper means a loop.
constexpr int kMaxDepth = 8;

using Command = ChannelEditorLogic::Command;

// The VoieMode of the output mode buttons; none when no button is selected.
std::optional<int> voieModeOf(Command command)
{
    switch (command) {
    case Command::Emission:
        return VoieMode::Emission;
    case Command::Impulsionnel:
        return VoieMode::Impulsionnel;
    case Command::Rupture:
        return VoieMode::Rupture;
    case Command::None:
        break;
    }
    return std::nullopt;
}

// The reverse of voieModeOf; a mode without a button of its own selects none.
Command commandOf(int voieMode)
{
    switch (voieMode) {
    case VoieMode::Emission:
        return Command::Emission;
    case VoieMode::Impulsionnel:
        return Command::Impulsionnel;
    case VoieMode::Rupture:
        return Command::Rupture;
    default:
        return Command::None;
    }
}

// The device words of the GORN sub-types 112, 212 and 412, by their index in the list.
constexpr std::array<const char *, 3> kGornWords = {"gorn112", "gorn212", "gorn412"};

// Valid indices are 0 to 2, the positions in kGornWords; check this before indexing the table
// directly.
bool isGornType(int gornType)
{
    return gornType >= 0 && gornType < static_cast<int>(kGornWords.size());
}

// The word of a sub-type index; no sub-type selected counts as the first.
QString gornWord(int gornType)
{
    return QLatin1String(kGornWords[static_cast<std::size_t>(isGornType(gornType) ? gornType : 0)]);
}

// The words of the devices counted one by one.
const QString kKvebWord = QStringLiteral("kveb");
const QString kKvebNoCpWord = QStringLiteral("kvebnocp");
const QString kDmWord = QStringLiteral("dm");

// std::clamp is undefined when the lower limit exceeds the upper, so a maximum below the minimum
// is raised to it: with minimum 1 and maximum 0, any value gives 1.
int clampTo(int value, const ChannelEditorLogic::Bar &bar)
{
    return std::clamp(value, bar.Minimum, std::max(bar.Minimum, bar.Maximum));
}

} // namespace

ChannelEditorLogic::ChannelEditorLogic(int channelNumber, ModeSource modes)
    : Channel(channelNumber), Modes(std::move(modes)), Labels(channelNumber)
{
}

QString ChannelEditorLogic::WindowCaption(const QString &moduleTypeLabel, int moduleNumber,
                                          const QString &channelTypeLabel, int channelNumber)
{
    return moduleTypeLabel + QLatin1Char('-') + QString::number(moduleNumber) + QStringLiteral("   ") +
           channelTypeLabel + QLatin1Char('-') + QString::number(channelNumber);
}

// The names keep the order of Rows, so a position in this list is the index SelectMode expects.
QStringList ChannelEditorLogic::ModeNames() const
{
    QStringList names;
    for (const TmodeDas &row : Rows)
        names.append(fromCp1252(row.ModeName));
    return names;
}

// Refills Rows for the current Word and selects the first mode, so a caller that wants another
// mode must set Index afterwards. Without a mode source, or with no rows, Index is -1. ModeId is
// not touched here; UpdateControls derives it.
void ChannelEditorLogic::FillModes()
{
    // A table of 35 rows whose filled part ends at the first identifier 0.
    Rows.clear();
    if (Modes) {
        for (const TmodeDas &row : Modes(Word, Channel == kInputOnlyChannel)) {
            if (row.IDModeDas == 0 || static_cast<int>(Rows.size()) == kModesDasSize)
                break;
            Rows.push_back(row);
        }
    }
    Index = Rows.empty() ? -1 : 0;
}

void ChannelEditorLogic::Load(bool configured, const QByteArray &storedType, const TInfoVoie &record,
                              const QString &caption)
{
    C = Controls();
    C.OutputButtonShown = Channel != kInputOnlyChannel;
    ModeId = 0;
    StoredModeId = 0;
    InitialDuree = 0;
    LoadedKvebNoCp = false;
    if (!configured) {
        // An unconfigured channel has no stored word, so the channel number decides it; outputs
        // start with the Impulsionnel button.
        Word = Channel == kInputOnlyChannel ? "entree" : "sortie";
        if (Channel != kInputOnlyChannel)
            C.CommandMode = Command::Impulsionnel;
        Name = caption.left(kMaxLabelLength);
    } else {
        Word = storedType;
    }
    FillModes();

    // The direction buttons of the word; the word and its list stay those of the stored mode.
    C.InputSelected = Word == "entree" || Word == "commande";
    // The direction and the system option together make the word: input alone is "entree", input
    // with system "commande", output alone "sortie", output with system "systeme".
    C.SystemTicked = Word == "commande" || Word == "systeme";
    C.Filter = 0;

    // An IDVOIETRANS of -1 marks a record with nothing stored: its mode, device and times are
    // skipped and the contact starts as NO.
    if (record.IDVOIETRANS != -1) {
        // When no row carries the stored mode, Index stays on the first row and StoredModeId stays
        // 0.
        for (int i = 0; i < static_cast<int>(Rows.size()); ++i) {
            if (Rows[static_cast<std::size_t>(i)].IDModeDas == record.IdMode) {
                Index = i;
                StoredModeId = record.IdMode;
                break;
            }
        }
        const QString type = record.TypeAdr.trimmed();
        if (type == QLatin1String("kveb")) {
            PickDevice(Device::Kveb);
        } else if (type == QLatin1String("kvebnocp")) {
            // Tells PickDevice and UpdateControls to use the stored duration for this device
            // instead of kUnconfiguredDuration.
            LoadedKvebNoCp = true;
            PickDevice(Device::KvebNoCp);
        } else if (const auto gorn = std::find_if(kGornWords.begin(), kGornWords.end(),
                                                  [&type](const char *word) { return type == QLatin1String(word); });
                   gorn != kGornWords.end()) {
            // The sub-type must be set before PickDevice, which takes the count limit and the
            // caption from it.
            C.GornType = static_cast<int>(gorn - kGornWords.begin());
            PickDevice(Device::Gorn);
        }
        C.Interface = record.EntreeNO == 1 ? Contact::NO : Contact::NF;
        // Kept as stored, before clamping, because the duration bar can be overwritten while
        // devices are switched and is then set again from here.
        InitialDuree = record.Duree;
        C.Duration.Minimum = 0;
        C.Duration.Position = clampTo(record.Duree, C.Duration);
        C.Delay.Position = clampTo(record.Temporisation, C.Delay);
        C.LoopBackTicked = record.Reboucle == 1;
        if (const auto mode = VoieKindRule::ModeOf(record.ModeSortie.toLatin1()))
            C.CommandMode = commandOf(*mode);
        // Values outside 0 to 3 select no filter; Assignments writes that -1 as 0.
        C.Filter = record.Filtrage >= 0 && record.Filtrage <= 3 ? record.Filtrage : -1;
        Name = record.Libelle.left(kMaxLabelLength);
    } else {
        C.Interface = Contact::NO;
    }

    // PickDevice may have set the maximum of its device, so the limit is widened before the stored
    // count is taken: a stored 40 becomes 32. UpdateControls sets a device's own maximum again
    // where the mode calls for it.
    C.Count.Maximum = 32;
    SetCountPosition(record.NbKveb);
    // SetCountPosition does nothing when the count does not move, so the controls must be brought
    // up to date here in any case.
    UpdateControls();
}

// Both limits are in place before the count is clamped. If that moves the count, OnCountChanged
// runs UpdateControls before this returns, so fields set earlier by the caller may have changed.
void ChannelEditorLogic::SetCountRange(int minimum, int maximum)
{
    C.Count.Minimum = minimum;
    C.Count.Maximum = maximum;
    SetCountPosition(C.Count.Position);
}

void ChannelEditorLogic::SetCountPosition(int position)
{
    // An unchanged count stops the chain of updates. With count 0, a new minimum of 1 moves it to
    // 1 and starts a nested UpdateControls; there the count already fits, so nothing further is
    // started.
    const int count = clampTo(position, C.Count);
    if (count == C.Count.Position)
        return;
    C.Count.Position = count;
    OnCountChanged();
}

// Raises the position when it falls below the new minimum, but unlike the count it starts no
// update of the controls.
void ChannelEditorLogic::SetDurationMinimum(int minimum)
{
    C.Duration.Minimum = minimum;
    C.Duration.Position = clampTo(C.Duration.Position, C.Duration);
}

// The bar position and the number of devices are separate values: LineDeviceCount turns one into
// the other by the device word. ShownDevices later reads the number back from this caption.
void ChannelEditorLogic::ShowCountOf(const QString &word)
{
    C.CountCaption = QString::number(LineDeviceCount(C.Count.Position, word));
}

// Runs after each move of the count. The caption and the label button are set first, then
// UpdateControls, which may replace the caption with that of the device the mode demands.
void ChannelEditorLogic::OnCountChanged()
{
    if (C.Count.Position > 0) {
        // Every device but a GORN that is shown counts one by one.
        const bool gorn = C.GornShown && C.DeviceType == Device::Gorn;
        if (!gorn)
            ShowCountOf(kKvebWord);
        else if (isGornType(C.GornType))
            ShowCountOf(gornWord(C.GornType));
        C.EditLabelsEnabled = true;
    } else {
        C.CountCaption = QStringLiteral("0");
        C.EditLabelsEnabled = false;
    }
    UpdateControls();
}

// Does nothing for the device already selected, so callers that need the caption or range
// refreshed in any case must do it themselves.
void ChannelEditorLogic::PickDevice(Device device)
{
    if (C.DeviceType == device)
        return;
    // Stored before the range changes, because SetCountRange can run UpdateControls, which reads
    // the device and may pick it again.
    C.DeviceType = device;
    switch (device) {
    case Device::Kveb:
        SetCountRange(C.Count.Minimum, LineDeviceMaximum(kKvebWord));
        ShowCountOf(kKvebWord);
        C.GornTypeShown = false;
        if (C.Count.Position > 0) {
            C.FilterShown = true;
            C.DurationRowShown = false;
            // The filter takes the place of the duration row here; the duration falls to 0, or to
            // the bar's minimum if that is higher.
            C.Duration.Position = clampTo(0, C.Duration);
        }
        break;
    case Device::KvebNoCp:
        SetCountRange(C.Count.Minimum, LineDeviceMaximum(kKvebNoCpWord));
        ShowCountOf(kKvebNoCpWord);
        C.FilterShown = false;
        if (C.Count.Position > 0) {
            C.DurationRowShown = true;
            C.Duration.Position = clampTo(LoadedKvebNoCp ? InitialDuree : kUnconfiguredDuration, C.Duration);
        }
        break;
    case Device::Gorn:
        C.GornTypeShown = true;
        SetCountRange(C.Count.Minimum, LineDeviceMaximum(gornWord(C.GornType)));
        ShowCountOf(gornWord(C.GornType));
        break;
    case Device::Dm:
    case Device::None:
        // These two have no range or caption of their own here; for Dm, mode 9 in UpdateControls
        // sets both.
        break;
    }
}

// UpdateControls follows only if the new device's range moves the count; otherwise PickDevice's
// own changes are all that happens.
void ChannelEditorLogic::SelectDevice(Device device)
{
    PickDevice(device);
}

// An index outside the table is stored as given, while the range and caption fall back to the
// first sub-type.
void ChannelEditorLogic::SelectGornType(int type)
{
    C.GornType = type;
    SetCountRange(C.Count.Minimum, LineDeviceMaximum(gornWord(type)));
    ShowCountOf(gornWord(type));
}

void ChannelEditorLogic::SetCount(int count)
{
    SetCountPosition(count);
}

void ChannelEditorLogic::SetDelay(int position)
{
    C.Delay.Position = clampTo(position, C.Delay);
}

void ChannelEditorLogic::SetDuration(int position)
{
    C.Duration.Position = clampTo(position, C.Duration);
}

void ChannelEditorLogic::SelectFilter(int filter)
{
    C.Filter = filter >= 0 && filter <= 3 ? filter : -1;
}

// An index outside the list, such as -1 for no selection, leaves the current mode in place.
void ChannelEditorLogic::SelectMode(int index)
{
    if (index < 0 || index >= static_cast<int>(Rows.size()))
        return;
    Index = index;
    UpdateControls();
}

void ChannelEditorLogic::SelectInput()
{
    SelectDirection(true);
}

void ChannelEditorLogic::SelectOutput()
{
    if (C.OutputButtonShown)
        SelectDirection(false);
}

void ChannelEditorLogic::SelectDirection(bool input)
{
    C.InputSelected = input;
    QByteArray word = input ? "entree" : "sortie";
    if (C.SystemTicked)
        word = input ? "commande" : "systeme";
    // Refilling returns the list to its first mode, so pressing the button of the current
    // direction again must not do it.
    if (Word != word) {
        Word = word;
        FillModes();
    }
    UpdateControls();
}

// The direction survives the change: "sortie" and "systeme" replace each other, as do "entree" and
// "commande". The mode list is refilled even when the word stays, so the first mode is selected
// again.
void ChannelEditorLogic::SetSystem(bool ticked)
{
    C.SystemTicked = ticked;
    if (!ticked && Word != "sortie" && Word != "entree")
        Word = Word == "systeme" ? "sortie" : "entree";
    else if (ticked && Word != "systeme" && Word != "commande")
        Word = Word == "sortie" ? "systeme" : "commande";
    FillModes();
    UpdateControls();
}

// Order matters: the mode id first, then everything shown and the minimums back at 0, then the
// restrictions of the word and mode. Beyond eight nested passes it returns without changing
// anything.
void ChannelEditorLogic::UpdateControls()
{
    if (Depth >= kMaxDepth)
        return;
    ++Depth;

    // The mode whose name the list shows (the last of equal names).
    if (Index >= 0) {
        // Equal names cannot be told apart in the list: if ids 5 and 7 share a name, selecting
        // either row gives 7. With an empty list the previous ModeId stays.
        const QByteArray name = Rows[static_cast<std::size_t>(Index)].ModeName;
        for (const TmodeDas &row : Rows) {
            if (row.ModeName == name)
                ModeId = row.IDModeDas;
        }
    }

    // Whatever the previous mode hid has to come back first, since the branches below mostly hide.
    C.TempoShown = C.CommandShown = true;
    C.EmissionShown = C.ImpulsionnelShown = C.RuptureShown = true;
    C.DurationRowShown = C.DelayRowShown = true;
    C.FilterShown = C.DevicesShown = true;
    C.KvebShown = C.GornShown = C.DmShown = C.KvebNoCpShown = true;
    C.InterfaceShown = C.NoShown = C.NfShown = true;
    SetDurationMinimum(0);
    // Modes 5, 9 and 11 raise the minimum to 1; it returns to 0 here so that other modes can have
    // no device. The maximum is kept.
    SetCountRange(0, C.Count.Maximum);

    if (!C.InputSelected) {
        // An output's devices are KVEB, with or without CP, both counted one by one.
        C.DmShown = C.GornShown = false;
        SetCountRange(C.Count.Minimum, LineDeviceMaximum(kKvebWord));
        ShowCountOf(kKvebWord);
        if (Word == "sortie") {
            C.InterfaceShown = C.FilterShown = false;
            switch (ModeId) {
            case 1:
                if (C.Count.Position > 0) {
                    C.EmissionShown = C.RuptureShown = false;
                    // With devices on the output only this command remains, so it is selected
                    // along with hiding the other two buttons.
                    C.CommandMode = Command::Impulsionnel;
                    if (C.DeviceType != Device::KvebNoCp) {
                        C.FilterShown = true;
                        C.DurationRowShown = false;
                    } else {
                        C.DurationRowShown = true;
                        SetDuration(LoadedKvebNoCp ? InitialDuree : kUnconfiguredDuration);
                    }
                } else {
                    C.DurationRowShown = false;
                }
                break;
            case 2:
                C.DurationRowShown = false;
                // The one button left visible is also selected, so the written command matches
                // what is shown.
                C.CommandMode = Command::Emission;
                C.ImpulsionnelShown = C.RuptureShown = false;
                C.DevicesShown = false;
                break;
            case 3:
                C.DevicesShown = false;
                break;
            case 4:
                C.DurationRowShown = false;
                C.ImpulsionnelShown = C.RuptureShown = true;
                C.DevicesShown = false;
                break;
            default:
                break;
            }
        } else if (Word == "systeme") {
            C.FilterShown = C.InterfaceShown = C.KvebNoCpShown = false;
            if (ModeId == 14) {
                C.DelayRowShown = false;
                // A duration of 0 moves to 1 in this mode, while the hidden delay is written as 0.
                SetDurationMinimum(1);
            }
            if (C.Count.Position > 0) {
                // KvebNoCp is hidden for this word, so a selection left from "sortie" is replaced
                // once there are devices.
                PickDevice(Device::Kveb);
                C.EmissionShown = C.RuptureShown = false;
                C.CommandMode = Command::Impulsionnel;
            }
        }
    } else {
        // Inputs have neither command nor times; Assignments therefore writes 0 for both times,
        // whatever the bars hold.
        C.CommandShown = C.TempoShown = C.KvebNoCpShown = false;
        if (Word == "entree") {
            switch (ModeId) {
            case 5:
                // This mode needs at least one device, so a count of 0 becomes 1 and a nested
                // update runs before the next line.
                SetCountRange(1, C.Count.Maximum);
                C.InterfaceShown = C.DmShown = C.GornShown = false;
                PickDevice(Device::Kveb);
                // Needed although PickDevice sets the caption too, because it returns early when
                // Kveb was already selected.
                ShowCountOf(kKvebWord);
                SetCountRange(C.Count.Minimum, LineDeviceMaximum(kKvebWord));
                break;
            case 6:
            case 7:
                C.DevicesShown = C.InterfaceShown = false;
                break;
            case 8:
                C.InterfaceShown = C.DevicesShown = C.FilterShown = false;
                break;
            case 9:
                C.KvebShown = C.GornShown = false;
                // PickDevice only records this device, so the range and the caption are set below.
                PickDevice(Device::Dm);
                C.InterfaceShown = C.FilterShown = false;
                SetCountRange(1, C.Count.Maximum);
                ShowCountOf(kDmWord);
                SetCountRange(C.Count.Minimum, LineDeviceMaximum(kDmWord));
                break;
            case 10:
            case 12:
                C.DevicesShown = false;
                break;
            case 11:
                SetCountRange(1, C.Count.Maximum);
                C.DmShown = C.InterfaceShown = false;
                // A GORN stays selected here; any other device, such as a Dm left from mode 9,
                // gives way to Kveb.
                if (C.DeviceType == Device::Gorn) {
                    SetCountRange(C.Count.Minimum, LineDeviceMaximum(gornWord(C.GornType)));
                    ShowCountOf(gornWord(C.GornType));
                } else {
                    PickDevice(Device::Kveb);
                    ShowCountOf(kKvebWord);
                    SetCountRange(C.Count.Minimum, LineDeviceMaximum(kKvebWord));
                }
                break;
            default:
                break;
            }
        } else if (Word == "commande") {
            // No device can be chosen for this word; for modes 27 and 28 Devices supplies a fixed
            // one instead.
            C.DevicesShown = false;
            if (ModeId == 23 || ModeId == 24 || ModeId == 27)
                C.InterfaceShown = false;
            else if (ModeId == 28)
                C.InterfaceShown = C.FilterShown = false;
        }
    }
    --Depth;
}

QString ChannelEditorLogic::DelayCaption() const
{
    return TimeCaption::Delay(C.Delay.Position);
}

QString ChannelEditorLogic::DurationCaption() const
{
    return TimeCaption::Duration(C.Duration.Position);
}

// Reads the number from the caption, not the bar, because the two can differ by device; text that
// is not a number counts as 0.
int ChannelEditorLogic::ShownDevices() const
{
    bool ok = false;
    const int n = C.CountCaption.toInt(&ok);
    return ok ? n : 0;
}

// Gives the device word and count to store. For example, mode 11 with a GORN, sub-type index 1 and
// the bar at 3 gives "gorn212" and 3. The count is the bar position, not the number in the
// caption.
ChannelEditorLogic::Written ChannelEditorLogic::Devices() const
{
    Written out;
    if (C.DevicesShown) {
        out.NbKveb = C.Count.Position;
        if (out.NbKveb > 0) {
            // Both are visible only where the user can choose between them; otherwise the mode or
            // the selected device decides the word.
            if (C.GornShown && C.KvebShown) {
                if (C.DeviceType == Device::Gorn) {
                    if (isGornType(C.GornType))
                        out.TypeAdr = kGornWords[static_cast<std::size_t>(C.GornType)];
                } else {
                    out.TypeAdr = "kveb";
                }
            } else if (ModeId == 9) {
                out.TypeAdr = "dm";
            } else if (C.DeviceType == Device::KvebNoCp) {
                out.TypeAdr = "kvebnocp";
            } else {
                out.TypeAdr = "kveb";
            }
        }
    } else if (ModeId == 27) {
        out.TypeAdr = "kveb";
        out.NbKveb = 1;
    } else if (ModeId == 28) {
        out.TypeAdr = "puzo";
        out.NbKveb = 1;
    }
    return out;
}

// Builds one comma-separated list of column assignments; each part but the last brings its own
// comma. Values of hidden controls are mostly written as 0 while the controls keep them: a delay
// of 5 in a hidden row gives "Temporisation = 0".
QByteArray ChannelEditorLogic::Assignments() const
{
    const bool delay = C.TempoShown && C.DelayRowShown;
    const bool duration = C.TempoShown && C.DurationRowShown;
    QByteArray filter = "Filtrage = 0,";
    if (C.FilterShown && C.Filter >= 0)
        filter = "Filtrage = '" + QByteArray::number(C.Filter) + "',";
    const Written devices = Devices();
    QByteArray count = "NbKveb = " + QByteArray::number(devices.NbKveb) + ",";
    if (C.DevicesShown)
        count = "NbKveb =" + QByteArray::number(devices.NbKveb) + ",";
    const QByteArray output =
        "ModeSortie = '" + VoieKindRule::ModeSortieOf(C.CommandShown ? voieModeOf(C.CommandMode) : std::nullopt) + "',";
    // The loop-back box is never shown: the stored option stays as it was.
    const bool loopBack = C.LoopBackTicked;
    // Written as 1 only when the contact choice is visible; a hidden choice gives 0 even if NO is
    // selected.
    const bool normallyOpen = C.InterfaceShown && C.NoShown && C.Interface == Contact::NO;
    return "Temporisation = " + QByteArray::number(delay ? C.Delay.Position : 0) + "," +
           "Duree = " + QByteArray::number(duration ? C.Duration.Position : 0) + "," + filter + count +
           "TypeAdr = '" + devices.TypeAdr + "'," + output + "Reboucle = " + QByteArray(loopBack ? "1" : "0") + "," +
           "EntreeNO = " + QByteArray(normallyOpen ? "1" : "0") + "," + " IdMode = " + QByteArray::number(ModeId);
}

int ChannelEditorLogic::DeviceRowCount() const
{
    // The devices shown, whether or not their group is: a mode without devices keeps the rows and
    // their labels, so that coming back to a mode with devices finds them again.
    return std::clamp(ShownDevices(), 0, DeviceLabelList::kMaxDevices);
}

// Collects the result without changing the editor's state, so it can be called repeatedly. The
// mode of the command is filled in only while the command buttons are shown.
ChannelChange ChannelEditorLogic::Change() const
{
    ChannelChange change;
    change.Label = Name;
    change.Assignments = Assignments();
    change.ModeType = Word;
    change.ModeId = ModeId;
    if (C.CommandShown)
        change.Mode = voieModeOf(C.CommandMode);
    change.LoopBack = C.LoopBackTicked;
    // Takes as many label rows as the caption shows devices, up to kMaxDevices, even when the mode
    // hides the device group.
    change.Devices = Labels.Rows(DeviceRowCount());
    return change;
}
