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

#include <algorithm>

namespace {

QString suffixOf(const QByteArray &label)
{
    return QStringLiteral(" : ") + fromCp1252(label);
}

bool slotsFree(const TAdresse &parent, int first, int last)
{
    for (int p = first; p <= last; ++p) {
        if (parent.GetChild(p))
            return false;
    }
    return true;
}

} // namespace

ConfigurationLoader::ConfigurationLoader(TForm1 &form) : Form(form) {}

ConfigurationLoader::~ConfigurationLoader() = default;

bool ConfigurationLoader::ReadTables()
{
    std::optional<ConfigurationRows> rows = Form.Db().ReadConfigurationRows();
    if (!rows)
        return false;
    for (AddressRow &row : rows->Addresses)
        Children[row.Parent].push_back(std::move(row));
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
    DeviceParents = std::move(rows->DeviceParents);
    return true;
}

bool ConfigurationLoader::Load()
{
    const QString failure = QStringLiteral("La configuration n'a pas pu être lue dans la base de données.");
    if (!ReadTables()) {
        Form.ShowMessage(failure);
        return false;
    }
    Table.clear();
    Loaded.clear();

    LoadNode(0, nullptr);
    // Rows that hang from no loaded node.
    for (const auto &[parent, rows] : Children)
        Skipped += static_cast<int>(rows.size());
    CountRowsOfNoNode();
    LinkNodes();

    if (Skipped > 0) {
        Form.ShowMessage(QStringLiteral("%1 ligne(s) incohérente(s) de la configuration ont été ignorées "
                                        "(numéro hors limites, doublon, élément absent ou liaison impossible).")
                             .arg(Skipped));
    }
    return true;
}

void ConfigurationLoader::LoadNode(int parentId, TAdresse *parent)
{
    const auto it = Children.find(parentId);
    if (it == Children.end())
        return;
    // Taken out of the map: a row is loaded once even if the rows loop back on themselves.
    const std::vector<AddressRow> rows = std::move(it->second);
    Children.erase(it);
    for (const AddressRow &row : rows) {
        if (row.Id <= 0 || Loaded.count(row.Id) || !LoadChild(row, parent)) {
            ++Skipped;
            continue;
        }
        Loaded.emplace(row.Id, row.Type);
    }
}

void ConfigurationLoader::CountRowsOfNoNode()
{
    const auto isLoaded = [this](int id, int type) {
        const auto it = Loaded.find(id);
        return it != Loaded.end() && it->second == type;
    };
    const auto count = [&](const auto &rows, int type) {
        for (const auto &entry : rows) {
            if (!isLoaded(entry.first, type))
                ++Skipped;
        }
    };
    count(Cmsi, DbAdresseType::CMSI);
    count(EcsPort, DbAdresseType::ECS);
    count(Fonctions, DbAdresseType::Fonction);
    count(Channels, DbAdresseType::Voie);
    count(ZoneTempo, DbAdresseType::Zone);
    for (const int parent : DeviceParents) {
        if (!isLoaded(parent, DbAdresseType::Voie))
            ++Skipped;
    }
}

