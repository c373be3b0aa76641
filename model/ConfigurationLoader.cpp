/*
 * Builds the tree of CMSI and ECS from the database rows and reports what finds no place in it.
 * Load reads the rows into maps, then descends from parent 0: LoadNode passes each row to the
 * method for its parent's type, which checks it, attaches a node and calls LoadNode for the
 * children. Nodes that can be linked enter Table on the way, so LinkNodes has to come after the
 * whole descent. Refused rows gather in LeftOut and are removed through the database before the
 * user is told. Loading uses up the Children map as it goes.
 */
#include "ConfigurationLoader.h"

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
#include "LinkBook.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "VoieKindRule.h"

namespace {

QString suffixOf(const QByteArray &label)
{
    // The separator is added whatever the label, empty or not.
    return QStringLiteral(" : ") + fromCp1252(label);
}

bool slotsFree(const TAdresse &parent, int first, int last)
{
    // Both ends are included: a UGA at 5 asks for 5 to 8, and a function has first equal to last.
    for (int p = first; p <= last; ++p) {
        if (parent.GetChild(p))
            return false;
    }
    return true;
}

// Where a loaded node stands, from its root: "CMSI n°1, Bus n°1, RTX4 n°3".
QString placeOf(const TAdresse &node)
{
    QStringList path;
    // Climbs from the node to its root and prepends at each step, which puts the outermost element
    // first.
    for (const TAdresse *n = &node; n; n = n->GetParent())
        path.prepend(n->ShortText());
    return path.join(QStringLiteral(", "));
}

// A loaded node as the installer finds it in the tree.
QString nodeName(const TAdresse &node)
{
    const TAdresse *parent = node.GetParent();
    // A root has no parent to name, so it goes without the parentheses.
    return parent ? node.ShortText() + QStringLiteral(" (") + placeOf(*parent) + QLatin1Char(')') : node.ShortText();
}

// The most lines the notice names; a file can leave thousands.
constexpr int kLostLinesShown = 20;

} // namespace

ConfigurationLoader::ConfigurationLoader(TForm1 &form) : Form(form) {}

ConfigurationLoader::~ConfigurationLoader() = default;

bool ConfigurationLoader::ReadTables()
{
    std::optional<ConfigurationRows> rows = Form.Db().ReadConfigurationRows();
    // Nothing has been stored yet at this point, so a failed read leaves the maps as they were.
    if (!rows)
        return false;
    // Grouped by parent, the children of a node are found in one lookup and keep the order of the
    // rows. The rows can be moved out because the result is a local that is not needed again.
    for (AddressRow &row : rows->Addresses)
        Children[row.Parent].push_back(std::move(row));
    // If two records share an identifier, the later one replaces the earlier; this holds for the
    // maps below too.
    for (const FonctionTypeRow &row : rows->Fonctions)
        Fonctions[row.Id] = row;
    for (ChannelModeRow &row : rows->Channels)
        Channels[row.Id] = std::move(row);
    for (const ZoneTempoRow &row : rows->Zones)
        ZoneTempo[row.Id] = row.Tempo != 0;
    for (const EcsPortRow &row : rows->Ecs)
        EcsPort[row.Id] = row.Port;
    for (CmsiOptionsRow &row : rows->Cmsi)
        Cmsi[row.Id] = std::move(row);
    LinkRows = std::move(rows->Links);
    // Devices get no node; only their number per parent is kept. It tells whether a refused
    // channel held something and how many rows are left over with it.
    for (const int parent : rows->DeviceParents)
        ++DevicesOf[parent];
    return true;
}

