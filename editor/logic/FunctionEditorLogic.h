#pragma once

#include "ElementEdit.h"
#include "Records.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <vector>

// The function editor without its widgets: which groups a function or UGA of a given type shows,
// the limits of its bars, the captions that follow the values, and the fonction columns its
// validation writes. Owned by the function editor dialog for one edit: the dialog loads the
// record into it, sets its widgets from it, passes each control change to it and, on validation,
// hands Change() to ElementEdit.
class FunctionEditorLogic {
public:
    enum class Element { Function, RackZeroFunction, Uga };
    // The buttons of the option group; None when none is selected.
    enum class Option { None, NoOption, Synthese, Mirror };

    static constexpr int kMaxLabelLength = 40;
    static constexpr int kBarMaximum = 120;     // delay and duration, steps of 10 s
    static constexpr int kConformDelayMax = 30; // a UGA delay conform to NF S 61-936
    static constexpr int kDurationMinimum = 30; // duration and UGA delay layouts
    static constexpr int kGroupMaximum = 255;

    // The own visibility flag of each group or control the layouts change.
    struct Groups {
        bool TypeShown = true;     // the type list and its label
        bool OptionShown = true;   // the option group
        bool SyntheseShown = true; // its synthesis button
        bool BlocShown = true;     // the blocking group
        bool TempoShown = true;    // the delay and duration group
        bool DelayRowShown = true;
        bool DurationRowShown = true;
        bool ConformShown = false; // the NF S 61-936 box of a UGA
        bool ComUgaShown = false;  // the UGA command mode
        bool MaskShown = true;     // the fil de l'eau group of a rack-0 function
        bool operator==(const Groups &) const = default;
    };

    struct TypeEntry {
        QString Name;
        int TypeId = 0; // IDTypeFonction
    };

    // typeNames: the names of every function type by ascending IDTypeFonction.
    FunctionEditorLogic(Element element, const QByteArrayList &typeNames);

    // The dialog's caption: the node's type label and its position.
    static QString WindowCaption(const QString &typeLabel, int position);

    // Loads the stored row (Adresse -1: no row, the controls keep their first values).
    void Load(const TInfoFonct &record);

    // The type list and the selected entry (-1: none).
    const std::vector<TypeEntry> &Types() const { return TypeList; }
    int TypeIndex() const { return Index; }
    void SelectType(int index);

    const Groups &Shown() const { return Visible; }
    // The caption of the delay row: text 81, or 80 once a delay layout has been shown.
    int DelayLabelText() const { return DelayText; }

    QString Label() const { return Name; }
    void SetLabel(const QString &label);
    int Group() const { return GroupNumber; }
    void SetGroup(int group);
    Option SelectedOption() const { return Choice; }
    void SelectOption(Option option);
    int Delay() const { return DelayPosition; }
    void SetDelay(int position);
    int DelayMaximum() const { return DelayMax; }
    int Duration() const { return DurationPosition; }
    void SetDuration(int position);
    int DurationMinimum() const { return DurationMin; }
    bool UgaTimed() const { return UgaTimedCommand; }
    void SetUgaTimed(bool timed) { UgaTimedCommand = timed; }
    bool FilDeLEau() const { return Fdo; }
    void SetFilDeLEau(bool fdo) { Fdo = fdo; }

    // The NF S 61-936 box: ticked caps the UGA delay at 300 s.
    bool ConformTicked() const { return Conform; }
    void SetConformTicked(bool ticked);
    QString ConformCaption() const;

    QString DelayCaption() const;
    QString DurationCaption() const;
    QString GroupCaption() const { return QString::number(GroupNumber); }

    // What validation writes.
    int TypeId() const;
    QByteArray Assignments() const;
    // A UGA whose delay is above 300 s breaks NF S 61-936.
    bool NonConform() const { return DelayPosition > kConformDelayMax; }
    FonctionChange Change() const;

private:
    void UpdateLayout();
    void ResetOption();
    void SetDelayMaximum(int maximum);
    void SetDurationMinimum(int minimum);

    Element Kind;
    std::vector<TypeEntry> TypeList;
    int Index = -1;
    bool InitialSynthese = false;

    Groups Visible;
    int DelayText = 81;
    QString Name;
    int GroupNumber = 0;
    Option Choice = Option::NoOption;
    int DelayPosition = 0;
    int DelayMax = kBarMaximum;
    int DurationPosition = 0;
    int DurationMin = 0;
    bool UgaTimedCommand = true;
    bool Fdo = false;
    bool Conform = true;
};
