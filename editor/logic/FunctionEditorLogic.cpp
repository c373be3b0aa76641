/*
 * Works out what the function dialog shows and writes from the element kind, the selected type
 * index and the conformity box. The constructor builds the type list, Load or SelectType sets the
 * index, and UpdateLayout then derives the visibility flags, the bar limits and the option. A
 * layout sets only some of the flags and the others persist, so the result can depend on the types
 * shown before. Assignments combines the values with the flags, writing 0 for some values whose
 * group is hidden.
 */
#include "FunctionEditorLogic.h"

#include "Cp1252.h"
#include "TimeCaption.h"

#include <algorithm>

namespace {

// Entries 8 and 9 of the type list are the UGA type (9) and the masked type (10) of rack 0;
// entry 10 (type 11) is offered to nobody.
constexpr int kUgaEntry = 8;
constexpr int kMaskEntry = 9;
constexpr int kReservedEntry = 10;

} // namespace

FunctionEditorLogic::FunctionEditorLogic(Element element, const QByteArrayList &typeNames) : Kind(element)
{
    // The type id is the position in typeNames plus one. value() returns an empty name past the
    // end of the list, so a short list gives a nameless entry, not an invalid access.
    auto entry = [&](int i) { return TypeEntry{fromCp1252(typeNames.value(i)), i + 1}; };
    switch (Kind) {
    case Element::Uga:
        TypeList.push_back(entry(kUgaEntry));
        break;
    case Element::RackZeroFunction:
        TypeList.push_back(entry(kMaskEntry));
        break;
    case Element::Function:
        // Skipping three entries shifts what follows: ids 1 to 8 take indexes 0 to 7, and id 12
        // takes index 8. Load and TypeId both rely on this mapping.
        for (int i = 0; i < typeNames.size(); ++i) {
            if (i != kUgaEntry && i != kMaskEntry && i != kReservedEntry)
                TypeList.push_back(entry(i));
        }
        break;
    }
}

QString FunctionEditorLogic::WindowCaption(const QString &typeLabel, int position)
{
    return typeLabel + QString::number(position);
}

void FunctionEditorLogic::Load(const TInfoFonct &record)
{
    Fdo = false;
    InitialSynthese = false;
    int index = 0;
    if (Kind == Element::Function) {
        const int type = record.Adresse != -1 ? record.IDTypeFonction : 0; // no row: no type
        // Type 3 gives index 2 and type 12 gives index 8. Without a row, type 0 gives -1, which
        // selects nothing.
        index = type >= 9 ? type - 4 : type - 1;
    }
    Index = index >= 0 && index < static_cast<int>(TypeList.size()) ? index : -1;

    if (record.Adresse != -1) {
        SetGroup(record.NumInterdiction);
        if (record.Synthese == 1) {
            Choice = Option::Synthese;
            InitialSynthese = true;
        }
        if (record.Mirroir == 1)
            Choice = Option::Mirror;
        Fdo = record.FDO == 1;
        // On a new object the minimum is still 0, so the stored duration is taken as it is; a
        // layout with a duration row may raise it to 30 afterwards.
        SetDuration(record.Duree);
        // The box first: unticked, a UGA's delay may reach 120 steps, so a stored delay above 30 is
        // kept, not cut down.
        SetConformTicked(record.Temporisation <= kConformDelayMax);
        SetDelay(record.Temporisation);
        SetLabel(record.Libelle);
        UgaTimedCommand = record.ComUGA == 1;
    }
    // Needed even after SetConformTicked, which returns early when the box does not change and is
    // not reached at all without a row.
    UpdateLayout();
}

void FunctionEditorLogic::SelectType(int index)
{
    Index = index >= 0 && index < static_cast<int>(TypeList.size()) ? index : -1;
    UpdateLayout();
}

void FunctionEditorLogic::SetLabel(const QString &label)
{
    Name = label.left(kMaxLabelLength);
}

void FunctionEditorLogic::SetGroup(int group)
{
    GroupNumber = std::clamp(group, 0, kGroupMaximum);
}

void FunctionEditorLogic::SelectOption(Option option)
{
    Choice = option;
}

void FunctionEditorLogic::SetDelay(int position)
{
    DelayPosition = std::clamp(position, 0, DelayMax);
}

void FunctionEditorLogic::SetDuration(int position)
{
    DurationPosition = std::clamp(position, DurationMin, kBarMaximum);
}

void FunctionEditorLogic::SetDelayMaximum(int maximum)
{
    DelayMax = maximum;
    // Setting the position again pulls it under the new limit: ticking the box on a UGA with a
    // delay of 50 leaves 30, and unticking it does not bring 50 back.
    SetDelay(DelayPosition);
}

void FunctionEditorLogic::SetDurationMinimum(int minimum)
{
    DurationMin = minimum;
    SetDuration(DurationPosition);
}

void FunctionEditorLogic::SetConformTicked(bool ticked)
{
    if (ticked == Conform)
        return;
    Conform = ticked;
    UpdateLayout();
}

QString FunctionEditorLogic::ConformCaption() const
{
    return Conform ? QStringLiteral("Conforme NF61-936") : QStringLiteral("Non Conforme NF61-936");
}

QString FunctionEditorLogic::DelayCaption() const
{
    return TimeCaption::Delay(DelayPosition);
}

QString FunctionEditorLogic::DurationCaption() const
{
    return TimeCaption::Duration(DurationPosition);
}