ConfigurationLoader::Result ConfigurationLoader::Load()
{
    if (!ReadTables()) {
        Form.ShowMessage(QStringLiteral("La configuration n'a pas pu être lue dans la base de données."));
        return Result::Unreadable;
    }
    // Table holds bare pointers to nodes, so entries from before this load must not survive into
    // it.
    Table.clear();
    Loaded.clear();

    // Parent 0 is the key of the top level, whose rows are the CMSI and ECS; the null pointer says
    // that they have no parent node.
    LoadNode(0, nullptr);
    // Rows that hang from no loaded node: under an element left out (named with it), or under
    // nothing at all.
    for (const auto &[parent, rows] : Children) {
        // LoadNode erases each group it visits, so whatever is still in the map was never reached.
        for (const AddressRow &row : rows)
            LeftOut.Addresses.push_back(row.Id);
        Leftovers += static_cast<int>(rows.size());
    }
    // These two need the finished descent: the first looks identifiers up in Loaded, the second
    // finds the ends of links in Table.
    FindRowsOfNoNode();
    LinkNodes();

    // Leftovers also counts rows that LeftOut does not list, such as a mode record without its
    // channel, so testing the lists alone would miss them.
    const bool anyLeftOut = Leftovers > 0 || !LeftOut.Addresses.empty() || !LeftOut.Links.empty() ||
                            !LeftOut.Duplicated.empty();
    // With nothing left out the database is not called. If the removal fails, the tree stays
    // built, but the caller gets LeftRowsStay and the notice below is not shown.
    if (anyLeftOut && !Form.Db().RemoveRowsLeftOut(LeftOut))
        return Result::LeftRowsStay;
    ShowWhatIsLeftOut();
    return Result::Loaded;
}

void ConfigurationLoader::ShowWhatIsLeftOut() const
{
    QStringList lost;
    for (const LostElement &element : LostElements) {
        QString reason;
        switch (element.Why) {
        case Refusal::BadIdentifier:
            reason = QStringLiteral("identifiant invalide");
            break;
        case Refusal::OutOfRange:
            reason = QStringLiteral("numéro hors limites");
            break;
        case Refusal::PlaceTaken:
            reason = QStringLiteral("place déjà prise par un autre élément");
            break;
        case Refusal::WrongKind:
            reason = QStringLiteral("ne peut pas se trouver à cet endroit");
            break;
        case Refusal::UnknownPort:
            reason = QStringLiteral("port de raccordement inconnu");
            break;
        case Refusal::UgaOffSlots:
            reason = QStringLiteral("une UGA commence à la place 1, 5, 9, 13...");
            break;
        case Refusal::None:
            break;
        }
        lost.append(RowName(element.Row, element.Parent) + QStringLiteral(" : ") + reason +
                    (element.HoldsMore ? QStringLiteral(", avec tout ce qu'il contient") : QString()));
    }
    // Links come after the elements, so they are the first to fall under the limit on lines.
    lost += LostLinks;
    // Repeated links and rows that were merely counted are in neither list, so they raise no
    // notice by themselves.
    if (lost.isEmpty())
        return;
    // With 23 losses the notice names 20 and ends with "et 3 autre(s)".
    QStringList lines = lost.mid(0, kLostLinesShown);
    if (lost.size() > kLostLinesShown)
        lines.append(QStringLiteral("et %1 autre(s)").arg(lost.size() - kLostLinesShown));
    Form.ShowMessage(QStringLiteral("Ce fichier contient des éléments que la configuration ne peut pas recevoir ; ils "
                                    "sont laissés de côté :\n- ") +
                     lines.join(QStringLiteral("\n- ")) +
                     QStringLiteral("\n\nLe fichier sur le disque les garde jusqu'au prochain enregistrement."));
}

// Works from the row because a refused element has no node: the loading methods refuse before they
// create one. The parent, if there is one, is a loaded node and gives the place.
QString ConfigurationLoader::RowName(const AddressRow &row, const TAdresse *parent) const
{
    const QString n = QString::number(row.Number);
    QString name;
    switch (row.Type) {
    case DbAdresseType::CMSI:
        name = TexteMulti(40) + n;
        break;
    case DbAdresseType::ECS:
        name = TexteMulti(41) + n;
        break;
    case DbAdresseType::Rack:
        name = TexteMulti(46) + n;
        break;
    case DbAdresseType::Bus:
        name = TexteMulti(42) + n;
        break;
    case DbAdresseType::RTX4:
        name = TexteMulti(43) + n;
        break;
    case DbAdresseType::Voie:
        name = TexteMulti(44) + n;
        break;
    case DbAdresseType::Fonction: {
        // Functions and UGA have the same row type, and only the function record tells them apart.
        // Without a record the row is named as a function.
        const auto record = Fonctions.find(row.Id);
        const bool uga = record != Fonctions.end() && record->second.Type == TUGA::kTypeFonction;
        name = TexteMulti(uga ? 48 : 47) + QStringLiteral("à la place ") + n;
        break;
    }
    case DbAdresseType::Zone:
        name = TexteMulti(49) + n;
        break;
    default:
        name = TexteMulti(45) + n;
        break;
    }
    if (!row.Label.isEmpty())
        name += QStringLiteral(" « ") + fromCp1252(row.Label) + QStringLiteral(" »");
    if (parent)
        name += QStringLiteral(" (") + placeOf(*parent) + QLatin1Char(')');
    return name;
}

