/*
 * Runs the compile for the transfer window and reports through the view. Compile resets the state,
 * lets Run do the work and turns its outcome into a path or an empty text. Run goes through the
 * bus question, the compile, the lines and the download questions, and stops at the first one that
 * fails or is declined.
 */
#include "CmsiCompiler.h"

#include "Classbus.h"
#include "Classcmsi.h"
#include "CompileRows.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "fb/Error.h"

#include <QDir>

namespace {

constexpr int kBusTooFullStart = 218;
constexpr int kBusTooFullEnd = 219;
constexpr int kConfirmDownload = 220;
constexpr int kNoRemark = 224;

} // namespace

CmsiCompiler::CmsiCompiler(TCMSI &cmsi, CompileDialogs &dialogs, const QString &folder)
    : Cmsi(cmsi), Dialogs(dialogs), Folder(folder)
{
}

QString CmsiCompiler::ImagePath() const
{
    return QDir(Folder).filePath(QLatin1String(kConfigImageName));
}

bool CmsiCompiler::BusesAccepted()
{
    CompileRows rows(Cmsi.Form().Db());
    for (int b = 1; b <= TCMSI::kBusCount; ++b) {
        const TBus *bus = Cmsi.GetBus(b);
        // The question comes from 129 devices on; a bus that does not exist is passed over.
        if (!bus || rows.AnnouncedDevices(*bus) <= kMaxBusDevices)
            continue;
        if (!Dialogs.AskYesNo(TexteMulti(kBusTooFullStart) + QString::number(b) + TexteMulti(kBusTooFullEnd)))
            return false;
    }
    return true;
}

void CmsiCompiler::ShowLines(CompileView &view)
{
    if (Compiled.Lines.isEmpty()) {
        view.AddLine(TexteMulti(kNoRemark));
        return;
    }
    for (const QString &line : Compiled.Lines)
        view.AddLine(line);
    // A line that breaks the French standard turns the memo red and must be accepted.
    if (Compiled.HasNonConformLine()) {
        // ShowLines raises the flag that Run tests next, so it must come before the acceptance
        // question.
        view.SetMemoAlert(true);
        NonConformShown = true;
    }
}

CompileOutcome CmsiCompiler::Run(CompileView &view, bool forDownload)
{
    // Counting the devices reads the database, which can throw. The error is caught here because
    // Compile promises not to throw; the compile proper reports its failures through Ok and Error.
    try {
        if (!BusesAccepted())
            return CompileOutcome::Abandoned;
    } catch (const fb::Error &e) {
        view.AddLine(QStringLiteral("ERREUR DE COMPILATION !!!"));
        view.AddLine(e.Message());
        return CompileOutcome::Failed;
    }
    Compiled = ConfigCompile(Cmsi, &view).Compile(Folder);
    if (!Compiled.Ok) {
        view.AddLine(QStringLiteral("ERREUR DE COMPILATION !!!"));
        view.AddLine(Compiled.Error);
        return CompileOutcome::Failed;
    }
    ShowLines(view);
    if (!forDownload)
        return CompileOutcome::Compiled;
    if (NonConformShown && !Dialogs.AcceptNonConformity())
        return CompileOutcome::Refused;
    // A compile without remarks goes on without a confirmation.
    if (Compiled.Lines.isEmpty() || Dialogs.AskYesNo(TexteMulti(kConfirmDownload)))
        return CompileOutcome::ReadyToSend;
    return CompileOutcome::NotConfirmed;
}

QString CmsiCompiler::Compile(CompileView &view, bool forDownload)
{
    // Cleared first, so that a run stopped at the bus question does not show the previous
    // compile's lines or non-conformity.
    NonConformShown = false;
    Compiled = CompileResult();
    Last = Run(view, forDownload);
    // A compile without download also returns an empty text even when it succeeds; Outcome tells
    // it from a failure.
    return Last == CompileOutcome::ReadyToSend ? ImagePath() : QString();
}
