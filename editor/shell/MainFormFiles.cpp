// The main window's file commands: the start (command line, start screen), new, open, save, save
// as, close, the recent project, the information box, the help and the end of the session.
#include "MainForm.h"

#include "AddButton.h"
#include "Cp1252.h"
#include "DragController.h"
#include "MenuPrincipale.h"
#include "MessageOuverture.h"
#include "NewConfiguration.h"
#include "Prompts.h"
#include "RecentProject.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "fb/Error.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

const QString kProjectFilter = QStringLiteral("Fichier de configuration (*.slv)");
const QString kProjectExtension = QStringLiteral(".slv");
const QString kHelpFile = QStringLiteral("SolvanePc-aide.html");

// The four numbers of the program's version, as a file version shows them.
QString programVersion()
{
    QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("0");
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

// The hourglass while a piece of work runs, and only then.
class BusyWhile {
public:
    explicit BusyWhile(MainWindowOps &window) : Window(window) { Window.SetBusyCursor(true); }
    ~BusyWhile() { Window.SetBusyCursor(false); }
    BusyWhile(const BusyWhile &) = delete;
    BusyWhile &operator=(const BusyWhile &) = delete;

private:
    MainWindowOps &Window;
};

} // namespace

// Start -----------------------------------------------------------------------------------------

bool MainForm::Start(const QStringList &arguments)
{
    if (!arguments.isEmpty()) {
        LoadFromCommandLine(arguments);
        return true;
    }
    TMenuConfig screen(nullptr, *this);
    const int result = Questions.RunModal(screen);
    if (result != TMenuConfig::NewMade && result != TMenuConfig::Opened) {
        Form->QuitAtShow = true;
        return false;
    }
    return true;
}

void MainForm::LoadFromCommandLine(const QStringList &arguments)
{
    // A path with blanks arrives in pieces.
    const QString path = arguments.join(QLatin1Char(' '));
    const bool projectFile = path.endsWith(kProjectExtension) || path.endsWith(QStringLiteral(".SLV"));
    if (projectFile) {
        const LoadOutcome outcome = OpenAtStart(path, true);
        // A database that could not take the file keeps what it held, as the load has just said:
        // the default configuration would throw that away. The tree shows it already.
        if (IsLoaded(outcome) || outcome == LoadOutcome::NotWritten)
            return;
    } else {
        ShowMessage(TexteMulti(65));
    }
    // What the refused file left gives way to the default configuration.
    Rebuild(LoadProjectFile(DefaultScript(), false));
    SetProject(QString());
}

int MainForm::StartNewConfiguration()
{
    TNewConf dialog(nullptr, true);
    if (Questions.RunModal(dialog) != TNewConf::Validated)
        return 0;
    // The default configuration replaces the database only now that the dialog is validated.
    const LoadOutcome outcome = LoadProjectFile(DefaultScript(), false);
    if (IsLoaded(outcome))
        WriteNewConfigInfo(dialog.Author(), dialog.Title());
    else
        ShowMessage(TexteMulti(26));
    Rebuild(outcome);
    SetProject(QString());
    return TMenuConfig::NewMade;
}

int MainForm::StartRecentProject(const QString &file)
{
    // The recent project is already the one the settings name.
    return IsLoaded(OpenAtStart(file, false)) ? TMenuConfig::Opened : TMenuConfig::NewMade;
}

int MainForm::StartChosenProject()
{
    const QString path = Questions.OpenFileName(this, TexteMulti(3), FileFolder(), kProjectFilter);
    if (path.isEmpty())
        return 0;
    if (!path.endsWith(kProjectExtension)) {
        ShowMessage(TexteMulti(65));
        return 0;
    }
    return IsLoaded(OpenAtStart(path, true)) ? TMenuConfig::Opened : TMenuConfig::NewMade;
}

LoadOutcome MainForm::OpenAtStart(const QString &path, bool remember)
{
    LoadOutcome outcome = LoadOutcome::KeptPrevious;
    {
        const BusyWhile busy(*this);
        outcome = LoadProjectFile(path, false);
        if (IsLoaded(outcome))
            ShowSplash(TexteMulti(71));
        outcome = Rebuild(outcome);
        if (IsLoaded(outcome) && remember)
            SaveRecent(path);
        SetProject(IsLoaded(outcome) ? path : QString());
    }
    if (!IsLoaded(outcome))
        ShowMessage(TexteMulti(65));
    return outcome;
}