void ConfigurationLoader::LoadNode(int parentId, TAdresse *parent)
{
    const auto it = Children.find(parentId);
    if (it == Children.end())
        return;
    // Taken out of the map: a row is loaded once even if the rows loop back on themselves.
    const std::vector<AddressRow> rows = std::move(it->second);
    // The rows are now in a local, so the nested calls can erase other groups without disturbing
    // the loop below.
    Children.erase(it);
    for (const AddressRow &row : rows) {
        // Identifiers have to be positive; 0 is already taken as the key of the top level.
        const Refusal refusal = row.Id <= 0 ? Refusal::BadIdentifier : LoadChild(row, parent);
        if (refusal == Refusal::None) {
            // The type is kept with the identifier so that FindRowsOfNoNode does not take a record
            // for attached when its number belongs to a node of another type.
            Loaded.emplace(row.Id, row.Type);
            continue;
        }
        LeftOut.Addresses.push_back(row.Id);
        // The children of a refused row are not visited, so they are still in the map and can be
        // seen here. Load adds them to LeftOut after the descent.
        const bool holdsMore = Children.count(row.Id) > 0 || DevicesOf.count(row.Id) > 0;
        LostElements.push_back({row, parent, refusal, holdsMore});
    }
}

void ConfigurationLoader::FindRowsOfNoNode()
{
    const auto isLoaded = [this](int id, int type) {
        const auto it = Loaded.find(id);
        return it != Loaded.end() && it->second == type;
    };
    // A record is left over if its identifier was not loaded, or was loaded as something else: a
    // zone record whose number belongs to a channel counts. Such rows are only counted, which is
    // enough to make Load ask for the removal.
    const auto count = [&](const auto &rows, int type) {
        for (const auto &entry : rows) {
            if (!isLoaded(entry.first, type))
                ++Leftovers;
        }
    };
    count(Cmsi, DbAdresseType::CMSI);
    count(EcsPort, DbAdresseType::ECS);
    count(Fonctions, DbAdresseType::Fonction);
    count(Channels, DbAdresseType::Voie);
    count(ZoneTempo, DbAdresseType::Zone);
    for (const auto &[parent, devices] : DevicesOf) {
        // The map has one entry per parent, so the whole number of its devices is added, not 1.
        if (!isLoaded(parent, DbAdresseType::Voie))
            Leftovers += devices;
    }
}

ConfigurationLoader::Refusal ConfigurationLoader::CheckPlace(const AddressRow &row, int low, int high,
                                                             const TAdresse &parent, int slot)
{
    // The number is checked before the slot, so GetChild is not asked about a place derived from a
    // number out of range. They are separate arguments because a rack's slot is not its number.
    if (row.Number < low || row.Number > high)
        return Refusal::OutOfRange;
    return parent.GetChild(slot) ? Refusal::PlaceTaken : Refusal::None;
}

ConfigurationLoader::Refusal ConfigurationLoader::LoadChild(const AddressRow &row, TAdresse *parent)
{
    if (!parent)
        return LoadRoot(row);
    // The loading methods cast their parent without a check and rely on this switch: LoadModule,
    // for one, is reached only with a bus.
    switch (parent->GetType()) {
    case NodeType::CMSI:
        return LoadInCmsi(row, *parent);
    case NodeType::Bus:
        return LoadModule(row, *parent);
    case NodeType::RTX4:
        return LoadChannel(row, *parent);
    case NodeType::Rack:
        return LoadRackMember(row, *parent);
    case NodeType::ECS:
        return LoadZone(row, *parent);
    default:
        // Channels, functions, UGA and zones hold no element (a channel's line devices are rows
        // only, never read here).
        return Refusal::WrongKind;
    }
}

