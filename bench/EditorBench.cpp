// editor_bench
//     Opens the full-size configuration of the other benchmarks in the editor's main window
//     (offscreen) and times building its tree items against LoadConfiguration with the recording
//     views of the model tests; then selects every bus and rack in turn and gives the mean time
//     per page shown.
#include "BenchData.h"
#include "Classcmsi.h"
#include "DataFolder.h"
#include "FullSizeProject.h"
#include "MainForm.h"
#include "ProjectText.h"
#include "Prompts.h"
#include "RecordingWindow.h"
#include "TForm1.h"
#include "TreeItemView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Nobody answers: every question is refused and every message goes to stderr.
class NoPrompts : public Prompts {
public:
    void Inform(QWidget *, const QString &, const QString &text, Icon) override { say(text); }
    bool AskYesNo(QWidget *, const QString &, const QString &question) override
    {
        say(question);
        return false;
    }
    Answer AskYesNoCancel(QWidget *, const QString &, const QString &question) override
    {
        say(question);
        return Answer::Cancel;
    }
    QString OpenFileName(QWidget *, const QString &, const QString &) override { return {}; }
    QString SaveFileName(QWidget *, const QString &, const QString &) override { return {}; }
    bool ChoosePrinter(QWidget *, QPrinter &) override { return false; }
    int RunModal(QDialog &) override { return 0; }
    QAction *RunMenu(QMenu &, const QPoint &) override { return nullptr; }
    void OpenDocument(const QString &) override {}

private:
    static void say(const QString &text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
};

// Best of three runs of the work, in microseconds.
template <typename Work> qint64 bestOfThree(Work work)
{
    qint64 best = -1;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return -1;
        const qint64 us = timer.nsecsElapsed() / 1000;
        best = best < 0 ? us : std::min(best, us);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    const QString folder = work.path() + QLatin1Char('/');
    if (!PrepareDataFolder(folder))
        return 2;
    const QString project = folder + QStringLiteral("full.slv");
    const QByteArrayList lines =
        FullSizeProjectLines(ProjectStatementLines(ReadWholeFile(folder + QLatin1String(kDefaultScriptName))));
    if (!WriteWholeFile(project, SealProjectLines(lines)))
        return 2;

    NoPrompts prompts;
    MainForm window(prompts, folder);
    if (!window.DatabaseOpen() || !IsLoaded(window.State().Db().LoadProject(project, false, "1.01"))) {
        std::fprintf(stderr, "the full-size configuration did not load\n");
        return 1;
    }
    window.show();
    QApplication::processEvents();

    const qint64 editorUs = bestOfThree([&] { return window.State().LoadConfiguration(); });
    RecordingWindow recording;
    RecordingViews views;
    qint64 recordingUs = -1;
    {
        TForm1 form(recording, views, folder);
        recordingUs = bestOfThree([&] {
            views.Log.clear();
            return form.LoadConfiguration();
        });
    }
    if (editorUs < 0 || recordingUs < 0)
        return 1;
    std::printf("tree items: %d\n", [&] {
        int items = 0;
        for (QTreeWidgetItemIterator it(window.Tree()); *it; ++it)
            ++items;
        return items;
    }());
    std::printf("LoadConfiguration in the main window %.1f ms\nLoadConfiguration with recording views %.1f ms\n"
                "ratio window / recording %.2f (target at most 2)\n",
                editorUs / 1000.0, recordingUs / 1000.0, double(editorUs) / double(recordingUs));

    // Every bus and rack selected in turn, as a click does, with the window painted each time.
    std::vector<TAdresse *> pages;
    for (int n = 1; n <= TForm1::kMaxCmsi; ++n) {
        const TCMSI *cmsi = window.State().GetCmsi(n);
        if (!cmsi)
            continue;
        for (TAdresse *child : cmsi->GetSlots()) {
            if (child)
                pages.push_back(child);
        }
    }
    QElapsedTimer timer;
    timer.start();
    for (TAdresse *node : pages) {
        window.SelectOnly(static_cast<TreeItemView *>(node->GetTreeNode())->Item());
        window.UpdateSelection(node->GetTreeNode());
        window.repaint();
    }
    const qint64 pagesUs = timer.nsecsElapsed() / 1000;
    std::printf("%zu buses and racks selected, mean %.2f ms per page\n", pages.size(),
                pages.empty() ? 0.0 : pagesUs / 1000.0 / double(pages.size()));
    return 0;
}