void FunctionEditorLogic::ResetOption()
{
    // Only Synthese is replaced; Mirror and None stay as they are.
    if (Choice == Option::Synthese)
        Choice = Option::NoOption;
}

void FunctionEditorLogic::UpdateLayout()
{
    // This is the one flag cleared on every call, so the mask group shows only if the Mask layout
    // sets it again below.
    Visible.MaskShown = false;
    const bool uga = Kind == Element::Uga;
    const bool rackZero = Kind == Element::RackZeroFunction;
    const bool ordinary = !uga && !rackZero;

    // Later rules override earlier ones; an index no rule names leaves the groups as they are.
    enum class Layout { None, Delay, Duration, UgaCommand, Standard, Mask, Plain } layout = Layout::None;
    // A UGA's single entry has index 0, which would also match the standard rule, so the kind is
    // tested here and `ordinary` keeps it out of the rules by index.
    if (uga)
        layout = Layout::Delay;
    else if (Index == 4)
        layout = Layout::Duration;
    if (ordinary && Index == 5)
        layout = Layout::UgaCommand;
    if (ordinary && Index >= 0 && Index <= 3)
        layout = Layout::Standard;
    if (rackZero)
        layout = Layout::Mask;
    if (ordinary && Index >= 6 && Index <= 8)
        layout = Layout::Plain;

    switch (layout) {
    case Layout::None:
        break;
    case Layout::Delay:
    case Layout::Duration:
        if (layout == Layout::Delay) {
            Visible.DelayRowShown = true;
            Visible.ConformShown = true;
            SetDelayMaximum(Conform ? kConformDelayMax : kBarMaximum);
        } else {
            Visible.DelayRowShown = false;
        }
        Visible.TempoShown = true;
        Visible.OptionShown = false;
        Visible.BlocShown = false;
        ResetOption();
        DelayText = 80;
        Visible.DurationRowShown = true;
        // No layout lowers this minimum again: once a UGA or index 4 has been shown, the duration
        // stays at 30 or more, and is written so, for later types too.
        SetDurationMinimum(kDurationMinimum);
        Visible.TypeShown = true;
        Visible.ComUgaShown = false;
        break;
    case Layout::UgaCommand:
        ResetOption();
        Visible.OptionShown = false;
        Visible.BlocShown = false;
        Visible.TempoShown = false;
        Visible.ComUgaShown = true;
        break;
    case Layout::Standard:
        Visible.OptionShown = Index == 1 || Index == 3;
        Visible.BlocShown = true;
        Visible.SyntheseShown = InitialSynthese;
        // A record loaded with synthese gets that option back whenever a standard type is laid
        // out, replacing what the user selected meanwhile. For other records a Synthese choice
        // becomes None, with no button selected.
        if (InitialSynthese)
            Choice = Option::Synthese;
        else if (Choice == Option::Synthese)
            Choice = Option::None;
        Visible.TypeShown = true;
        Visible.TempoShown = false;
        Visible.ComUgaShown = false;
        break;
    case Layout::Mask:
        Visible.MaskShown = true;
        Visible.ComUgaShown = false;
        Visible.BlocShown = true;
        Visible.OptionShown = false;
        Visible.TempoShown = false;
        ResetOption();
        Visible.TypeShown = false;
        break;
    case Layout::Plain:
        Visible.ComUgaShown = false;
        Visible.TempoShown = false;
        Visible.BlocShown = false;
        Visible.OptionShown = false;
        Visible.TypeShown = true;
        ResetOption();
        break;
    }
}

int FunctionEditorLogic::TypeId() const
{
    switch (Kind) {
    case Element::Uga:
        return 9;
    case Element::RackZeroFunction:
        return 10;
    case Element::Function:
        break;
    }
    // Reverses the index computed in Load: index 2 gives type 3, index 8 gives type 12, and -1
    // gives 0.
    return Index < 8 ? Index + 1 : Index + 4;
}

QByteArray FunctionEditorLogic::Assignments() const
{
    auto flag = [](bool set) { return set ? QByteArray("1") : QByteArray("0"); };
    // Both the button and its group must be shown: at indexes 0 and 2 the standard layout hides
    // the group, so 0 is written even while Choice is Synthese.
    const bool synthese = Choice == Option::Synthese && Visible.SyntheseShown && Visible.OptionShown;
    // The duration bar itself is never hidden, only its row or group: it is always written.
    return "Temporisation = " + QByteArray::number(DelayPosition) + "," +
           "Mirroir = " + flag(Choice == Option::Mirror) + "," +
           "Synthese = " + flag(synthese) + "," +
           "NumInterdiction = " + QByteArray::number(Visible.BlocShown ? GroupNumber : 0) + "," +
           "Duree = " + QByteArray::number(DurationPosition) + "," +
           "ComUGA = " + flag(Visible.ComUgaShown && UgaTimedCommand) + "," +
           "FDO = " + flag(Visible.MaskShown && Fdo) + "," +
           " IDTypeFonction = " + QByteArray::number(TypeId());
}

FonctionChange FunctionEditorLogic::Change() const
{
    FonctionChange change;
    change.Label = Name;
    change.Assignments = Assignments();
    change.TypeId = TypeId();
    change.Fdo = Visible.MaskShown && Fdo;
    change.Delay = DelayPosition;
    return change;
}
