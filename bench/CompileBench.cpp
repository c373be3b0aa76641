// compile_bench
//     Loads the full-size configuration (5 CMSI of 4 buses x 32 modules x 5 channels with 8 line
//     devices and 30 racks of 8 functions, 10 ECS of 512 zones), compiles its largest CMSI and
//     prints the compile time and image size beside the time of one plain read of the rows the
//     image takes from (each function record, the channel records bus by bus and each channel's
//     device labels read once through the database object, the zones ECS by ECS, nothing built).
#include "BenchData.h"
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classebd.h"
#include "Classecs.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "DataFolder.h"
#include "FullSizeProject.h"
#include "ConfigCompile.h"
#include "NoWindow.h"
#include "ProjectText.h"
#include "TForm1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

int elementCount(const TCMSI &cmsi)
{
    int count = 0;
    for (int r = 0; r <= TCMSI::kMaxRack; ++r) {
        if (const TRack *rack = cmsi.GetRack(r))
            count += rack->GetChildCount();
    }
    for (int b = 1; b <= TCMSI::kBusCount; ++b) {
        if (const TBus *bus = cmsi.GetBus(b))
            count += TRTX4::kChannelCount * bus->GetChildCount();
    }
    return count;
}

// Every row the image of the CMSI takes from, read once, the results thrown away.
long long plainRead(TForm1 &form, const TCMSI &cmsi)
{
    FireBEmbed &db = form.Db();
    long long rows = 0;
    db.ReadInfoBase();
    db.ReadCmsi(cmsi.GetId());
    db.GetAddressLabel(cmsi.GetId());
    rows += 3;
    for (int r = 0; r <= TCMSI::kMaxRack; ++r) {
        const TRack *rack = cmsi.GetRack(r);
        if (!rack)
            continue;
        const TAdresse *previous = nullptr;
        for (const TAdresse *node : rack->GetSlots()) {
            if (node && node != previous) {
                db.ReadFonction(node->GetId());
                ++rows;
            }
            previous = node;
        }
    }
    for (int b = 1; b <= TCMSI::kBusCount; ++b) {
        const TBus *bus = cmsi.GetBus(b);
        if (!bus)
            continue;
        rows += static_cast<long long>(db.ReadBusVoieTrans(bus->GetId()).size());
        for (int m = 1; m <= bus->GetChildCount(); ++m) {
            for (int c = 1; c <= TRTX4::kChannelCount; ++c) {
                const TVoieTrans *channel = bus->GetModule(m)->GetChannel(c);
                if (channel && channel->GetDirection() != VoieDirection::NotConfigured)
                    rows += static_cast<long long>(db.ReadDeviceLabels(channel->GetId()).size());
            }
        }
    }
    for (int e = 1; e <= TForm1::kMaxEcs; ++e) {
        const TECS *ecs = form.GetEcs(e);
        if (!ecs)
            continue;
        db.GetAddressLabel(ecs->GetId());
        rows += 1 + static_cast<long long>(db.ReadEcsZones(ecs->GetId()).size());
    }
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto lockFolder = UsePrivateLockFolder();
    QTemporaryDir work;
    const QString folder = work.path() + QLatin1Char('/');
    if (!PrepareDataFolder(folder))
        return 2;
    const QByteArrayList lines =
        FullSizeProjectLines(ProjectStatementLines(ReadWholeFile(folder + QLatin1String(kDefaultScriptName))));
    const QString project = folder + QStringLiteral("full.slv");
    if (!WriteWholeFile(project, SealProjectLines(lines)))
        return 2;

    NoWindow window;
    NoViews views;
    TForm1 form(window, views, folder);
    QElapsedTimer timer;
    timer.start();
    if (!IsLoaded(form.Db().LoadProject(project, false, "1.01")) || !form.LoadConfiguration()) {
        std::fprintf(stderr, "the full-size project could not be loaded\n");
        return 1;
    }
    std::printf("full-size configuration loaded in %lld ms\n", static_cast<long long>(timer.elapsed()));

    TCMSI *largest = nullptr;
    for (int n = 1; n <= TForm1::kMaxCmsi; ++n) {
        TCMSI *cmsi = form.GetCmsi(n);
        if (cmsi && (!largest || elementCount(*cmsi) > elementCount(*largest)))
            largest = cmsi;
    }
    if (!largest)
        return 1;

    // Best of three of each, alternated, so that neither profits alone from a warm cache.
    constexpr int kRuns = 3;
    qint64 readMs = -1;
    qint64 compileMs = -1;
    long long rows = 0;
    CompileResult result;
    for (int run = 0; run < kRuns; ++run) {
        timer.restart();
        rows = plainRead(form, *largest);
        const qint64 read = timer.elapsed();
        timer.restart();
        result = ConfigCompile(*largest).Compile(folder);
        const qint64 compile = timer.elapsed();
        if (!result.Ok) {
            std::fprintf(stderr, "compile failed: %s\n", qPrintable(result.Error));
            return 1;
        }
        readMs = readMs < 0 ? read : std::min(readMs, read);
        compileMs = compileMs < 0 ? compile : std::min(compileMs, compile);
    }
    std::printf("CMSI %d: %d functions and channels, %lld rows read\n", largest->GetNumber(), elementCount(*largest),
                rows);
    std::printf("plain read %lld ms\ncompile %lld ms, image %lld bytes, %lld non-conformity lines\n",
                static_cast<long long>(readMs), static_cast<long long>(compileMs),
                static_cast<long long>(result.Image.size()), static_cast<long long>(result.Lines.size()));
    std::printf("ratio compile / read %.2f (target at most 3)\n",
                readMs > 0 ? double(compileMs) / double(readMs) : 0.0);
    return 0;
}