LoadOutcome MainForm::LoadProjectFile(const QString &path, bool backupFirst)
{
    return Form->Db().LoadProject(path, backupFirst, Form->ConfigVersion);
}

QString MainForm::DefaultScript() const
{
    return Form->Db().DefaultScript();
}

LoadOutcome MainForm::Rebuild(LoadOutcome outcome)
{
    Dragger->Cancel();
    const bool shown = Form->LoadConfiguration();
    // A file the tree could not show, or had to give up for the default configuration, is not the
    // project being edited: a later save must never write over it.
    if (IsLoaded(outcome) && (!shown || Form->DefaultTookOver))
        return LoadOutcome::ReplacedByDefault;
    return outcome;
}

QString MainForm::FileFolder() const
{
    // Projects are kept together: the next one is most likely beside the last one.
    for (const QString &project : {Project, RecentProject::Read().File}) {
        if (project.isEmpty())
            continue;
        const QDir folder = QFileInfo(project).absoluteDir();
        if (folder.exists())
            return folder.absolutePath();
    }
    return QDir::homePath();
}

void MainForm::SetProject(const QString &path)
{
    Project = path;
    Enregistrer1->setEnabled(!path.isEmpty());
}

void MainForm::SaveRecent(const QString &path)
{
    try {
        if (!RecentProject::Write(path, Form->Db().ReadInfoBase()))
            ShowMessage(QStringLiteral("Le projet récent n'a pas pu être mémorisé dans les réglages."));
    } catch (const fb::Error &e) {
        ShowMessage(e.Message());
    }
}

void MainForm::WriteNewConfigInfo(const QString &author, const QString &title)
{
    Form->Db().SetNewConfigInfo(toCp1252(author), toCp1252(title));
}

void MainForm::ShowSplash(const QString &text)
{
    // Shown for the work that follows in the same handler; gone when the handler returns.
    auto *splash = new TForm2(this, text);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->ShowNow();
    QTimer::singleShot(0, splash, &QWidget::close);
}

// File commands ---------------------------------------------------------------------------------

bool MainForm::ConfirmDiscard(int questionText)
{
    if (!Form->Loaded || Form->Saved)
        return true;
    ++ModalCount;
    switch (Questions.AskYesNoCancel(this, TexteMulti(0), TexteMulti(questionText))) {
    case Prompts::Answer::Yes:
        return Project.isEmpty() ? Enregistrersous1Click() : Enregistrer1Click();
    case Prompts::Answer::No:
        return true;
    case Prompts::Answer::Cancel:
        break;
    }
    return false;
}

void MainForm::Nouveau1Click()
{
    if (!ConfirmDiscard(kReplaceQuestion))
        return;
    TNewConf dialog(this, false);
    if (Questions.RunModal(dialog) != TNewConf::Validated)
        return;
    const LoadOutcome outcome = LoadProjectFile(DefaultScript(), true);
    const bool loaded = IsLoaded(outcome);
    if (loaded)
        WriteNewConfigInfo(dialog.Author(), dialog.Title());
    Rebuild(outcome);
    SetProject(QString());
    if (!loaded) {
        ShowMessage(TexteMulti(26));
        close();
    }
}

void MainForm::Ouvrir1Click()
{
    const QString path = Questions.OpenFileName(this, TexteMulti(3), FileFolder(), kProjectFilter);
    if (path.isEmpty() || !path.endsWith(kProjectExtension))
        return;
    if (!ConfirmDiscard(kReplaceQuestion))
        return;
    // The backup that the load writes first marks the configuration saved; a refusal that keeps it
    // must give it back its own state.
    const bool savedBefore = Form->Saved;
    const QString captionBefore = windowTitle();
    const LoadOutcome outcome = Rebuild(LoadProjectFile(path, true));
    if (IsLoaded(outcome)) {
        SaveRecent(path);
        SetProject(path);
        return;
    }
    ShowMessage(TexteMulti(26));
    if (outcome == LoadOutcome::KeptPrevious || outcome == LoadOutcome::NotWritten) {
        // The configuration on screen is still the one that was open.
        Form->Saved = savedBefore;
        SetCaption(captionBefore);
        return;
    }
    SetProject(QString());
}