bool ConfigurationLoader::LoadChild(const AddressRow &row, TAdresse *parent)
{
    const int n = row.Number;
    const NodeType parentType = parent ? parent->GetType() : NodeType::Unused;
    auto inRange = [n](int low, int high) { return n >= low && n <= high; };

    if (!parent) {
        if (row.Type == DbAdresseType::CMSI && inRange(1, TForm1::kMaxCmsi) && !Form.GetCmsi(n)) {
            Form.Window().ShowStatus(TexteMulti(28) + QString::number(n));
            auto *cmsi = new TCMSI(Form, n);
            Form.TabCMSI[static_cast<std::size_t>(n)] = NodePtr(cmsi);
            ++Form.NbCMSI;
            cmsi->SetId(row.Id);
            LoadNode(row.Id, cmsi);
            // The bus positions and rack 0's, as a CMSI made in the editor has them: without them
            // a CMSI stored without racks could never be given one.
            cmsi->Lengthen(TCMSI::kRackZeroSlot);
            cmsi->SetNameSuffix(suffixOf(row.Label));
            cmsi->RefreshTreeText();
            const CmsiOptionsRow record = Cmsi.count(row.Id) ? Cmsi[row.Id] : CmsiOptionsRow{};
            cmsi->SetAccessCodes(fromCp1252(record.Code2), fromCp1252(record.Code3));
            cmsi->SetOptionBits(static_cast<unsigned char>(
                (record.Sortie12 == 1 ? TCMSI::kSortie12 : 0) | (record.BlocETEhiver == 1 ? TCMSI::kBlocETEhiver : 0) |
                (record.MaskAno == 1 ? TCMSI::kMaskAno : 0) | (record.MaskDgt == 1 ? TCMSI::kMaskDgt : 0)));
            cmsi->GetTreeNode()->Select();
            Form.UpdateSelection(cmsi->GetTreeNode());
            return true;
        }
        const auto port = EcsPort.find(row.Id);
        const int portCode = port != EcsPort.end() ? port->second : 0;
        if (row.Type == DbAdresseType::ECS && inRange(1, TForm1::kMaxEcs) && !Form.GetEcs(n) &&
            TECS::IsPortCode(portCode)) {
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
            return true;
        }
        return false;
    }

    switch (parentType) {
    case NodeType::CMSI: {
        auto &cmsi = static_cast<TCMSI &>(*parent);
        if (row.Type == DbAdresseType::Rack && inRange(0, TCMSI::kMaxRack) &&
            !parent->GetChild(n + TCMSI::kRackZeroSlot)) {
            NodePtr owned(new TRack(n, cmsi));
            auto &rack = static_cast<TRack &>(parent->Adopt(std::move(owned), n + TCMSI::kRackZeroSlot,
                                                            n + TCMSI::kRackZeroSlot));
            rack.SetId(row.Id);
            LoadNode(row.Id, &rack);
            rack.RenumberChildren();
            return true;
        }
        if (row.Type == DbAdresseType::Bus && inRange(1, TCMSI::kBusCount) && !parent->GetChild(n)) {
            NodePtr bus(new TBus(n, cmsi));
            TAdresse &node = parent->Adopt(std::move(bus), n, n);
            node.SetId(row.Id);
            LoadNode(row.Id, &node);
            return true;
        }
        return false;
    }
    case NodeType::Bus:
        if (row.Type == DbAdresseType::RTX4 && inRange(1, TBus::kMaxModule) && !parent->GetChild(n)) {
            NodePtr module(new TRTX4(n, static_cast<TBus &>(*parent)));
            TAdresse &node = parent->Adopt(std::move(module), n, n);
            node.SetId(row.Id);
            LoadNode(row.Id, &node);
            return true;
        }
        return false;
    case NodeType::RTX4: {
        if (row.Type != DbAdresseType::Voie || !inRange(1, TRTX4::kChannelCount) || parent->GetChild(n))
            return false;
        NodePtr owned(new TVoieTrans(n, static_cast<TRTX4 &>(*parent)));
        auto &channel = static_cast<TVoieTrans &>(parent->Adopt(std::move(owned), n, n));
        channel.SetId(row.Id);
        const ChannelModeRow record = Channels.count(row.Id) ? Channels[row.Id] : ChannelModeRow{};
        const int direction = VoieKindRule::DirectionOf(record.ModeType);
        channel.SetDirection(direction);
        if (direction == VoieDirection::Sortie || direction == VoieDirection::Systeme) {
            if (const auto mode = VoieKindRule::ModeOf(record.OutputMode))
                channel.SetMode(*mode);
        }
        if (const auto kind = VoieKindRule::KindOf(direction, record.ModeId))
            channel.SetKind(*kind);
        channel.SetOption(record.Reboucle != 0);
        channel.SetNameSuffix(suffixOf(row.Label));
        channel.RefreshTreeText();
        channel.GetTreeNode()->SetImage(channel.TreeImage());
        Table[row.Id] = &channel;
        // Its line devices are rows only.
        if (const auto devices = Children.find(row.Id); devices != Children.end()) {
            Skipped += static_cast<int>(devices->second.size());
            Children.erase(devices);
        }
        return true;
    }
    case NodeType::Rack: {
        if (row.Type != DbAdresseType::Fonction)
            return false;
        auto &rack = static_cast<TRack &>(*parent);
        const FonctionTypeRow record = Fonctions.count(row.Id) ? Fonctions[row.Id] : FonctionTypeRow{};
        const bool uga = record.Type == 9;
        const int last = uga ? n + TUGA::kUnits - 1 : n;
        if (n < 1 || last > rack.GetCapacity() || (uga && (n - 1) % TUGA::kUnits != 0) || !slotsFree(rack, n, last))
            return false;
        TAdresse &node = rack.Place(row.Id, n, uga);
        if (uga)
            static_cast<TUGA &>(node).SetDelay(record.Temporisation);
        else
            static_cast<TFonction &>(node).SetKind(TFonction::KindOfType(record.Type));
        node.SetNameSuffix(suffixOf(row.Label));
        node.RefreshTreeText();
        Table[row.Id] = &node;
        return true;
    }
    case NodeType::ECS: {
        if (row.Type != DbAdresseType::Zone || !inRange(1, TECS::kMaxZone) || parent->GetChild(n))
            return false;
        NodePtr owned(new TZone(n, static_cast<TECS &>(*parent)));
        auto &zone = static_cast<TZone &>(parent->Adopt(std::move(owned), n, n));
        zone.SetId(row.Id);
        zone.SetNameSuffix(suffixOf(row.Label));
        zone.RefreshTreeText();
        const auto tempo = ZoneTempo.find(row.Id);
        zone.SetTempo(tempo != ZoneTempo.end() && tempo->second);
        Table[row.Id] = &zone;
        return true;
    }
    default:
        return false;
    }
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
    std::unordered_map<int, std::vector<int>> slavesOf;
    std::unordered_map<int, std::vector<int>> mastersOf;
    for (const auto &[master, slave] : LinkRows) {
        TAdresse *m = nodeOf(master);
        TAdresse *s = nodeOf(slave);
        const LinkBook::Pair pair{m, s};
        if (!m || !s || LinkBook::Direction(*m, *s, kOutputSide) != pair ||
            LinkBook::Direction(*s, *m, kInputSide) != pair || LinkBook::CrossesCmsi(*m, *s) ||
            accepted.count({master, slave})) {
            ++Skipped;
            continue;
        }
        accepted.insert({master, slave});
        slavesOf[master].push_back(slave);
        mastersOf[slave].push_back(master);
    }
    for (const auto &[id, node] : Table) {
        for (int slave : slavesOf[id])
            TAdresse::AddLinkEntry(*node, *Table.at(slave), kOutputSide);
        for (int master : mastersOf[id])
            TAdresse::AddLinkEntry(*node, *Table.at(master), kInputSide);
    }
}
