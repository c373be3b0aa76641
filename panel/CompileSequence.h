#pragma once

#include "ConfigCompile.h"

#include <QString>

class CompileProgress;
class TCMSI;

// The dialogs the compile asks through: the transfer window shows them as modal boxes, tests
// answer them.
class CompileDialogs {
public:
    virtual ~CompileDialogs() = default;
    // A warning box with Yes and No; true on Yes.
    virtual bool AskYesNo(const QString &question) = 0;
    // The non-conformity acceptance dialog; true only when the user accepted.
    virtual bool AcceptNonConformity() = 0;
};

// The transfer window's memo.
class CompileMemo {
public:
    virtual ~CompileMemo() = default;
    // Empty, in the normal window colour.
    virtual void Clear() = 0;
    virtual void AddLine(const QString &line) = 0;
    // Turns the memo red: a line breaks the French standard.
    virtual void ShowAlarm() = 0;
};

enum class CompileOutcome {
    Abandoned,    // a bus carries too many line devices and the user stopped: nothing compiled
    Failed,       // the compile failed; no "Config.hex" is left
    Refused,      // non-conform lines were not accepted
    NotConfirmed, // remarks were shown and the user did not confirm the download
    Compiled,     // compiled, no download asked
    ReadyToSend,  // compiled and cleared for the download of "Config.hex"
};

// Compile and the decision to download, up to the download itself, which the transfer window
// runs when the outcome is ReadyToSend.
class CompileSequence {
public:
    static constexpr int kMaxBusDevices = 128;

    CompileSequence(CompileDialogs &dialogs, CompileMemo &memo, CompileProgress *progress = nullptr);

    // Writes folder + "Config.hex". With download, asks what the lines call for.
    CompileOutcome CompileAndSend(TCMSI &cmsi, bool download, const QString &folder);

    // A line starting "NON CONFORME" was shown.
    bool NonConform() const { return NonConformShown; }
    const CompileResult &Result() const { return Last; }
    QString ImagePath() const { return Image; }

private:
    bool BusesAccepted(TCMSI &cmsi);
    void ShowLines();

    CompileDialogs &Dialogs;
    CompileMemo &Memo;
    CompileProgress *Progress;
    bool NonConformShown = false;
    CompileResult Last;
    QString Image;
};

// The text number of the transfer window's result label: a download that succeeded, else one
// that was asked for, else a compile alone.
int CompileResultText(bool downloadAsked, bool downloadSucceeded);
