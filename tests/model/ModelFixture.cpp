/*
 * Gives tests a project held both as database rows and as a tree of nodes in memory, and checks
 * that the two agree. The constructor loads the default configuration; the builders then find or
 * add elements on demand and throw when the model refuses one. Channel and function kinds are
 * written to the row first and to the object next. checkConsistency compares tree, views, links
 * and rows after an operation. describeTree, taken before and after and handed to treeDifference,
 * shows what an operation changed. FailWrites makes chosen writes fail, so that error paths can be
 * exercised.
 */
#include "ModelFixture.h"

#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "Cp1252.h"
#include "ElementEdit.h"
#include "LinkBook.h"
#include "ModelEdit.h"
#include "ProjectText.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

// Failure is reported by an exception, because GoogleTest's ASSERT macros return from the
// enclosing function and cannot be used in a constructor.
ModelFixture::ModelFixture()
{
    State = std::make_unique<TForm1>(Window, Views, Data.Folder());
    // Connected is tested first, so no load is tried without a connection. The rows must be in the
    // database before LoadConfiguration builds the tree from them.
    if (!State->Db().Connected() || !IsLoaded(State->Db().LoadProject(Data.DefaultScript(), false, "1.01")))
        throw std::runtime_error("the default configuration did not load");
    State->LoadConfiguration();
    // Messages raised while loading are dropped, so that a test finds just those its own actions
    // cause.
    Window.Messages.clear();
}

ModelFixture::~ModelFixture() = default;

// Turns a refused statement into an exception that carries the SQL text, so a setup step cannot
// fail unnoticed.
void ModelFixture::Execute(const QByteArray &sql)
{
    if (!Db().ExecuteSql(sql))
        throw std::runtime_error(("statement refused: " + sql).toStdString());
}

