/*
 * Catches exceptions that escape an event's delivery and reports them afterwards. notify turns the
 * exception into text, ReportError puts it in Pending and queues a call, and ShowReports empties
 * that list from the event loop. Without a reporter, or while a report's box is open, the text
 * goes straight to the error stream.
 */
#include "EditorApplication.h"

#include "Prompts.h"
#include "fb/Error.h"

#include <cstdio>
#include <exception>

namespace {

void toErrorStream(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

EditorApplication::EditorApplication(int &argc, char **argv) : QApplication(argc, argv) {}

EditorApplication::~EditorApplication()
{
    // Reports that no event loop took up any more.
    for (const QString &message : Pending)
        toErrorStream(message);
}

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
    // A failure while a report's box runs the event loop would open a box inside it.
    if (!Reporter || Reporting) {
        toErrorStream(message);
        return;
    }
    Pending.append(message);
    // Only the first entry queues a call, since one ShowReports empties the whole list: three
    // failures before it runs make one call and three boxes.
    if (Pending.size() == 1)
        QMetaObject::invokeMethod(this, [this] { ShowReports(); }, Qt::QueuedConnection);
}

void EditorApplication::ShowReports()
{
    while (!Pending.isEmpty()) {
        const QString message = Pending.takeFirst();
        if (!Reporter) {
            toErrorStream(message);
            continue;
        }
        Reporting = true;
        Reporter->Inform(activeWindow(), applicationName(), message, Prompts::Icon::Critical);
        Reporting = false;
    }
}
