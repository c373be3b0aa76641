// editor_bench
//     Opens the full-size configuration of the other benchmarks in the editor's main window
//     (offscreen) and times building its tree items against LoadConfiguration with the recording
//     views of the model tests; then selects every bus and rack in turn and gives the mean time
//     per page shown. Then the rack page and the scenario viewer: the fullest rack (one rack filled
//     to its 32 positions) and the fullest bus page shown in turn, each after another one, and the
//     scenario viewer opened on the function or UGA with the largest link graph; mean times. The
//     fullest bus's module with the most links is shown after another module too: its five
//     channel panels with their lists.
#include "BenchData.h"
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "DataFolder.h"
#include "FullSizeProject.h"
#include "MainForm.h"
#include "ProjectText.h"
#include "Prompts.h"
#include "RecordingWindow.h"
#include "TForm1.h"
#include "TreeItemView.h"
#include "VisuScenario.h"
#include "ScenarioTree.h"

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
    bool OpenDocument(const QString &) override { return true; }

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

void select(MainForm &window, TAdresse &node)
{
    window.SelectOnly(static_cast<TreeItemView *>(node.GetTreeNode())->Item());
    window.UpdateSelection(node.GetTreeNode());
    window.repaint();
    // Pictures of the rack taken down go now, as they would between two clicks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Mean milliseconds of showing the node's page right after the other's.
double meanShow(MainForm &window, TAdresse &node, TAdresse &other, int rounds)
{
    qint64 total = 0;
    for (int i = 0; i < rounds; ++i) {
        select(window, other);
        QElapsedTimer timer;
        timer.start();
        select(window, node);
        total += timer.nsecsElapsed();
    }
    return total / 1e6 / rounds;
}

int occupied(const TAdresse &node)
{
    int count = 0;
    for (const TAdresse *slot : node.GetSlots())
        count += slot ? 1 : 0;
    return count;
}

int linkCount(const TRTX4 &module)
{
    int links = 0;
    for (int n = 1; n <= TRTX4::kChannelCount; ++n) {
        if (const TVoieTrans *channel = module.GetChannel(n))
            links += static_cast<int>(channel->GetLinks().size());
    }
    return links;
}

// The bus's module with the most links, shown after another module of the bus.
void showBusiestModule(MainForm &window, TBus &bus, int rounds)
{
    TRTX4 *busiest = nullptr;
    for (TAdresse *slot : bus.GetSlots()) {
        auto *module = nodeAs<TRTX4>(slot);
        if (module && (!busiest || linkCount(*module) > linkCount(*busiest)))
            busiest = module;
    }
    if (!busiest || bus.GetChildCount() < 2)
        return;
    TRTX4 &neighbour = *bus.GetModule(busiest->GetNumber() == 1 ? 2 : 1);
    std::printf("its module with the most links (%d) after another module: mean %.2f ms\n", linkCount(*busiest),
                meanShow(window, *busiest, neighbour, rounds));
}

int lines(const std::vector<ScenarioRow> &rows)
{
    int count = 0;
    for (const ScenarioRow &row : rows)
        count += 1 + lines(row.Children);
    return count;
}

bool RackPageAndScenario(MainForm &window)
{
    constexpr int kRounds = 20;
    TCMSI *cmsi = window.State().GetCmsi(1);
    TRack *full = cmsi ? cmsi->GetRack(2) : nullptr;
    TRack *other = cmsi ? cmsi->GetRack(3) : nullptr;
    if (!full || !other)
        return false;
    // One rack at its 32 positions, as full as a rack gets.
    while (full->GetChildCount() < full->GetCapacity() || occupied(*full) < full->GetCapacity()) {
        if (!full->AddFonction(0))
            break;
    }
    std::printf("fullest rack: %d positions used\n", occupied(*full));
    std::printf("rack page of the fullest rack after another rack: mean %.2f ms\n",
                meanShow(window, *full, *other, kRounds));

    TBus *bus = nullptr;
    TBus *otherBus = nullptr;
    for (int b = 1; b <= 4; ++b) {
        TBus *candidate = cmsi->GetBus(b);
        if (!bus || occupied(*candidate) > occupied(*bus)) {
            otherBus = bus ? bus : otherBus;
            bus = candidate;
        } else if (!otherBus) {
            otherBus = candidate;
        }
    }
    if (bus && otherBus) {
        std::printf("bus page of the fullest bus (%d modules) after another bus: mean %.2f ms\n", occupied(*bus),
                    meanShow(window, *bus, *otherBus, kRounds));
        showBusiestModule(window, *bus, kRounds);
    }

    // The function or UGA whose scenario has the most lines.
    const TAdresse *largest = nullptr;
    int largestLines = -1;
    for (int n = 1; n <= TForm1::kMaxCmsi; ++n) {
        const TCMSI *c = window.State().GetCmsi(n);
        if (!c)
            continue;
        for (const TAdresse *rack : c->GetSlots()) {
            if (!rack)
                continue;
            const TAdresse *previous = nullptr;
            for (const TAdresse *node : rack->GetSlots()) {
                if (!node || node == previous)
                    continue;
                previous = node;
                const ScenarioTree tree(*node);
                const int count = lines(tree.Effects()) + lines(tree.Causes());
                if (count > largestLines) {
                    largest = node;
                    largestLines = count;
                }
            }
        }
    }
    if (!largest)
        return false;
    qint64 total = 0;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        TVScenario viewer(nullptr, *largest, window.Pictures());
        viewer.show();
        QApplication::processEvents();
        viewer.close();
        total += timer.nsecsElapsed();
    }
    std::printf("scenario viewer on %s (%d lines): mean %.2f ms\n", qPrintable(largest->TreeText()), largestLines,
                total / 1e6 / kRounds);
    return true;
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
    return RackPageAndScenario(window) ? 0 : 1;
}