// Reloads the project from the default script's INSERT lines followed by the given ones.
// ASSERT_TRUE leaves this method alone, not the calling test, so a caller that depends on the load
// should look at HasFatalFailure afterwards.
void ModelFixture::LoadProjectRows(const QByteArrayList &extra)
{
    QFile defaults(Data.DefaultScript());
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    QByteArrayList lines;
    for (QByteArray line : defaults.readAll().split('\n')) {
        // Trimming removes the carriage return of a Windows line ending as well as any
        // indentation, which would otherwise defeat the test on the first word.
        line = line.trimmed();
        if (line.startsWith("INSERT"))
            lines.append(line);
    }
    // The extra rows come last, so they can refer to rows of the default script.
    lines += extra;
    const QString path = Folder() + QStringLiteral("rows.slv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SealProjectLines(lines));
    // Closing flushes the buffered bytes; the load below opens the file by its path and could
    // otherwise read a truncated project.
    file.close();
    ASSERT_TRUE(IsLoaded(Db().LoadProject(path, false, "1.01")));
    // Cleared between the two loads, so that Messages afterwards holds what LoadConfiguration
    // reported about the rows and nothing from LoadProject.
    Window.Messages.clear();
    ASSERT_TRUE(Form().LoadConfiguration());
}

// Returns the existing CMSI when entry n is taken and adds one otherwise, so repeated calls with
// the same number give the same object.
TCMSI &ModelFixture::Cmsi(int n)
{
    if (TCMSI *cmsi = Form().GetCmsi(n))
        return *cmsi;
    TCMSI *cmsi = Form().AddCmsi(n);
    if (!cmsi)
        throw std::runtime_error("CMSI not added");
    return *cmsi;
}

// Find-or-add like Cmsi: a test can name an ECS by number without caring whether the default
// configuration already holds it.
TECS &ModelFixture::Ecs(int n)
{
    if (TECS *ecs = Form().GetEcs(n))
        return *ecs;
    TECS *ecs = Form().AddEcs(n);
    if (!ecs)
        throw std::runtime_error("ECS not added");
    return *ecs;
}

// Makes rack r exist. Rack 0 has its own creation call; the others are added one at a time, since
// AddRack takes no number.
TRack &ModelFixture::Rack(TCMSI &cmsi, int r)
{
    if (r == 0 && !cmsi.GetRack(0) && !cmsi.CreateRackZero())
        throw std::runtime_error("rack 0 not created");
    // Asking for a high rack can therefore add several on the way. The loop relies on AddRack
    // failing once no more fit, which ends it with an exception when r is out of reach.
    while (!cmsi.GetRack(r)) {
        if (!cmsi.AddRack())
            throw std::runtime_error("rack not added");
    }
    return *cmsi.GetRack(r);
}

// Appends a module to a bus that must already exist, since the result of GetBus is dereferenced
// unchecked.
TRTX4 &ModelFixture::Module(TCMSI &cmsi, int bus)
{
    TBus &b = *cmsi.GetBus(bus);
    if (!b.AddModule())
        throw std::runtime_error("module not added");
    // Modules are numbered from 1, so the count after the addition is the new one's number: a bus
    // that held 2 now counts 3, and GetModule(3) is returned.
    return *b.GetModule(b.GetChildCount());
}

// Adds a function at a position counted from 1. The position must be the actual slot, because the
// new node is read back from it.
TFonction &ModelFixture::Function(TRack &rack, int position, int kind)
{
    if (!rack.AddFonction(position))
        throw std::runtime_error("function not added");
    auto *function = nodeAs<TFonction>(rack.GetChild(position));
    // The row and the object are rewritten only when the kind that AddFonction chose is not the
    // one asked for.
    if (kind != function->GetKind())
        SetKind(*function, kind);
    return *function;
}

// The UGA is read back from the given position, so this needs an explicit slot; NextUga is the
// variant that lets the rack choose.
TUGA &ModelFixture::Uga(TRack &rack, int position)
{
    if (!rack.AddUGA(position))
        throw std::runtime_error("UGA not added");
    return *nodeAs<TUGA>(rack.GetChild(position));
}

TZone &ModelFixture::Zone(TECS &ecs, int n)
{
    if (!ecs.AddZone(n))
        throw std::runtime_error("zone not added");
    return *ecs.GetZone(n);
}

// Appends a function to the first rack from 2 upwards that has room, creating racks as needed. The
// loop has no bound of its own: when the CMSI is full, Rack throws and ends it.
TFonction &ModelFixture::NextFunction(TCMSI &cmsi, int kind, bool filDeLEau)
{
    for (int r = 2;; ++r) {
        TRack &rack = Rack(cmsi, r);
        if (rack.GetChildCount() < rack.GetCapacity()) {
            TFonction &function = Function(rack, rack.GetChildCount() + 1, kind);
            if (filDeLEau)
                SetFilDeLEau(function);
            return function;
        }
    }
}

// Same search as NextFunction, but here a refused AddUGA is what moves it on to the next rack,
// because a UGA needs four aligned slots and a free slot count alone would not tell whether it
// fits.
TUGA &ModelFixture::NextUga(TCMSI &cmsi)
{
    for (int r = 2;; ++r) {
        TRack &rack = Rack(cmsi, r);
        // Position 0 leaves the choice of place to the rack. The last slot is then read back: a
        // UGA is held by each of its four slots, so the last of them leads to the same object as
        // the first.
        if (rack.AddUGA(0))
            return *nodeAs<TUGA>(rack.GetChild(rack.GetChildCount()));
    }
}

// Puts 8 UGA in each of racks 2 to 9. At four slots each that is 32 slots per rack and 256 in all.
// The racks must have room for them, otherwise it throws part of the way through, leaving the UGA
// already added.
void ModelFixture::FillFunctionUnits(TCMSI &cmsi)
{
    for (int r = 2; r <= 9; ++r) {
        TRack &rack = Rack(cmsi, r);
        for (int i = 0; i < 8; ++i) {
            if (!rack.AddUGA(0))
                throw std::runtime_error("UGA not added");
        }
    }
}

// Removes rack 0 through ElementEdit, as an edit of the CMSI. The change record carries every
// option along with RackZero, so the current values are read from the database first; leaving one
// out would submit a default in its place.
bool removeRackZero(TCMSI &cmsi)
{
    FireBEmbed &db = cmsi.Form().Db();
    const TInfoCMSI row = db.ReadCmsi(cmsi.GetId());
    CmsiChange change;
    change.Label = fromCp1252(db.GetAddressLabel(cmsi.GetId()));
    change.Sortie12 = row.Sortie12 != 0;
    change.BlocETEhiver = row.BlocETEhiver != 0;
    change.MaskAno = row.MaskAno != 0;
    change.MaskDgt = row.MaskDgt != 0;
    change.Code2 = row.CodNiv2;
    change.Code3 = row.CodNiv3;
    change.OptionLogo = row.OptionLogo;
    const QStringList values = row.ImageLogo.split(QLatin1Char('-'));
    // ImageLogo holds numbers separated by dashes: "1-0-3" fills the first three entries with 1, 0
    // and 3. The double bound ignores surplus values and leaves entries without a value at their
    // default; text that is not a number becomes 0.
    for (std::size_t i = 0; i < change.Logo.size() && i < static_cast<std::size_t>(values.size()); ++i)
        change.Logo[i] = static_cast<unsigned char>(values[static_cast<qsizetype>(i)].toInt());
    change.RackZero = false;
    // Any outcome other than Applied counts as failure, so a caller has to test the result before
    // relying on the rack being gone.
    return ElementEdit(cmsi.Form()).Apply(cmsi, change, true) == EditOutcome::Applied;
}

// Gives a channel its direction, kind and mode in both the voietrans row and the object. The
// database comes first, so a refused write throws before the object has changed.
void configureChannel(TVoieTrans &channel, int direction, int kind, int mode)
{
    FireBEmbed &db = channel.Form().Db();
    int modeId = 0;
    switch (direction) {
    case VoieDirection::Sortie:
        // For an output the identifier follows from the kind: kind 3 gives 4. The other directions
        // pick from fixed values, and an unknown direction leaves 0.
        modeId = kind + 1;
        break;
    case VoieDirection::Entree:
        modeId = kind == VoieKind::DM ? 9 : kind == VoieKind::CP ? 5 : kind == VoieKind::EntreeNS ? 12 : 10;
        break;
    case VoieDirection::Commande:
        modeId = kind == VoieKind::Alimentation ? 25 : 23;
        break;
    case VoieDirection::Systeme:
        modeId = 14;
        break;
    default:
        break;
    }
    const char *modes[] = {"rupture", "emission", "impulsionnel"};
    // Only these two directions have a mode. For them mode must be 0, 1 or 2, as it indexes the
    // table unchecked; for the others it is ignored and the row stores "entree".
    const bool output = direction == VoieDirection::Sortie || direction == VoieDirection::Systeme;
    const QByteArray outputMode = output ? modes[mode] : "entree";
    // A negative identifier means that the channel has no row yet. It has to be inserted first,
    // because an SQL UPDATE that matches no row succeeds without storing anything.
    if (db.ReadVoieTrans(channel.GetId()).IDVOIETRANS < 0 && !db.InsertVoieTrans(channel.GetId()))
        throw std::runtime_error("voietrans row not inserted");
    if (!db.UpdateVoieTrans(channel.GetId(),
                            "IdMode = " + QByteArray::number(modeId) + ", ModeSortie = '" + outputMode + "'"))
        throw std::runtime_error("voietrans row not updated");
    channel.SetDirection(direction);
    if (output)
        channel.SetMode(mode);
    channel.SetKind(kind);
}

// Changes the kind in the fonction row and then in the object, so a refused write leaves the
// object as it was.
void setFunctionKind(TFonction &function, int kind)
{
    // Indexed by kind, which must lie in 0 to 9: kind 0 is stored as 4 and kind 4 as 7. The value
    // 9 is absent because checkConsistency expects it on the rows of UGA alone.
    static const int types[] = {4, 3, 6, 1, 7, 5, 8, 10, 12, 13};
    FireBEmbed &db = function.Form().Db();
    if (!db.UpdateFonction(function.GetId(), "IDTypeFonction = " + QByteArray::number(types[kind])))
        throw std::runtime_error("function type not written");
    function.SetKind(kind);
}

// Counts the matricage rows for one ordered pair. Swapping the arguments asks about the opposite
// direction, so a test can tell a reversed link from a missing one, and a count above 1 reveals a
// duplicate.
QByteArray linkRowsQuery(const TAdresse &master, const TAdresse &slave)
{
    return "SELECT COUNT(*) FROM matricage WHERE AdresseMaitre = " + QByteArray::number(master.GetId()) +
           " AND AdresseEsclave = " + QByteArray::number(slave.GetId());
}

void ModelFixture::Configure(TVoieTrans &channel, int direction, int kind, int mode)
{
    configureChannel(channel, direction, kind, mode);
}

void ModelFixture::SetKind(TFonction &function, int kind)
{
    setFunctionKind(function, kind);
}

// Writes the row alone; the function object passed in is not updated here.
void ModelFixture::SetFilDeLEau(TFonction &function)
{
    if (!Db().UpdateFonction(function.GetId(), "FDO = 1"))
        throw std::runtime_error("FDO not written");
}

// Arms the failure of one sort of write, replacing the one armed before; an empty what disarms it.
// For example, "insert" with type 5 and number 2 refuses just the adresse inserts with IdType 5
// and Adresse 2. The values "link" and "counter" ignore type and number. For "update" the type is
// that of the old row but the number is the new one, so a row going from 3 to 2 is caught by
// number 2, not 3.
void ModelFixture::FailWrites(const QByteArray &what, int type, int number)
{
    // A row of failctl names the writes that fail: all of a kind, or only those of adresse rows
    // of one IdType and number.
    static const char *const setup[] = {
        "CREATE TABLE failctl (what VARCHAR(10), typ INTEGER, num INTEGER)",
        "CREATE EXCEPTION model_test_failure 'refused for the test'",
        "CREATE TRIGGER fail_adresse_insert FOR adresse BEFORE INSERT AS BEGIN "
        "IF (EXISTS (SELECT 1 FROM failctl WHERE what = 'insert' AND (typ IS NULL OR typ = NEW.IdType) "
        "AND (num IS NULL OR num = NEW.Adresse))) THEN EXCEPTION model_test_failure; END",
        "CREATE TRIGGER fail_adresse_update FOR adresse BEFORE UPDATE AS BEGIN "
        "IF (EXISTS (SELECT 1 FROM failctl WHERE what = 'update' AND (typ IS NULL OR typ = OLD.IdType) "
        "AND (num IS NULL OR num = NEW.Adresse))) THEN EXCEPTION model_test_failure; END",
        "CREATE TRIGGER fail_adresse_delete FOR adresse BEFORE DELETE AS BEGIN "
        "IF (EXISTS (SELECT 1 FROM failctl WHERE what = 'delete' AND (typ IS NULL OR typ = OLD.IdType) "
        "AND (num IS NULL OR num = OLD.Adresse))) THEN EXCEPTION model_test_failure; END",
        "CREATE TRIGGER fail_matricage FOR matricage BEFORE INSERT OR DELETE AS BEGIN "
        "IF (EXISTS (SELECT 1 FROM failctl WHERE what = 'link')) THEN EXCEPTION model_test_failure; END",
        "CREATE TRIGGER fail_counter BEFORE ALTER SEQUENCE AS BEGIN "
        "IF (EXISTS (SELECT 1 FROM failctl WHERE what = 'counter')) THEN EXCEPTION model_test_failure; END",
    };
    // The triggers are created once per fixture, as a second CREATE of the same name would be
    // refused. They look into failctl at each write, so later calls need only change its row.
    if (!FailuresInstalled) {
        // The order of the statements matters: the table and the exception must exist before the
        // triggers that name them.
        for (const char *statement : setup)
            Execute(statement);
        FailuresInstalled = true;
    }
    Execute("DELETE FROM failctl");
    if (what.isEmpty())
        return;
    // A negative argument becomes NULL, which the triggers read as "any".
    auto value = [](int v) { return v < 0 ? QByteArray("NULL") : QByteArray::number(v); };
    Execute("INSERT INTO failctl VALUES ('" + what + "', " + value(type) + ", " + value(number) + ")");
}

// The cast is unchecked: the node must have a view, and that view must be a RecordingView, as in
// the trees this fixture builds.
RecordingView &viewOf(const TAdresse &node)
{
    return static_cast<RecordingView &>(*node.GetTreeNode());
}

// Consistency --------------------------------------------------------------------------------------

namespace {

// Functions and UGA share one address type; in the database they are told apart by IDTypeFonction
// in the fonction table. A type with no counterpart gives -1.
int dbTypeOf(NodeType type)
{
    switch (type) {
    case NodeType::CMSI:
        return DbAdresseType::CMSI;
    case NodeType::ECS:
        return DbAdresseType::ECS;
    case NodeType::Bus:
        return DbAdresseType::Bus;
    case NodeType::Rack:
        return DbAdresseType::Rack;
    case NodeType::RTX4:
        return DbAdresseType::RTX4;
    case NodeType::Voie:
        return DbAdresseType::Voie;
    case NodeType::Fonction:
    case NodeType::UGA:
        return DbAdresseType::Fonction;
    case NodeType::Zone:
        return DbAdresseType::Zone;
    default:
        return -1;
    }
}

// Collects the occupied entries, CMSI before ECS. The pointers are borrowed; the form's tables
// keep ownership.
std::vector<TAdresse *> roots(const TForm1 &form)
{
    std::vector<TAdresse *> out;
    for (const NodePtr &cmsi : form.TabCMSI)
        if (cmsi)
            out.push_back(cmsi.get());
    for (const NodePtr &ecs : form.TabECS)
        if (ecs)
            out.push_back(ecs.get());
    return out;
}

// Visits a node before its children, and each child once. A UGA appears in four slots of its rack,
// so without the set it would be visited four times and its links counted four times over.
void walk(TAdresse &node, const std::function<void(TAdresse &)> &visit)
{
    visit(node);
    std::set<TAdresse *> seen;
    for (TAdresse *child : node.GetSlots()) {
        if (child && seen.insert(child).second)
            walk(*child, visit);
    }
}

// Drops order and duplicates, so the comparison does not depend on how the database returns its
// rows.
std::set<QByteArray> asSet(const QByteArrayList &rows)
{
    return {rows.begin(), rows.end()};
}

// Writes a link as master identifier, arrow, slave identifier, such as "12->40". Rows of matricage
// are brought to the same form so that both can be compared as text.
QString pairText(const TAdresse &master, const TAdresse &slave)
{
    return QStringLiteral("%1->%2").arg(master.GetId()).arg(slave.GetId());
}

} // namespace

// Returns one line for each disagreement, and an empty list when tree, views and rows match. It
// keeps going after a problem, so a single run shows the whole extent of the damage. Nothing is
// modified, which allows a call after every step of a test.
QStringList checkConsistency(TForm1 &form, ModelFixture &fixture)
{
    QStringList problems;
    auto fail = [&problems](const QString &text) { problems.append(text); };

    std::set<const TAdresse *> nodes;
    std::set<const NodeView *> views;
    // Multisets, because a link held twice must not pass for a single one.
    std::multiset<QString> linksFromMasters;
    std::multiset<QString> linksFromSlaves;
    std::set<QByteArray> expectedRows;
    std::set<int> functionIds, ugaIds, zoneIds, ecsIds, cmsiIds, channelIds;

    for (int n = 1; n <= TForm1::kMaxCmsi; ++n) {
        if (TCMSI *cmsi = form.GetCmsi(n); cmsi && cmsi->GetNumber() != n)
            fail(QStringLiteral("CMSI in entry %1 has number %2").arg(n).arg(cmsi->GetNumber()));
    }
    for (int n = 1; n <= TForm1::kMaxEcs; ++n) {
        if (TECS *ecs = form.GetEcs(n); ecs && ecs->GetNumber() != n)
            fail(QStringLiteral("ECS in entry %1 has number %2").arg(n).arg(ecs->GetNumber()));
    }
    const auto rootList = roots(form);
    int cmsiCount = 0, ecsCount = 0;
    for (TAdresse *root : rootList)
        (root->GetType() == NodeType::CMSI ? cmsiCount : ecsCount)++;
    // The form's counters stand one above the number of elements: with 2 CMSI, NbCMSI must be 3.
    if (form.NbCMSI != cmsiCount + 1 || form.NbECS != ecsCount + 1)
        fail(QStringLiteral("root counts %1 and %2 for %3 CMSI and %4 ECS")
                 .arg(form.NbCMSI)
                 .arg(form.NbECS)
                 .arg(cmsiCount)
                 .arg(ecsCount));

    for (TAdresse *root : rootList) {
        walk(*root, [&](TAdresse &node) {
            const QString name = node.TreeText();
            nodes.insert(&node);
            views.insert(node.GetTreeNode());
            if (node.GetId() <= 0)
                fail(name + QStringLiteral(": identifier %1").arg(node.GetId()));
            if (viewOf(node).Text != node.TreeText())
                fail(name + QStringLiteral(": item shows \"%1\"").arg(viewOf(node).Text));
            const TAdresse *parent = node.GetParent();
            // Built as "id|type|parent|number", in the column order of the adresse query further
            // down, with parent 0 for a root. Changing the order in one place without the other
            // would make every row look wrong.
            expectedRows.insert(QByteArray::number(node.GetId()) + '|' + QByteArray::number(dbTypeOf(node.GetType())) +
                                '|' + QByteArray::number(parent ? parent->GetId() : 0) + '|' +
                                QByteArray::number(node.GetNumber()));
            switch (node.GetType()) {
            case NodeType::CMSI:
                cmsiIds.insert(node.GetId());
                if (static_cast<TCMSI &>(node).GetFunctionCount() > TCMSI::kMaxFunctionUnits + 4)
                    fail(name + QStringLiteral(": too many function units"));
                break;
            case NodeType::ECS:
                ecsIds.insert(node.GetId());
                break;
            case NodeType::Voie:
                channelIds.insert(node.GetId());
                break;
            case NodeType::Fonction:
                functionIds.insert(node.GetId());
                break;
            case NodeType::UGA:
                ugaIds.insert(node.GetId());
                break;
            case NodeType::Zone:
                zoneIds.insert(node.GetId());
                break;
            default:
                break;
            }

            // Slots: parent pointers, numbers from positions, a UGA on four aligned slots.
            const auto &cells = node.GetSlots();
            // A CMSI keeps the places of its buses and of rack 0 even when they are empty.
            const bool rackZeroPlace = node.GetType() == NodeType::CMSI && cells.size() == TCMSI::kRackZeroSlot;
            if (!cells.empty() && !cells.back() && !rackZeroPlace)
                fail(name + QStringLiteral(": slot list ends with an empty slot"));
            if (node.GetType() == NodeType::CMSI && cells.size() < TCMSI::kRackZeroSlot)
                fail(name + QStringLiteral(": no place for rack 0"));
            const int limit = node.GetType() == NodeType::CMSI ? 35 : node.GetCapacity();
            if (node.GetChildCount() > limit)
                fail(name + QStringLiteral(": %1 slots").arg(node.GetChildCount()));
            for (std::size_t i = 0; i < cells.size(); ++i) {
                TAdresse *child = cells[i];
                // Holes are accepted in most lists but not in a bus or a module, whose children
                // must be contiguous.
                if (!child) {
                    if (node.GetType() == NodeType::Bus || node.GetType() == NodeType::RTX4)
                        fail(name + QStringLiteral(": hole at %1").arg(i + 1));
                    continue;
                }
                if (child->GetParent() != &node)
                    fail(child->TreeText() + QStringLiteral(": wrong parent"));
                // The parent is checked for each slot, but the checks below run only for the slot
                // where the child first appears, so a UGA is reported once.
                const auto first = std::find(cells.begin(), cells.end(), child) - cells.begin();
                if (static_cast<std::size_t>(first) != i)
                    continue;
                // A child's number must follow from its place, counted from 1, by the same rule
                // that ModelEdit uses.
                if (child->GetNumber() != ModelEdit::NumberAt(node, static_cast<int>(i) + 1))
                    fail(child->TreeText() + QStringLiteral(": number %1 at slot %2").arg(child->GetNumber()).arg(i + 1));
                const auto count = std::count(cells.begin(), cells.end(), child);
                if (child->GetType() == NodeType::UGA) {
                    // A UGA may start at index 0, 4, 8 and so on: one on indexes 4 to 7 passes,
                    // one on 2 to 5 does not. The size test comes before the three lookups and
                    // keeps them inside the list.
                    const bool aligned = i % 4 == 0 && i + 4 <= cells.size() && cells[i + 1] == child &&
                                         cells[i + 2] == child && cells[i + 3] == child;
                    if (count != 4 || !aligned)
                        fail(child->TreeText() + QStringLiteral(": UGA slots"));
                } else if (count != 1) {
                    fail(child->TreeText() + QStringLiteral(": in %1 slots").arg(count));
                }
            }
            if (auto *rack = nodeAs<TRack>(&node)) {
                // Display numbers counted apart for functions and UGA.
                int functions = 0, ugas = 0;
                // The repeated slots of a UGA are skipped, so it counts once. Four functions, a
                // UGA and another function must show 1, 2, 3, 4, then 1 for the UGA, then 5.
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    if (!cells[i] || (i > 0 && cells[i - 1] == cells[i]))
                        continue;
                    const int expected = cells[i]->GetType() == NodeType::UGA ? ++ugas : ++functions;
                    if (cells[i]->GetPosition() != expected)
                        fail(cells[i]->TreeText() + QStringLiteral(": position %1, expected %2")
                                                        .arg(cells[i]->GetPosition())
                                                        .arg(expected));
                }
                int occupied = 0;
                // Here slots are counted, not nodes: a UGA adds four. The counters of the four
                // cards must add up to the same figure.
                for (const TAdresse *cell : cells)
                    occupied += cell ? 1 : 0;
                int counted = 0;
                for (int c = 0; c < 4; ++c)
                    counted += rack->GetCardCount(c);
                if (counted != occupied)
                    fail(name + QStringLiteral(": card counters"));
                if (rack->GetNumber() == 0 && occupied != 32)
                    fail(name + QStringLiteral(": rack 0 holds %1 positions").arg(occupied));
            }

            // Links: each on both ends, once.
            if (LinkBook::IsLinkable(node)) {
                for (TAdresse *partner : LinkBook::Partners(node)) {
                    // Each link is met twice, once from either end, and is written master first
                    // both times. A link from 12 to 40 adds "12->40" to one set when 12 is visited
                    // and to the other when 40 is, so sound links leave the sets equal.
                    const bool master = LinkBook::IsMaster(node, *partner);
                    const bool slave = LinkBook::IsMaster(*partner, node);
                    if (!master && !slave)
                        fail(name + QStringLiteral(": partner %1 holds no link back").arg(partner->TreeText()));
                    if (master)
                        linksFromMasters.insert(pairText(node, *partner));
                    if (slave)
                        linksFromSlaves.insert(pairText(*partner, node));
                    if (LinkBook::CrossesCmsi(node, *partner))
                        fail(name + QStringLiteral(": link crosses CMSI"));
                }
            }
        });
    }

    if (linksFromMasters != linksFromSlaves)
        fail(QStringLiteral("links seen from masters and slaves differ"));
    std::multiset<QString> rows;
    for (const QByteArray &row : fixture.Rows("SELECT AdresseMaitre, AdresseEsclave FROM matricage"))
        rows.insert(QString::fromLatin1(row).replace(QLatin1Char('|'), QStringLiteral("->")));
    // Compared with the masters' side alone, as a difference between the two sides has been
    // reported above. The multiset also exposes a link stored in two rows.
    if (rows != linksFromMasters) {
        QStringList memory(linksFromMasters.begin(), linksFromMasters.end());
        QStringList stored(rows.begin(), rows.end());
        fail(QStringLiteral("matricage {%1} but memory {%2}").arg(stored.join(u' '), memory.join(u' ')));
    }

    // Rows mirror memory.
    const auto adresse = asSet(fixture.Rows("SELECT IDAdresse, IdType, Parent, Adresse FROM adresse WHERE IdType <> 10"));
    // Both directions are checked, so a row that was never written and one left behind after a
    // deletion are each named.
    for (const QByteArray &row : expectedRows) {
        if (!adresse.count(row))
            fail(QStringLiteral("no adresse row ") + QString::fromLatin1(row));
    }
    for (const QByteArray &row : adresse) {
        if (!expectedRows.count(row))
            fail(QStringLiteral("adresse row without node ") + QString::fromLatin1(row));
    }
    for (const QByteArray &row : fixture.Rows("SELECT Parent FROM adresse WHERE IdType = 10")) {
        if (!channelIds.count(row.toInt()))
            fail(QStringLiteral("line device under %1, not a channel").arg(QString::fromLatin1(row)));
    }
    auto idsOf = [&fixture](const QByteArray &sql) {
        std::set<int> ids;
        for (const QByteArray &row : fixture.Rows(sql))
            ids.insert(row.toInt());
        return ids;
    };
    // The fonction table holds functions and UGA together, hence the union; the next query then
    // checks that type 9 marks exactly the UGA.
    std::set<int> allFunctions = functionIds;
    allFunctions.insert(ugaIds.begin(), ugaIds.end());
    if (idsOf("SELECT IDFonction FROM fonction") != allFunctions)
        fail(QStringLiteral("fonction rows differ from the functions and UGA"));
    if (idsOf("SELECT IDFonction FROM fonction WHERE IDTypeFonction = 9") != ugaIds)
        fail(QStringLiteral("UGA rows differ from the UGA"));
    if (idsOf("SELECT IdZone FROM zone") != zoneIds)
        fail(QStringLiteral("zone rows differ from the zones"));
    if (idsOf("SELECT IdECS FROM ecs") != ecsIds)
        fail(QStringLiteral("ecs rows differ from the ECS"));
    if (idsOf("SELECT IdCMSI FROM cmsi") != cmsiIds)
        fail(QStringLiteral("cmsi rows differ from the CMSI"));
    // Checked one way only: a channel may have no voietrans row, as configureChannel allows for,
    // but a row without its channel is an error.
    for (int id : idsOf("SELECT IDVoieTrans FROM voietrans")) {
        if (!channelIds.count(id))
            fail(QStringLiteral("voietrans row %1 without channel").arg(id));
    }

    // The window state refers to nodes of this tree only.
    const std::vector<const TAdresse *> held = {form.CurrentNode, form.DraggedNode, form.InsertedItemNode,
                                                form.ShownBus, form.ShownRack, form.ShownZone};
    // The pointers are compared and not followed, so one left over from a deleted node can be
    // reported without reading freed memory.
    for (const TAdresse *node : held) {
        if (node && !nodes.count(node))
            fail(QStringLiteral("the state refers to a node outside the tree"));
    }
    for (const NodeView *item : form.SelectedTreeNodes) {
        if (!views.count(item))
            fail(QStringLiteral("a selected item outside the tree"));
    }
    return problems;
}

