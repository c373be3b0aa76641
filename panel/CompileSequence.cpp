/*
 * Takes a compile from the check of the buses to the decision to download. CompileAndSend asks
 * about overfull buses, compiles, shows the resulting lines and then puts the questions that stand
 * before a download. ShowLines sets NonConformShown, which the first of these questions depends
 * on, so it has to run before them.
 */
#include "CompileSequence.h"

#include "Classbus.h"
#include "Classcmsi.h"
#include "NonConformity.h"
#include "TForm1.h"
#include "TexteMulti.h"

#include <QDir>

namespace {

constexpr int kBusTooFullStart = 218;
constexpr int kBusTooFullEnd = 219;
constexpr int kConfirmDownload = 220;
constexpr int kNoRemark = 224;

} // namespace

CompileSequence::CompileSequence(CompileDialogs &dialogs, CompileMemo &memo, CompileProgress *progress)
    : Dialogs(dialogs), Memo(memo), Progress(progress)
{
}

bool CompileSequence::BusesAccepted(TCMSI &cmsi)
{
    for (int b = 1; b <= TCMSI::kBusCount; ++b) {
        const TBus *bus = cmsi.GetBus(b);
        // The limit itself passes: 128 devices raise no question, 129 do.
        if (!bus || cmsi.Form().Db().CountThirdLevel(bus->GetId()) <= kMaxBusDevices)
            continue;
        if (!Dialogs.AskYesNo(TexteMulti(kBusTooFullStart) + QString::number(b) + TexteMulti(kBusTooFullEnd)))
            return false;
    }
    return true;
}

void CompileSequence::ShowLines()
{
    if (Last.Lines.isEmpty()) {
        Memo.AddLine(TexteMulti(kNoRemark));
        return;
    }
    for (const QString &line : Last.Lines) {
        Memo.AddLine(line);
        if (IsNonConformLine(line)) {
            Memo.ShowAlarm();
            NonConformShown = true;
        }
    }
}

CompileOutcome CompileSequence::CompileAndSend(TCMSI &cmsi, bool download, const QString &folder)
{
    // Reset before the first early return, so that an abandoned run does not leave the previous
    // result readable.
    NonConformShown = false;
    Last = CompileResult();
    // Set before the outcome is known, so a path here does not prove that an image was written.
    Image = QDir(folder).filePath(QLatin1String(kConfigImageName));
    Memo.Clear();
    if (!BusesAccepted(cmsi))
        return CompileOutcome::Abandoned;

    Last = ConfigCompile(cmsi, Progress).Compile(folder);
    if (!Last.Ok) {
        Memo.AddLine(QStringLiteral("ERREUR DE COMPILATION !!!"));
        Memo.AddLine(Last.Error);
        return CompileOutcome::Failed;
    }
    ShowLines();
    if (!download)
        return CompileOutcome::Compiled;
    if (NonConformShown && !Dialogs.AcceptNonConformity())
        return CompileOutcome::Refused;
    // Without remarks there is nothing to confirm; with a non-conform line both questions are
    // asked.
    if (Last.Lines.isEmpty() || Dialogs.AskYesNo(TexteMulti(kConfirmDownload)))
        return CompileOutcome::ReadyToSend;
    return CompileOutcome::NotConfirmed;
}

int CompileResultText(bool downloadAsked, bool downloadSucceeded)
{
    if (downloadSucceeded)
        return 221;
    return downloadAsked ? 222 : 223;
}
