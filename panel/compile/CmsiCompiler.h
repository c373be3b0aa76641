#pragma once

#include "ConfigCompile.h"
#include "ImageCompiler.h"

#include <QString>

class TCMSI;

// The questions the compile asks before a download: the editor shows them as modal boxes, tests
// answer them.
class CompileDialogs {
public:
    virtual ~CompileDialogs() = default;
    // A warning box with Yes and No; true on Yes.
    virtual bool AskYesNo(const QString &question) = 0;
    // The non-conformity acceptance dialog; true only when the user accepted.
    virtual bool AcceptNonConformity() = 0;
};

enum class CompileOutcome {
    Abandoned,    // a bus carries too many line devices and the user stopped: nothing compiled
    Failed,       // the compile failed; no "Config.hex" is left
    Refused,      // non-conform lines were not accepted
    NotConfirmed, // remarks were shown and the user did not confirm the download
    Compiled,     // compiled, no download asked
    ReadyToSend,  // compiled and cleared for the download of "Config.hex"
};

// The transfer window's compile of one CMSI: the warning on overfull buses, the compile into
// folder + "Config.hex", its lines in the window's memo, and, before a download, the acceptance
// of non-conform lines and the last confirmation. The download itself is the window's.
class CmsiCompiler : public ImageCompiler {
public:
    static constexpr int kMaxBusDevices = 128;

    CmsiCompiler(TCMSI &cmsi, CompileDialogs &dialogs, const QString &folder);

    // The image's path when the download may go on, else an empty text. Never throws: a failed
    // compile says so and why in the memo.
    QString Compile(CompileView &view, bool forDownload) override;

    CompileOutcome Outcome() const { return Last; }
    // A line starting "NON CONFORME" was shown.
    bool NonConform() const { return NonConformShown; }
    const CompileResult &Result() const { return Compiled; }
    QString ImagePath() const;

private:
    CompileOutcome Run(CompileView &view, bool forDownload);
    bool BusesAccepted();
    void ShowLines(CompileView &view);

    TCMSI &Cmsi;
    CompileDialogs &Dialogs;
    QString Folder;
    CompileOutcome Last = CompileOutcome::Abandoned;
    bool NonConformShown = false;
    CompileResult Compiled;
};
