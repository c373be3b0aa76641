#pragma once

#include <QApplication>
#include <QStringList>

class Prompts;

// The editor's application object. An exception that reaches the event loop (a record read whose
// database error is not caught on the way) is shown as the general error report and the editor
// goes on with the next event. The report's box opens from the event loop once the failed
// delivery is over, never inside it; a failure while a report is on screen goes to the standard
// error stream, so that reports never nest.
class EditorApplication : public QApplication {
    Q_OBJECT
public:
    EditorApplication(int &argc, char **argv);
    ~EditorApplication() override;

    // Where the report is shown; none: the standard error stream.
    void SetReporter(Prompts *prompts) { Reporter = prompts; }
    bool notify(QObject *receiver, QEvent *event) override;

    // Reports an escaped exception, from the event loop.
    void ReportError(const QString &message);

private:
    // Shows the reports left for the event loop, one box after the other.
    void ShowReports();

    Prompts *Reporter = nullptr;
    QStringList Pending;
    bool Reporting = false;
};