// Writes the tree as text, one line per node and one per empty slot, each starting with the path
// from its root. Identifiers are included, so two descriptions are equal only if the same
// identifiers came back, not merely elements that look alike.
QStringList describeTree(const TForm1 &form)
{
    QStringList lines;
    // Sorted by number, so that links restored in another order do not count as a difference.
    auto ids = [](std::vector<TAdresse *> list) {
        QList<int> out;
        for (const TAdresse *node : list)
            out.append(node->GetId());
        std::sort(out.begin(), out.end());
        QStringList text;
        for (int id : out)
            text.append(QString::number(id));
        return text.join(u',');
    };
    // Held in a std::function because the lambda calls itself, which it can do only through a
    // named object captured by reference.
    std::function<void(const TAdresse &, const QString &)> describe = [&](const TAdresse &node, const QString &path) {
        const QString here = path + QLatin1Char('/') + node.GetTypeLabel() + QString::number(node.GetNumber());
        QString line = here + QStringLiteral(" id=%1 pos=%2").arg(node.GetId()).arg(node.GetPosition());
        line += QStringLiteral(" slots=%1").arg(node.GetChildCount());
        switch (node.GetType()) {
        case NodeType::CMSI: {
            const auto &cmsi = static_cast<const TCMSI &>(node);
            line += QStringLiteral(" options=%1 codes=%2/%3 units=%4")
                        .arg(cmsi.GetOptionBits())
                        .arg(cmsi.GetAccessCode2(), cmsi.GetAccessCode3())
                        .arg(cmsi.GetFunctionCount());
            break;
        }
        case NodeType::ECS:
            line += QStringLiteral(" port=%1").arg(static_cast<const TECS &>(node).GetPort());
            break;
        case NodeType::Voie: {
            const auto &channel = static_cast<const TVoieTrans &>(node);
            line += QStringLiteral(" dir=%1 mode=%2 kind=%3 option=%4 links=%5")
                        .arg(channel.GetDirection())
                        .arg(channel.GetMode())
                        .arg(channel.GetKind())
                        .arg(channel.GetOption())
                        .arg(ids(channel.GetLinks()));
            break;
        }
        case NodeType::Fonction: {
            const auto &function = static_cast<const TFonction &>(node);
            line += QStringLiteral(" kind=%1 in=%2 out=%3")
                        .arg(function.GetKind())
                        .arg(ids(function.GetInputs()), ids(function.GetOutputs()));
            break;
        }
        case NodeType::UGA: {
            const auto &uga = static_cast<const TUGA &>(node);
            line += QStringLiteral(" nonconform=%1 in=%2 out=%3")
                        .arg(uga.IsNonConform())
                        .arg(ids(uga.GetInputs()), ids(uga.GetOutputs()));
            break;
        }
        case NodeType::Zone: {
            const auto &zone = static_cast<const TZone &>(node);
            line += QStringLiteral(" tempo=%1 links=%2").arg(zone.IsTempo()).arg(ids(zone.GetLinks()));
            break;
        }
        default:
            break;
        }
        lines.append(line);
        const auto &cells = node.GetSlots();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i]) {
                lines.append(here + QStringLiteral(" empty %1").arg(i + 1));
                continue;
            }
            // The four slots of a UGA are adjacent, so comparing with the previous one is enough
            // to describe it once.
            if (i > 0 && cells[i - 1] == cells[i])
                continue;
            describe(*cells[i], here);
        }
    };
    for (TAdresse *root : roots(form))
        describe(*root, QString());
    return lines;
}

QString treeDifference(const QStringList &expected, const QStringList &actual)
{
    if (expected == actual)
        return {};
    QStringList out;
    const qsizetype count = std::max(expected.size(), actual.size());
    for (qsizetype i = 0; i < count && out.size() < 20; ++i) {
        const QString left = i < expected.size() ? expected[i] : QStringLiteral("<none>");
        const QString right = i < actual.size() ? actual[i] : QStringLiteral("<none>");
        if (left != right)
            out.append(QStringLiteral("- %1\n+ %2").arg(left, right));
    }
    return out.join(u'\n');
}
