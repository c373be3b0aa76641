#include "EditorApplication.h"

#include "Prompts.h"
#include "fb/Error.h"

#include <cstdio>
#include <exception>

EditorApplication::EditorApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool EditorApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const fb::Error &e) {
        ReportError(e.Message());
    } catch (const std::exception &e) {
        ReportError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportError(QString());
    }
    return false;
}

void EditorApplication::ReportError(const QString &message)
{
    // A report shown from inside another one (its box runs the event loop) goes to stderr.
    if (!Reporter || Reporting) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    Reporting = true;
    Reporter->Inform(activeWindow(), applicationName(), message, Prompts::Icon::Critical);
    Reporting = false;
}
