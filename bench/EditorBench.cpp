// editor_bench
//     Opens the full-size configuration of the other benchmarks in the editor's main window
//     (offscreen) and times building its tree items against LoadConfiguration with the recording
//     views of the model tests: both sides in this process, one round of each in turn; the best and
//     the median round of each side, their ratios, and the median of each round's own ratio, the
//     steadiest of them on a busy machine. Then selects every bus and rack in turn and gives
//     the mean time per page shown. Then the rack page and the scenario viewer: the fullest rack
//     (one rack filled to its 32 positions) and the fullest bus page shown in turn, each after
//     another one, and the scenario viewer opened on the function or UGA with the largest link
//     graph; mean times. The fullest bus's module with the most links is shown after another
//     module too: its five channel panels with their lists.
//
//     editor_bench [--rounds N] [--tree-only]
//
//     Instructions instead of time, which a busy machine does not change: run the tree part alone
//     under callgrind, collecting inside the two sides' rounds only, and read the inclusive count
//     of each side (it covers every round: divide by N); one command line:
//
//         valgrind --tool=callgrind --toggle-collect='*TreeRound*' --callgrind-out-file=tree.out
//             build/bin/editor_bench --tree-only --rounds 2
//         callgrind_annotate --inclusive=yes tree.out | grep TreeRound
#include "BenchData.h"
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "DataFolder.h"
#include "EditorParts.h"
#include "FullSizeProject.h"
#include "MainForm.h"
#include "ProjectText.h"
#include "Prompts.h"
#include "RecordingWindow.h"
#include "ScenarioTree.h"
#include "TForm1.h"
#include "VisuScenario.h"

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
    QString OpenFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString SaveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    bool ChoosePrinter(QWidget *, QPrinter &) override { return false; }
    int RunModal(QDialog &) override { return 0; }
    QAction *RunMenu(QMenu &, const QPoint &) override { return nullptr; }
    bool OpenDocument(const QString &) override { return true; }

private:
    static void say(const QString &text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
};

// One round of building the tree in the main window, then with the recording views, in
// microseconds, or -1 when the load failed. Not inlined: under callgrind their inclusive counts are
// the two sides' instruction counts.
Q_NEVER_INLINE qint64 EditorTreeRound(MainForm &window)
{
    QElapsedTimer timer;
    timer.start();
    if (!window.State().LoadConfiguration())
        return -1;
    return timer.nsecsElapsed() / 1000;
}

Q_NEVER_INLINE qint64 RecordingTreeRound(TForm1 &form, RecordingViews &views)
{
    views.Log.clear();
    QElapsedTimer timer;
    timer.start();
    if (!form.LoadConfiguration())
        return -1;
    return timer.nsecsElapsed() / 1000;
}

void select(MainForm &window, TAdresse &node)
{
    window.SelectNode(node);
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
    const QStringList args = app.arguments().mid(1);
    int rounds = 9;
    bool treeOnly = false;
    for (int i = 0; i < args.size(); ++i) {
        bool number = true;
        if (args[i] == QLatin1String("--tree-only"))
            treeOnly = true;
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = args[++i].toInt(&number);
        else
            number = false;
        if (!number || rounds < 1) {
            std::fprintf(stderr, "usage: editor_bench [--rounds N] [--tree-only]\n");
            return 2;
        }
    }
    const auto lockFolder = UsePrivateLockFolder();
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
    // The window the program shows, pages and editors.
    PlugEditorParts(window);
    if (!window.DatabaseOpen() || !IsLoaded(window.State().Db().LoadProject(project, false, "1.01"))) {
        std::fprintf(stderr, "the full-size configuration did not load\n");
        return 1;
    }
    window.show();
    QApplication::processEvents();

    // The two sides in turn, round after round: a spell of load on a shared machine falls on
    // both, and the best round of each is the one least disturbed.
    std::vector<qint64> editorUs;
    std::vector<qint64> recordingUs;
    {
        RecordingWindow recording;
        RecordingViews views;
        TForm1 form(recording, views, folder);
        for (int round = 0; round < rounds; ++round) {
            editorUs.push_back(EditorTreeRound(window));
            recordingUs.push_back(RecordingTreeRound(form, views));
            if (editorUs.back() < 0 || recordingUs.back() < 0) {
                std::fprintf(stderr, "the full-size configuration did not load into the tree\n");
                return 1;
            }
        }
    }
    // Each round's own ratio: its two sides ran back to back, under much the same load.
    std::vector<double> roundRatios;
    for (std::size_t i = 0; i < editorUs.size(); ++i)
        roundRatios.push_back(double(editorUs[i]) / double(std::max<qint64>(1, recordingUs[i])));
    std::sort(roundRatios.begin(), roundRatios.end());
    std::sort(editorUs.begin(), editorUs.end());
    std::sort(recordingUs.begin(), recordingUs.end());
    std::printf("tree items: %d\n", [&] {
        int items = 0;
        for (QTreeWidgetItemIterator it(window.Tree()); *it; ++it)
            ++items;
        return items;
    }());
    auto median = [](const std::vector<qint64> &sorted) { return sorted[sorted.size() / 2] / 1000.0; };
    std::printf("LoadConfiguration in the main window: best %.1f ms, median %.1f ms (%d rounds)\n"
                "LoadConfiguration with recording views: best %.1f ms, median %.1f ms\n"
                "ratio window / recording %.2f, of the medians %.2f, median of the rounds' own %.2f "
                "(target at most 2)\n",
                editorUs.front() / 1000.0, median(editorUs), rounds, recordingUs.front() / 1000.0,
                median(recordingUs), double(editorUs.front()) / double(recordingUs.front()),
                median(editorUs) / median(recordingUs), roundRatios[roundRatios.size() / 2]);
    if (treeOnly)
        return 0;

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
        window.SelectNode(*node);
        window.repaint();
    }
    const qint64 pagesUs = timer.nsecsElapsed() / 1000;
    std::printf("%zu buses and racks selected, mean %.2f ms per page\n", pages.size(),
                pages.empty() ? 0.0 : pagesUs / 1000.0 / double(pages.size()));
    return RackPageAndScenario(window) ? 0 : 1;
}
