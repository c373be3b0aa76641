// model_bench
//     Builds the full-size configuration (5 CMSI of 4 buses of 32 modules of 5 channels with 8 line
//     devices each and 30 racks of 8 functions; 10 ECS of 512 zones; one link per channel) through
//     the model, as an installer would, saves it, loads the project back, and times
//     LoadConfiguration beside one plain read of every row of adresse, matricage, voietrans,
//     fonction, zone, cmsi and ecs.
#include "BenchData.h"
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "DataFolder.h"
#include "DatabaseSettings.h"
#include "LinkBook.h"
#include "NoWindow.h"
#include "TForm1.h"
#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A channel given a mode as the channel editor would: its voietrans row, then memory.
bool configure(FireBEmbed &db, TVoieTrans &channel, int direction, int kind, int modeId, const QByteArray &output)
{
    // The row is inserted before it is updated, and memory changes only once both writes have
    // succeeded; a failure leaves the channel object as it was.
    if (!db.InsertVoieTrans(channel.GetId()) ||
        !db.UpdateVoieTrans(channel.GetId(), "IdMode = " + QByteArray::number(modeId) + ", ModeSortie = '" + output + "'"))
        return false;
    channel.SetDirection(direction);
    channel.SetKind(kind);
    // Only an output gets a mode in memory here; for an input the mode is just the IdMode in its
    // row.
    if (direction == VoieDirection::Sortie)
        channel.SetMode(VoieMode::Rupture);
    return true;
}

// Within a CMSI the racks are filled before the buses, because each channel is linked to a
// function that must exist by then. A false return leaves in place what was added so far.
bool build(TForm1 &form)
{
    FireBEmbed &db = form.Db();
    for (int n = 1; n <= 10; ++n) {
        TECS *ecs = form.AddEcs(n);
        for (int z = 0; ecs && z < TECS::kMaxZone; ++z) {
            if (!ecs->AddZone(0))
                return false;
        }
    }
    for (int n = 1; n <= TForm1::kMaxCmsi; ++n) {
        TCMSI *cmsi = form.AddCmsi(n);
        if (!cmsi)
            return false;
        std::vector<TFonction *> functions;
        for (int r = 1; r <= TCMSI::kMaxRack; ++r) {
            // Rack 1 is used without being added, so AddCmsi must already have provided it; each
            // AddRack call is expected to create rack r.
            if (r > 1 && !cmsi->AddRack())
                return false;
            TRack &rack = *cmsi->GetRack(r);
            // A rack smaller than eight is filled to its capacity: with 4 positions, min(8, 4)
            // gives 4 functions.
            const int count = std::min(8, rack.GetCapacity());
            for (int p = 1; p <= count; ++p) {
                if (!rack.AddFonction(0))
                    return false;
                functions.push_back(nodeAs<TFonction>(rack.GetChild(p)));
            }
        }
        std::size_t next = 0;
        for (int b = 1; b <= TCMSI::kBusCount; ++b) {
            TBus &bus = *cmsi->GetBus(b);
            for (int m = 1; m <= TBus::kMaxModule; ++m) {
                if (!bus.AddModule())
                    return false;
                TRTX4 &module = *bus.GetModule(m);
                for (int c = 1; c <= TRTX4::kChannelCount; ++c) {
                    // The channels come with the module; nothing is added for them here.
                    TVoieTrans &channel = *module.GetChannel(c);
                    for (int d = 1; d <= 8; ++d) {
                        if (db.InsertKVEB(d, channel.GetId(), "KVEB") < 0)
                            return false;
                    }
                    // Odd channels are position inputs, even ones DAS outputs; each drives or is
                    // driven by one function.
                    const bool input = c % 2 == 1;
                    const bool ok = input ? configure(db, channel, VoieDirection::Entree, VoieKind::CP, 5, "entree")
                                          : configure(db, channel, VoieDirection::Sortie, VoieKind::Das, 1, "rupture");
                    // Functions are handed out in creation order and start over when they run out:
                    // with 236 functions, channel 237 would get the first one again.
                    TFonction &function = *functions[next++ % functions.size()];
                    // A failed configure short-circuits the test, so no link is made for a channel
                    // whose row was not written.
                    if (!ok || !TAdresse::Link(function, &channel, input ? kInputSide : kOutputSide))
                        return false;
                }
            }
        }
    }
    return true;
}