ConfigurationLoader::Refusal ConfigurationLoader::LoadRoot(const AddressRow &row)
{
    const int n = row.Number;
    if (row.Type == DbAdresseType::CMSI) {
        if (n < 1 || n > TForm1::kMaxCmsi)
            return Refusal::OutOfRange;
        if (Form.GetCmsi(n))
            return Refusal::PlaceTaken;
        Form.Window().ShowStatus(TexteMulti(28) + QString::number(n));
        auto *cmsi = new TCMSI(Form, n);
        // From here on the form owns the CMSI, and the plain pointer serves only to fill it in.
        Form.TabCMSI[static_cast<std::size_t>(n)] = NodePtr(cmsi);
        ++Form.NbCMSI;
        cmsi->SetId(row.Id);
        LoadNode(row.Id, cmsi);
        // The bus positions and rack 0's, as a CMSI made in the editor has them: without them
        // a CMSI stored without racks could never be given one.
        cmsi->Lengthen(TCMSI::kRackZeroSlot);
        cmsi->SetNameSuffix(suffixOf(row.Label));
        cmsi->RefreshTreeText();
        const auto options = Cmsi.find(row.Id);
        // A CMSI without an options record is given a default one, so the code below needs no
        // second path.
        const CmsiOptionsRow record = options != Cmsi.end() ? options->second : CmsiOptionsRow{};
        cmsi->SetAccessCodes(fromCp1252(record.Code2), fromCp1252(record.Code3));
        // An option is set by the value 1 alone; any other number leaves its bit clear.
        cmsi->SetOptionBits(static_cast<unsigned char>(
            (record.Sortie12 == 1 ? TCMSI::kSortie12 : 0) | (record.BlocETEhiver == 1 ? TCMSI::kBlocETEhiver : 0) |
            (record.MaskAno == 1 ? TCMSI::kMaskAno : 0) | (record.MaskDgt == 1 ? TCMSI::kMaskDgt : 0)));
        cmsi->GetTreeNode()->Select();
        Form.UpdateSelection(cmsi->GetTreeNode());
        return Refusal::None;
    }
    if (row.Type != DbAdresseType::ECS)
        return Refusal::WrongKind;
    if (n < 1 || n > TForm1::kMaxEcs)
        return Refusal::OutOfRange;
    if (Form.GetEcs(n))
        return Refusal::PlaceTaken;
    const auto port = EcsPort.find(row.Id);
    // An ECS without a port record is treated as having code 0. The code is checked before the
    // node is made, so a refused ECS leaves nothing behind in the form.
    const int portCode = port != EcsPort.end() ? port->second : 0;
    if (!TECS::IsPortCode(portCode))
        return Refusal::UnknownPort;
    Form.Window().ShowStatus(TexteMulti(29) + QString::number(n));
    auto *ecs = new TECS(Form, n);
    Form.TabECS[static_cast<std::size_t>(n)] = NodePtr(ecs);
    ++Form.NbECS;
    ecs->SetId(row.Id);
    LoadNode(row.Id, ecs);
    ecs->SetNameSuffix(suffixOf(row.Label));
    ecs->RefreshTreeText();
    ecs->SetPort(portCode);
    ecs->GetTreeNode()->Select();
    Form.UpdateSelection(ecs->GetTreeNode());
    return Refusal::None;
}

ConfigurationLoader::Refusal ConfigurationLoader::LoadInCmsi(const AddressRow &row, TAdresse &cmsi)
{
    const int n = row.Number;
    if (row.Type == DbAdresseType::Rack) {
        // Rack numbers start at 0 and their slots at kRackZeroSlot, so rack 2 stands two slots
        // after rack 0. A bus, further down, uses its number as its slot.
        if (const Refusal refusal = CheckPlace(row, 0, TCMSI::kMaxRack, cmsi, n + TCMSI::kRackZeroSlot);
            refusal != Refusal::None)
            return refusal;
        NodePtr owned(new TRack(n, static_cast<TCMSI &>(cmsi)));
        auto &rack = static_cast<TRack &>(
            cmsi.Adopt(std::move(owned), n + TCMSI::kRackZeroSlot, n + TCMSI::kRackZeroSlot));
        rack.SetId(row.Id);
        LoadNode(row.Id, &rack);
        // The display numbers follow slot order, so they can be given only when all members are in
        // place, in whatever order their rows came.
        rack.RenumberChildren();
        return Refusal::None;
    }
    if (row.Type != DbAdresseType::Bus)
        return Refusal::WrongKind;
    if (const Refusal refusal = CheckPlace(row, 1, TCMSI::kBusCount, cmsi, n); refusal != Refusal::None)
        return refusal;
    TAdresse &bus = cmsi.Adopt(NodePtr(new TBus(n, static_cast<TCMSI &>(cmsi))), n, n);
    bus.SetId(row.Id);
    LoadNode(row.Id, &bus);
    return Refusal::None;
}

