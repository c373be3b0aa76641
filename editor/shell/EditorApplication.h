#pragma once

#include <QApplication>

class Prompts;

// The editor's application object. An exception that reaches the event loop (a record read whose
// database error is not caught on the way) is shown once as the general error report and the
// editor goes on with the next event.
class EditorApplication : public QApplication {
    Q_OBJECT
public:
    EditorApplication(int &argc, char **argv);

    // Where the report is shown; none: the standard error stream.
    void SetReporter(Prompts *prompts) { Reporter = prompts; }
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the report of an escaped exception.
    void ReportError(const QString &message);

private:
    Prompts *Reporter = nullptr;
    bool Reporting = false;
};
