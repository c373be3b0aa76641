#include "DataFolder.h"
#include "DialogPrompts.h"
#include "EditorApplication.h"
#include "EditorParts.h"
#include "MainForm.h"
#include "QtTranslation.h"
#include "ScreenPlace.h"
#include "SessionEnd.h"
#include "WorkingDatabase.h"

#include <QFile>
#include <QStringList>

int main(int argc, char **argv)
{
    // The editor run by itself as the probe of its working database does nothing else.
    if (IsProbeCall(argc, argv))
        return RunDatabaseProbe(QFile::decodeName(argv[2]));
    // A session that ends before the database is open ends the editor at once.
    SessionEnd::EndAtOnceUntilMade();
    EditorApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Solvane-PC"));
    app.setApplicationVersion(QStringLiteral(SOLVANE_VERSION));
    // The editor speaks French, Qt's own dialogs and buttons too.
    InstallFrenchQtTexts(app);
    DialogPrompts prompts;
    app.SetReporter(&prompts);

    const QString folder = DataFolder();
    QString why;
    if (!SeedDefaultScript(folder, &why)) {
        prompts.Inform(nullptr, app.applicationName(), why, Prompts::Icon::Critical);
        return 1;
    }

    // Tried once where a hang or a crash of the engine cannot take the editor with it, the splash
    // saying so meanwhile; a damaged database is replaced when the installer agrees.
    WorkingDatabaseCheck check;
    check.DataFolder = folder;
    check.ProgramDatabase = ProgramDatabase(app.applicationDirPath(), folder);
    if (!CheckWorkingDatabaseWithSplash(prompts, check))
        return 1;

    MainForm window(prompts, folder);
    // The window knows its pages and editors only through its plug-in points.
    PlugEditorParts(window);
    // The database reported why it did not open; the editor does not show a window it cannot use.
    if (!window.DatabaseOpen())
        return 1;
    const SessionEnd ending([&window] { window.EndSession(); }, [&window] { window.DetachAtExit(); });
    CentreOnScreen(window);
    if (!window.Start(app.arguments().mid(1)))
        return 0;
    int code = 0;
    if (!window.SessionEnded()) {
        window.show();
        code = app.exec();
    }
    // The end of the session leaves the event loop with the window open: it closes here.
    window.close();
    return code;
}