ConfigurationLoader::Refusal ConfigurationLoader::LoadModule(const AddressRow &row, TAdresse &bus)
{
    const int n = row.Number;
    if (row.Type != DbAdresseType::RTX4)
        return Refusal::WrongKind;
    if (const Refusal refusal = CheckPlace(row, 1, TBus::kMaxModule, bus, n); refusal != Refusal::None)
        return refusal;
    // The module receives its channels from their own rows, through LoadNode, so CreateChannels is
    // not called here; a channel without a row leaves its slot empty.
    TAdresse &module = bus.Adopt(NodePtr(new TRTX4(n, static_cast<TBus &>(bus))), n, n);
    module.SetId(row.Id);
    LoadNode(row.Id, &module);
    return Refusal::None;
}

ConfigurationLoader::Refusal ConfigurationLoader::LoadChannel(const AddressRow &row, TAdresse &module)
{
    const int n = row.Number;
    if (row.Type != DbAdresseType::Voie)
        return Refusal::WrongKind;
    if (const Refusal refusal = CheckPlace(row, 1, TRTX4::kChannelCount, module, n); refusal != Refusal::None)
        return refusal;
    NodePtr owned(new TVoieTrans(n, static_cast<TRTX4 &>(module)));
    auto &channel = static_cast<TVoieTrans &>(module.Adopt(std::move(owned), n, n));
    channel.SetId(row.Id);
    const auto mode = Channels.find(row.Id);
    const ChannelModeRow record = mode != Channels.end() ? mode->second : ChannelModeRow{};
    // The direction comes first because both the mode and the kind are chosen by it.
    const int direction = VoieKindRule::DirectionOf(record.ModeType);
    channel.SetDirection(direction);
    // Inputs and unconfigured channels keep the mode they were constructed with, as does an output
    // whose stored mode gives no value. The kind below likewise stays Das when KindOf finds none.
    if (direction == VoieDirection::Sortie || direction == VoieDirection::Systeme) {
        if (const auto output = VoieKindRule::ModeOf(record.OutputMode))
            channel.SetMode(*output);
    }
    if (const auto kind = VoieKindRule::KindOf(direction, record.ModeId))
        channel.SetKind(*kind);
    channel.SetOption(record.Reboucle != 0);
    channel.SetNameSuffix(suffixOf(row.Label));
    channel.RefreshTreeText();
    channel.GetTreeNode()->SetImage(channel.TreeImage());
    // Only channels, functions, UGA and zones are entered in Table, so a link row that names
    // another element finds no end there.
    Table[row.Id] = &channel;
    // Its line devices are rows only and stay; a row of another kind under it is no device.
    LoadNode(row.Id, &channel);
    return Refusal::None;
}

ConfigurationLoader::Refusal ConfigurationLoader::LoadRackMember(const AddressRow &row, TAdresse &parent)
{
    if (row.Type != DbAdresseType::Fonction)
        return Refusal::WrongKind;
    auto &rack = static_cast<TRack &>(parent);
    const int n = row.Number;
    const auto found = Fonctions.find(row.Id);
    const FonctionTypeRow record = found != Fonctions.end() ? found->second : FonctionTypeRow{};
    const bool uga = record.Type == TUGA::kTypeFonction;
    // A UGA at 5 ends at 8, a function where it starts. Testing the end against the capacity also
    // refuses a block that begins inside the rack and runs past it.
    const int last = uga ? n + TUGA::kUnits - 1 : n;
    if (n < 1 || last > rack.GetCapacity())
        return Refusal::OutOfRange;
    // Position 5 gives 4 % 4 = 0 and passes; position 6 gives 1 and is refused. This comes before
    // the test for free places, so a misplaced UGA is reported as such even if its places are
    // taken.
    if (uga && (n - 1) % TUGA::kUnits != 0)
        return Refusal::UgaOffSlots;
    if (!slotsFree(rack, n, last))
        return Refusal::PlaceTaken;
    TAdresse &node = rack.Place(row.Id, n, uga);
    if (uga)
        static_cast<TUGA &>(node).SetDelay(record.Temporisation);
    else
        static_cast<TFonction &>(node).SetKind(TFonction::KindOfType(record.Type));
    node.SetNameSuffix(suffixOf(row.Label));
    node.RefreshTreeText();
    Table[row.Id] = &node;
    LoadNode(row.Id, &node);
    return Refusal::None;
}