// Every column of every row, each read as its own kind.
qint64 plainRead(const QString &folder)
{
    // TextColumns holds 1-based positions in SELECT * order; every other column is read as an
    // integer.
    struct Table {
        const char *Name;
        std::vector<int> TextColumns;
    };
    // The positions follow each table's column order, so a column added or moved before a text
    // column needs a change here.
    const Table tables[] = {
        {"adresse", {5}}, {"matricage", {}}, {"voietrans", {3, 8}}, {"fonction", {}},
        {"zone", {}},     {"cmsi", {4, 5, 7}}, {"ecs", {}},
    };
    fb::Database db;
    db.Connect(QFile::encodeName(folder + QLatin1String(kDatabaseFileName)), "SYSDBA", DatabasePassword());
    // The separate connection is opened before the clock starts, so only the transaction, the
    // queries and the fetches are timed.
    QElapsedTimer timer;
    timer.start();
    fb::Transaction tr(db);
    tr.Start();
    qint64 values = 0;
    for (const Table &table : tables) {
        fb::Statement st(db, tr);
        st.Execute(QByteArray("SELECT * FROM ") + table.Name);
        while (st.Fetch()) {
            for (int c = 1; c <= st.ColumnCount(); ++c) {
                const bool text = std::find(table.TextColumns.begin(), table.TextColumns.end(), c) != table.TextColumns.end();
                // A text adds its length, a number adds 1 when it is not zero, and a null adds
                // nothing: 'dm', 9 and 0 together add 3.
                values += text ? st.Text(c).value_or(QByteArray()).size() : st.Int(c).value_or(0) != 0;
            }
        }
        st.Close();
    }
    tr.Commit();
    const qint64 elapsed = timer.nsecsElapsed() / 1000;
    // The sum cannot be negative, so this prints nothing; it gives the values read a use after the
    // loop.
    if (values < 0)
        std::printf("\n");
    return elapsed;
}

} // namespace

// Exit code 2 means that the set-up failed, 1 that a later step did.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the form, so the lock folder is removed only after the form and its database
    // are gone.
    const auto lockFolder = UsePrivateLockFolder();
    QTemporaryDir work;
    const QString folder = work.path() + QLatin1Char('/');
    if (!PrepareDataFolder(folder))
        return 2;
    NoWindow window;
    NoViews views;
    TForm1 form(window, views, folder);
    if (!form.Db().Connected() ||
        !IsLoaded(form.Db().LoadProject(folder + QLatin1String(kDefaultScriptName), false, "1.01")))
        return 2;

    QElapsedTimer timer;
    timer.start();
    if (!build(form)) {
        std::fprintf(stderr, "the model refused the full-size configuration\n");
        return 1;
    }
    std::printf("built through the model in %lld ms\n", static_cast<long long>(timer.elapsed()));
    const QString project = folder + QStringLiteral("full.slv");
    timer.restart();
    if (!form.Db().SaveProject(project))
        return 1;
    std::printf("saved in %lld ms (%lld bytes)\n", static_cast<long long>(timer.elapsed()),
                static_cast<long long>(QFileInfo(project).size()));
    timer.restart();
    // The saved file is loaded back into the same database, so the configuration timed below has
    // been through a save and a load.
    if (!IsLoaded(form.Db().LoadProject(project, false, "1.01")))
        return 1;
    std::printf("project loaded back in %lld ms\n", static_cast<long long>(timer.elapsed()));

    // Best of three for both.
    qint64 loadUs = -1;
    // -1 marks that no round has been timed yet; a plain minimum with it would stay at -1.
    qint64 readUs = -1;
    for (int round = 0; round < 3; ++round) {
        timer.restart();
        if (!form.LoadConfiguration())
            return 1;
        const qint64 load = timer.nsecsElapsed() / 1000;
        loadUs = loadUs < 0 ? load : std::min(loadUs, load);
        const qint64 read = plainRead(folder);
        readUs = readUs < 0 ? read : std::min(readUs, read);
    }
    int nodes = 0;
    int links = 0;
    for (int n = 1; n <= TForm1::kMaxCmsi; ++n) {
        // GetCmsi(n) is used unchecked because build fails unless every CMSI up to kMaxCmsi was
        // added.
        for (int b = 1; b <= TCMSI::kBusCount; ++b) {
            for (const TAdresse *module : form.GetCmsi(n)->GetBus(b)->GetSlots()) {
                nodes += 1 + module->GetChildCount();
                // Links are counted from the channel's side only, so a link between a function and
                // a channel counts once.
                for (const TAdresse *channel : module->GetSlots())
                    links += static_cast<int>(LinkBook::Partners(*channel).size());
            }
        }
    }
    std::printf("tree: %d modules and channels, %d links\n", nodes, links);
    std::printf("LoadConfiguration %.1f ms\nplain read of adresse, matricage, voietrans, fonction, zone, cmsi, ecs %.1f ms\n"
                "ratio load / plain read %.2f (target at most 5)\n",
                loadUs / 1000.0, readUs / 1000.0, readUs > 0 ? double(loadUs) / double(readUs) : 0.0);
    return 0;
}