bool MainForm::SaveTo(const QString &path)
{
    SetWindowEnabled(false);
    SetBusyCursor(true);
    ShowStatus(TexteMulti(27));
    const bool saved = Form->Db().SaveProject(path);
    SetBusyCursor(false);
    SetWindowEnabled(true);
    ShowStatus(QString());
    return saved;
}

bool MainForm::Enregistrer1Click()
{
    // The project being edited, never whatever the settings name last.
    if (Project.isEmpty())
        return Enregistrersous1Click();
    return SaveTo(Project);
}

bool MainForm::Enregistrersous1Click()
{
    QString path = Questions.SaveFileName(this, TexteMulti(6), FileFolder(), kProjectFilter);
    if (path.isEmpty())
        return false;
    if (!path.endsWith(kProjectExtension))
        path += kProjectExtension;
    if (!SaveTo(path))
        return false;
    SetProject(path);
    SaveRecent(path);
    SetCaption(QStringLiteral("Solvane-PC : ") + path);
    return true;
}

void MainForm::Fermer1Click()
{
    close();
}

void MainForm::DetachAtExit()
{
    // Every edit is in the database already; the tree is left to the process's end.
    Form->Database.reset();
}

void MainForm::EndSession()
{
    Ending = true;
    BtnAjouter->StopRepeat();
    BtnAjouter2->StopRepeat();
    Dragger->Cancel();
    QCoreApplication::exit(0);
}

void MainForm::Information1Click()
{
    const TInfoBase info = Form->Db().ReadInfoBase();
    const QString text = TexteMulti(31) + info.NomConfig + QLatin1Char('\n') + TexteMulti(32) + info.VersionConfig +
                         QLatin1Char('\n') + TexteMulti(33) + info.CreationText + QLatin1Char('\n') + TexteMulti(34) +
                         info.NomInstallateur + QLatin1Char('\n') + TexteMulti(35) + info.ModificationText +
                         QStringLiteral("\n\n") + TexteMulti(36) + info.Version +
                         QStringLiteral("\nVersion Solvane_Pc = ") + programVersion();
    ++ModalCount;
    Questions.Inform(this, QStringLiteral("InfoBase"), text, Prompts::Icon::Information);
}

void MainForm::ShowHelp()
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + kHelpFile;
    if (!QFileInfo::exists(path)) {
        ShowMessage(QStringLiteral("L'aide n'est pas installée : %1").arg(path));
        return;
    }
    // A desktop without a web browser opens nothing: say so rather than let F1 do nothing.
    if (!Questions.OpenDocument(path))
        ShowMessage(QStringLiteral("Aucun programme ne peut afficher l'aide : %1").arg(path));
}

void MainForm::closeEvent(QCloseEvent *event)
{
    switch (Closing) {
    case CloseStage::Closed:
        event->accept();
        return;
    case CloseStage::Asking:
        // A close that comes while the question is on screen is that question's to decide: it
        // is never asked again inside it.
        event->ignore();
        return;
    case CloseStage::Open:
        break;
    }
    // Marked before the question, which runs the event loop. Closing never loses work: a refused
    // or failed save keeps the window open. At the session's end nobody is there to answer.
    Closing = CloseStage::Asking;
    if (!Ending && !ConfirmDiscard(kQuitQuestion)) {
        Closing = CloseStage::Open;
        event->ignore();
        return;
    }
    Closing = CloseStage::Closed;
    Form->TreeBusy = true;
    FormClose();
    event->accept();
}

void MainForm::FormClose()
{
    Dragger->Cancel();
    TForm2 splash(this, TexteMulti(20));
    splash.ShowNow();
    ShowStatus(TexteMulti(21));
    TakeRootsOffTree();
    Form->DestroyTree();
    splash.close();
}