ConfigurationLoader::Refusal ConfigurationLoader::LoadZone(const AddressRow &row, TAdresse &ecs)
{
    const int n = row.Number;
    if (row.Type != DbAdresseType::Zone)
        return Refusal::WrongKind;
    if (const Refusal refusal = CheckPlace(row, 1, TECS::kMaxZone, ecs, n); refusal != Refusal::None)
        return refusal;
    NodePtr owned(new TZone(n, static_cast<TECS &>(ecs)));
    auto &zone = static_cast<TZone &>(ecs.Adopt(std::move(owned), n, n));
    zone.SetId(row.Id);
    zone.SetNameSuffix(suffixOf(row.Label));
    zone.RefreshTreeText();
    const auto tempo = ZoneTempo.find(row.Id);
    // A zone without a record is set to false here, although a new TZone starts with true.
    zone.SetTempo(tempo != ZoneTempo.end() && tempo->second);
    Table[row.Id] = &zone;
    LoadNode(row.Id, &zone);
    return Refusal::None;
}

void ConfigurationLoader::LinkNodes()
{
    Form.Window().ShowStatus(TexteMulti(30));
    auto nodeOf = [this](int id) -> TAdresse * {
        const auto it = Table.find(id);
        return it != Table.end() ? it->second : nullptr;
    };
    // Each row once: both ends present and linked in the direction their kinds give (the one a
    // link made in the editor would have), inside one CMSI, not twice.
    std::set<std::pair<int, int>> accepted;
    std::set<std::pair<int, int>> refused;
    std::set<std::pair<int, int>> duplicated;
    std::unordered_map<int, std::vector<int>> slavesOf;
    std::unordered_map<int, std::vector<int>> mastersOf;
    for (const auto &[master, slave] : LinkRows) {
        TAdresse *m = nodeOf(master);
        TAdresse *s = nodeOf(slave);
        if (!m || !s) {
            // An end deleted long ago, or left out with its element.
            ++Leftovers;
            continue;
        }
        const std::pair<int, int> ids{master, slave};
        // The first copy of a link stands. Further copies enter Duplicated once, however many
        // there are: three equal rows give one entry.
        if (accepted.count(ids)) {
            if (duplicated.insert(ids).second)
                LeftOut.Duplicated.push_back({master, slave});
            continue;
        }
        const LinkBook::Pair pair{m, s};
        // The direction is asked once from each end, and both answers must name this master and
        // this slave in that order.
        const bool sound = LinkBook::Direction(*m, *s, kOutputSide) == pair && LinkBook::Direction(*s, *m, kInputSide) == pair;
        if (sound && !LinkBook::CrossesCmsi(*m, *s)) {
            accepted.insert(ids);
            slavesOf[master].push_back(slave);
            mastersOf[slave].push_back(master);
            continue;
        }
        // A refused link that comes again is neither listed nor reported a second time.
        if (!refused.insert(ids).second)
            continue;
        LeftOut.Links.push_back({master, slave});
        const LinkBook::Pair reversed{s, m};
        // The crossing is tested first, so a link that also runs the wrong way is reported as
        // crossing. The second test finds links that would be right with their ends exchanged.
        QString reason;
        if (LinkBook::CrossesCmsi(*m, *s))
            reason = QStringLiteral("liaison entre deux CMSI");
        else if (LinkBook::Direction(*s, *m, kOutputSide) == reversed && LinkBook::Direction(*m, *s, kInputSide) == reversed)
            reason = QStringLiteral("liaison dans le mauvais sens");
        else
            reason = QStringLiteral("liaison impossible entre ces éléments");
        LostLinks.append(QStringLiteral("liaison de ") + nodeName(*m) + QStringLiteral(" vers ") + nodeName(*s) +
                    QStringLiteral(" : ") + reason);
    }
    // Each link is entered twice: for master 12 and slave 40, node 12 gets 40 on its output side
    // and node 40 gets 12 on its input side. Within each group the order is that of the link rows.
    // The lookups with at() cannot fail, since a link was accepted only with both ends in Table.
    for (const auto &[id, node] : Table) {
        for (int slave : slavesOf[id])
            TAdresse::AddLinkEntry(*node, *Table.at(slave), kOutputSide);
        for (int master : mastersOf[id])
            TAdresse::AddLinkEntry(*node, *Table.at(master), kInputSide);
    }
}
