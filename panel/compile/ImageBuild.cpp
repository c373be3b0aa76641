/*
 * Builds the configuration image in memory from the CMSI's tree and the rows read by CompileRows.
 * Run walks the functions, shared channels, modules, ECS and zones in that order; labels and link
 * lists are appended to the Labels, FctDas and Scenario parts, while the records wait in pending
 * lists with offsets relative to those parts. Once the parts are complete their sizes give the
 * table directory, and WriteConf turns the relative offsets into image offsets. The order of the
 * walk fixes record numbers and label order, so its steps cannot be swapped freely. Nothing is
 * cleared at the start of Run, so one object serves one run.
 */
#include "ImageBuild.h"

#include "Classcmsi.h"
#include "Classebd.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "CompileError.h"
#include "ImageCompiler.h"
#include "LinkBook.h"
#include "NonConformity.h"
#include "TForm1.h"

#include <algorithm>

namespace {

std::uint32_t sizeOf(const TFichier &part)
{
    return static_cast<std::uint32_t>(part.GetSize());
}

// The link lists of a function or UGA.
const std::vector<TAdresse *> &outputsOf(const TAdresse &node)
{
    if (const auto *uga = nodeAs<TUGA>(&node))
        return uga->GetOutputs();
    // The cast is unchecked: callers must pass a UGA or a function, nothing else.
    return static_cast<const TFonction &>(node).GetOutputs();
}

const std::vector<TAdresse *> &inputsOf(const TAdresse &node)
{
    if (const auto *uga = nodeAs<TUGA>(&node))
        return uga->GetInputs();
    return static_cast<const TFonction &>(node).GetInputs();
}

// The channels among the function's inputs that report to it: for its remarks they are what it
// drives, not what triggers it.
std::size_t reportedChannels(const TFonction &function)
{
    const auto &inputs = function.GetInputs();
    return static_cast<std::size_t>(std::count_if(inputs.begin(), inputs.end(), [&function](const TAdresse *partner) {
        return LinkBook::ReportsTo(*partner, function);
    }));
}

// The blocking group, the delay and the duration of a function or UGA take one byte each of its
// record. The editors keep the group to 0..255 and delays and durations to 0..120 steps of 10 s;
// only a damaged or altered project holds more, which the byte would wrap (a UGA delay of 286
// would reach the panel as a conform 30). Up to 120 steps, a UGA's duration plus 6 also stays
// below the flag bit of the siren's duration byte.
constexpr int kMaxGroup = 255;

// Must run before AddFonction narrows these values to one byte. The first setting that is negative
// or above its maximum stops the compile, and the message names the element, the setting and its
// limit.
void checkSettings(const TAdresse &node, const TInfoFonct &row)
{
    struct Setting {
        QString Name;
        int Value;
        int Maximum;
    };
    const Setting settings[] = {
        {QStringLiteral("groupe de blocage"), row.NumInterdiction, kMaxGroup},
        {QStringLiteral("temporisation"), row.Temporisation, kMaxTimeSteps},
        {QStringLiteral("durée"), row.Duree, kMaxTimeSteps},
    };
    for (const Setting &setting : settings) {
        if (setting.Value < 0 || setting.Value > setting.Maximum)
            throw CompileError(ElementName(node) + QStringLiteral(" : ") +
                               OutOfRangeText(setting.Name, setting.Value, setting.Maximum));
    }
}

} // namespace

ImageBuild::ImageBuild(TCMSI &cmsi, CompileView *view)
    : Cmsi(cmsi), Lists(cmsi), Rows(cmsi.Form().Db()), View(view)
{
}

// The offset is taken before the list is written, so it points at the list's start. An empty list
// still goes through the writer, but the returned offset stays unset and the record gets no list
// to point at.
ImageBuild::PartOffset ImageBuild::WriteIndexList(TFichier &part, const std::vector<std::uint16_t> &entries)
{
    PartOffset at;
    if (!entries.empty())
        at.At = sizeOf(part);
    ::WriteIndexList(part, entries);
    return at;
}

void ImageBuild::Advance(int step)
{
    Position += step;
    if (View)
        View->SetCompileProgress(Position, Maximum);
}

// Keeps the order of the links and leaves out partners for which FonctionRecordOf gives 0, which
// stands for no record since numbering starts at 1.
std::vector<std::uint16_t> ImageBuild::FonctionEntries(const std::vector<TAdresse *> &links) const
{
    std::vector<std::uint16_t> entries;
    for (const TAdresse *partner : links) {
        if (const int n = Lists.FonctionRecordOf(partner))
            entries.push_back(Record(n));
    }
    return entries;
}

// Lists the records of the node's output partners in link order; a partner for which RecordOf
// gives 0 is skipped. For a UGA the kind code test does not apply, so its outputs of kind code 5
// stay in this list.
std::vector<std::uint16_t> ImageBuild::OutputEntries(const TAdresse &node)
{
    std::vector<std::uint16_t> entries;
    const bool uga = node.GetType() == NodeType::UGA;
    for (const TAdresse *partner : outputsOf(node)) {
        // A function's outputs of kind code 5 go to its input list.
        if (const auto *function = nodeAs<TFonction>(partner); function && !uga && function->GetKindCode() == 5)
            continue;
        if (const int n = Lists.RecordOf(partner))
            entries.push_back(Record(n));
    }
    return entries;
}

// A UGA lists only the functions among its inputs. A function lists its input channels that have a
// record, and its input functions when it is itself of kind code 5 or when the input's Synthese is
// 1. Its outputs of kind code 5, which OutputEntries leaves out, are appended at the end.
std::vector<std::uint16_t> ImageBuild::InputEntries(const TAdresse &node)
{
    std::vector<std::uint16_t> entries;
    const auto add = [&](const TAdresse *partner) {
        if (const int n = Lists.RecordOf(partner))
            entries.push_back(Record(n));
    };
    if (const auto *uga = nodeAs<TUGA>(&node)) {
        for (const TAdresse *partner : uga->GetInputs()) {
            if (nodeAs<TFonction>(partner))
                add(partner);
        }
        return entries;
    }
    const auto &function = static_cast<const TFonction &>(node);
    for (const TAdresse *partner : function.GetInputs()) {
        if (const auto *input = nodeAs<TFonction>(partner)) {
            // Tested before the Synthese lookup, so that a partner without a record does not cause
            // a database read, nor an error if its row is absent.
            if (!Lists.RecordOf(input))
                continue;
            if (function.GetKindCode() == 5 || Rows.Fonction(*input).Synthese == 1)
                add(input);
        } else if (nodeAs<TVoieTrans>(partner)) {
            add(partner);
        }
    }
    for (const TAdresse *partner : function.GetOutputs()) {
        if (const auto *output = nodeAs<TFonction>(partner); output && output->GetKindCode() == 5)
            add(output);
    }
    return entries;
}

// Collects the global numbers of the channels linked to the node, outputs first and then inputs,
// and writes them to FctDas with a flag telling whether they cover the node's links. Two unshared
// output channels plus an output function give two numbers and a false flag; two unshared output
// channels alone give the same two numbers and a true one.
ImageBuild::PartOffset ImageBuild::WriteDasList(const TAdresse &node)
{
    std::vector<std::uint16_t> channels;
    bool complete = true;
    for (const TAdresse *partner : outputsOf(node)) {
        const auto *channel = nodeAs<TVoieTrans>(partner);
        if (channel && !Lists.SharedRecordOf(channel))
            channels.push_back(static_cast<std::uint16_t>(GlobalChannelNumber(*channel)));
        else
            complete = false; // reached through the shared channel's record, or not a channel
    }
    for (const TAdresse *partner : inputsOf(node)) {
        const auto *channel = nodeAs<TVoieTrans>(partner);
        // Unlike an output, an input that is not a channel does not make the list incomplete.
        if (!channel)
            continue;
        if (Lists.SharedRecordOf(channel))
            complete = false;
        else
            channels.push_back(static_cast<std::uint16_t>(GlobalChannelNumber(*channel)));
    }
    PartOffset at;
    if (!channels.empty())
        at.At = sizeOf(FctDas);
    ::WriteDasList(FctDas, channels, complete);
    return at;
}

// Appends one function or UGA: its lists go to Scenario and FctDas and its label to Labels at
// once, while the record waits for WriteConf to fill in the offsets. The remarks about its links
// are added to lines in the same order as the records.
void ImageBuild::AddFonction(TAdresse &node, QStringList &lines)
{
    const TInfoFonct &row = Rows.Fonction(node);
    checkSettings(node, row);
    const bool uga = node.GetType() == NodeType::UGA;
    PendingFonction pending;
    FonctionRecord &record = pending.Record;
    // The number is the place in the call order, starting at 1. Run must therefore add the
    // functions in the order of Lists.Fonctions(), and all of them before the shared channels,
    // whose numbers continue from there.
    record.Number = Record(Fonctions.size() + 1);
    record.GlobalNumber = static_cast<std::uint16_t>(Lists.GlobalNumber(node));
    record.NumInterdiction = static_cast<std::uint8_t>(row.NumInterdiction);
    record.Temporisation = static_cast<std::uint8_t>(row.Temporisation);
    record.Duree = static_cast<std::uint8_t>(row.Duree);
    // Synthese sets bit value 1 and Mirroir 2; a function may later add 4 for ComUGA and 8 for
    // FDO. A function with Synthese and FDO alone ends up with 1 + 8 = 9.
    record.Flags = static_cast<std::uint8_t>((row.Synthese == 1 ? 1 : 0) | (row.Mirroir == 1 ? 2 : 0));
    const TAdresse *rack = node.GetParent();
    record.Rack = static_cast<std::uint8_t>(rack ? rack->GetNumber() : 0);
    record.Position = static_cast<std::uint8_t>(node.GetPosition());

    pending.Outputs = WriteIndexList(Scenario, OutputEntries(node));
    // A UGA's input list is written too, though its record does not point at it.
    const PartOffset inputs = WriteIndexList(Scenario, InputEntries(node));
    pending.Das = WriteDasList(node);
    pending.Label = Labels.Add(row.Libelle);

    const QString name = node.GetTypeLabel() + QString::number(node.GetPosition());
    if (uga) {
        record.TypeCode = kUgaTypeCode;
        lines.append(UgaRemarks(name, inputsOf(node).size(), outputsOf(node).size(), row.Temporisation));
    } else {
        const auto &function = static_cast<const TFonction &>(node);
        record.TypeCode = FonctionTypeCode(function.GetKindCode());
        record.Flags |= static_cast<std::uint8_t>((row.ComUGA == 1 ? 4 : 0) | (row.FDO == 1 ? 8 : 0));
        // Set for functions only; for a UGA the pending offset stays unset.
        pending.Inputs = inputs;
        FonctionLinkFacts facts;
        facts.Kind = function.GetKind();
        const std::size_t reported = reportedChannels(function);
        // Reporting channels are moved from the input count to the output count. With 5 inputs, 2
        // of them reporting channels, and 3 outputs, the remarks are judged on 3 inputs and 5
        // outputs.
        facts.Inputs = function.GetInputs().size() - reported;
        facts.Outputs = function.GetOutputs().size() + reported;
        // This search and the next one look at the links as stored, without moving the reporting
        // channels to the output side.
        facts.CpChannelInput = std::any_of(function.GetInputs().begin(), function.GetInputs().end(), [](const TAdresse *p) {
            const auto *channel = nodeAs<TVoieTrans>(p);
            return channel && channel->IsKindCP();
        });
        facts.ChannelOutput = std::any_of(function.GetOutputs().begin(), function.GetOutputs().end(),
                                          [](const TAdresse *p) { return nodeAs<TVoieTrans>(p) != nullptr; });
        lines.append(FonctionRemarks(name, facts));
    }
    Fonctions.push_back(pending);
    Advance(18);
}

// A shared channel gets a record of its own, numbered by the caller after the functions. Its
// Scenario list names the functions linked to it, and its FctDas list holds just the channel
// itself. That list is not empty, so its offset is a plain number rather than one that may be
// unset.
void ImageBuild::AddShared(TVoieTrans &channel, int number)
{
    PendingShared pending;
    pending.Number = Record(number);
    pending.Fonctions = WriteIndexList(Scenario, FonctionEntries(channel.GetLinks()));
    pending.Das = sizeOf(FctDas);
    ::WriteDasList(FctDas, {static_cast<std::uint16_t>(GlobalChannelNumber(channel))}, true);
    Shared.push_back(pending);
    Advance(18);
}

// Gathers what MakeChannelBlock needs from the tree, the channel's row and the rows of its linked
// functions, so that the block can be made without access to either the tree or the database.
ChannelFacts ImageBuild::FactsOf(const TVoieTrans &channel, const TInfoVoie &row)
{
    ChannelFacts facts;
    facts.Direction = channel.GetDirection();
    facts.Mode = channel.GetMode();
    facts.Kind = channel.GetKind();
    facts.LoopBack = channel.GetOption();
    facts.Row = row;

    const auto &links = channel.GetLinks();
    // For these two kinds the longest duration among the linked UGAs and functions of kind code 6
    // is kept: links with durations 6 and 12 give 12. Other linked functions have no influence.
    if (facts.Kind == VoieKind::Sirene || facts.Kind == VoieKind::ContactAux) {
        for (const TAdresse *partner : links) {
            const auto *function = nodeAs<TFonction>(partner);
            if (nodeAs<TUGA>(partner) || (function && function->GetKindCode() == 6))
                facts.LinkedDuree = std::max(facts.LinkedDuree, Rows.Fonction(*partner).Duree);
        }
    }
    // Holds only when the channel has exactly one link; a second link of whatever kind leaves
    // FilDeLEau as it was initialised.
    if (links.size() == 1) {
        const auto *function = nodeAs<TFonction>(links.front());
        facts.FilDeLEau = function && function->GetKind() == TFonction::kMaskKind && Rows.Fonction(*function).FDO != 0;
    }
    // The name is looked up only for a mode without a function code, which spares a query for the
    // others.
    if (!HasFunctionCode(row.IdMode))
        facts.ModeName = Rows.ModeName(channel, row.IdMode);
    facts.SharedRecord = Lists.SharedRecordOf(&channel);
    // Each link keeps its position here: one without a record stores 0 in its place instead of
    // being skipped as in FonctionEntries. Links beyond the size of the array are left out.
    for (std::size_t i = 0; i < facts.LinkRecords.size() && i < links.size(); ++i)
        facts.LinkRecords[i] = Lists.FonctionRecordOf(links[i]);
    return facts;
}

// Makes one module's record from its configured channels. Absent or unconfigured channels keep the
// default block and an unset label, so the other channels stay in their own positions. One channel
// whose block cannot be made stops the whole compile.
void ImageBuild::AddModule(const TRTX4 &module, QStringList &lines)
{
    PendingModule pending;
    const TAdresse *bus = module.GetParent();
    for (int c = 1; c <= TRTX4::kChannelCount; ++c) {
        const TVoieTrans *channel = module.GetChannel(c);
        if (!channel || channel->GetDirection() == VoieDirection::NotConfigured)
            continue;
        const TInfoVoie &row = Rows.Voie(*channel);
        // The second argument is false for the module's last channel only.
        const ChannelBlockResult block = MakeChannelBlock(FactsOf(*channel, row), c < TRTX4::kChannelCount);
        if (!block.Problem.isEmpty())
            throw CompileError(ElementName(*channel) + QStringLiteral(" : ") + block.Problem);
        pending.Record.Channels[static_cast<std::size_t>(c - 1)] = block.Block;
        // The channel's offset points at its own label; its devices' labels follow it.
        pending.Labels[static_cast<std::size_t>(c - 1)] = Labels.Add(row.Libelle);
        // Must come straight after the channel's own label, before another label is added, because
        // no offset is recorded for the device labels.
        AddDeviceLabels(*channel, row);
        lines.append(ChannelRemarks(channel->GetDirection(), channel->GetLinks().size(), c,
                                    bus ? bus->GetNumber() : 0, module.GetNumber()));
    }
    Modules.push_back(pending);
    Advance(60);
}

// The panel reads, after a channel's own label, as many device labels as the channel's block
// announces, one a device address: a device without a row gets the label the channel editor gives
// a new one, so that the panel never names it after the next channel. Rows beyond the count stay
// for the editor and say nothing to the panel.
void ImageBuild::AddDeviceLabels(const TVoieTrans &channel, const TInfoVoie &row)
{
    const long long announced = ScaledDeviceCount(row);
    if (announced <= 0)
        return;
    const std::vector<NumberedLabel> labels = Rows.DeviceLabels(channel);
    // Both sequences rise by device address, so one pass is enough. With 4 devices announced and
    // rows for 2, 3 and 7, the labels are a default one, those of rows 2 and 3, then a default
    // one; row 7 is not used. If two rows carry the same number, the first gives the label and the
    // second is stepped over at the next device.
    auto stored = labels.begin();
    for (int device = 1; device <= announced; ++device) {
        while (stored != labels.end() && stored->Number < device)
            ++stored;
        if (stored != labels.end() && stored->Number == device)
            Labels.Add(stored->Label);
        else
            Labels.Add(TVoieTrans::DefaultDeviceLabel(device, channel.GetNumber()));
    }
}

// To be called after the walk, since the ECS, record and zone counts come from what was collected
// there. The other counts come from the racks, and the access codes and options from the CMSI
// itself.
SystemTable ImageBuild::MakeSystemTable()
{
    const RackCounts counts = CountRacks(Cmsi);
    SystemTable table;
    table.EcsCount = static_cast<std::uint8_t>(Ecs.size());
    // Functions, UGAs and shared channels together, which is the number of records WriteConf
    // writes before the RTX4 counts.
    table.RecordCount = Record(Fonctions.size() + Shared.size());
    table.UsedCards = static_cast<std::uint8_t>(counts.Cards);
    table.OptionBits = Cmsi.GetOptionBits();
    table.AccessCode2 = Cmsi.GetAccessCode2();
    table.AccessCode3 = Cmsi.GetAccessCode3();
    table.UgaCount = static_cast<std::uint16_t>(counts.Uga);
    table.ZoneCount = static_cast<std::uint16_t>(ZoneCount);
    table.CatBCount = static_cast<std::uint16_t>(counts.CatB);
    table.AtCount = static_cast<std::uint16_t>(counts.AT);
    table.UgaIghCount = static_cast<std::uint16_t>(counts.UgaIgh);
    table.FonctionCount = static_cast<std::uint16_t>(counts.Fonctions);

    const TInfoCMSI row = Rows.Cmsi(Cmsi);
    // Kinds 0 and 1 store just the kind; kind 2 also needs the imported picture, which must parse
    // completely. Another value is an error, so that it is not narrowed to a byte and mistaken for
    // a known kind.
    switch (row.OptionLogo) {
    case 0:
    case 1:
        table.LogoKind = static_cast<std::uint8_t>(row.OptionLogo);
        break;
    case 2: {
        // Any other length would shift every table after the logo.
        const auto logo = ParseStoredLogo(row.ImageLogo);
        if (!logo)
            throw CompileError(QStringLiteral("logo importé du CMSI illisible : 48 nombres de 0 à 255 attendus"));
        table.LogoKind = 2;
        table.Logo = *logo;
        break;
    }
    default:
        throw CompileError(QStringLiteral("type de logo du CMSI inconnu (%1)").arg(row.OptionLogo));
    }
    return table;
}

// Writes the directory and the fixed tables, then the records of functions, shared channels,
// modules, ECS and zones. This sequence must agree with the offsets the directory computed from
// the same counts. A label at relative offset 120, with the label table starting at 5000, gets the
// offset 5120.
TFichier ImageBuild::WriteConf(const TableDirectory &directory, const SystemTable &system,
                               const ConfigInfoTable &info) const
{
    const std::uint32_t labelStart = directory.Offset(ImageTable::Label);
    const std::uint32_t dasStart = directory.Offset(ImageTable::FctDas);
    const std::uint32_t scenarioStart = directory.Offset(ImageTable::Scenario);

    TFichier conf;
    directory.Write(conf);
    system.Write(conf);
    info.Write(conf);
    for (const PendingFonction &pending : Fonctions) {
        // A copy is completed, so the pending entry keeps its relative offsets and the method can
        // stay const.
        FonctionRecord record = pending.Record;
        record.DasListOffset = pending.Das.In(dasStart);
        record.OutputListOffset = pending.Outputs.In(scenarioStart);
        record.InputListOffset = pending.Inputs.In(scenarioStart);
        record.LabelOffset = labelStart + pending.Label;
        record.Write(conf);
    }
    for (const PendingShared &pending : Shared)
        FonctionRecord::SharedChannel(pending.Number, dasStart + pending.Das, pending.Fonctions.In(scenarioStart)).Write(conf);

    // The counts per bus come before the module records, which follow in the order AddModule was
    // called.
    std::array<std::uint8_t, ImageFormat::BusCount> perBus{};
    for (std::size_t b = 0; b < perBus.size(); ++b)
        perBus[b] = static_cast<std::uint8_t>(Lists.ModulesPerBus()[b]);
    WriteRtx4Counts(conf, perBus);
    for (const PendingModule &pending : Modules) {
        Rtx4Record record = pending.Record;
        // The test is whether an offset was set, not whether it is 0, so a label at the very start
        // of the table would still get its address. A channel without a label gets 0.
        for (std::size_t c = 0; c < pending.Labels.size(); ++c)
            record.LabelOffsets[c] = pending.Labels[c] ? labelStart + *pending.Labels[c] : 0;
        record.Write(conf);
    }
    for (const PendingEcs &pending : Ecs) {
        EcsRecord record = pending.Record;
        record.LabelOffset = labelStart + pending.Label;
        // The slots of the preceding ECS give the place of this one's first zone record: after two
        // ECS with 10 and 20 slots, SlotsBefore is 30 and the third begins at the 31st record.
        record.ZoneOffset = directory.ZoneRecordOffset(pending.SlotsBefore);
        record.Write(conf);
    }
    for (const PendingZone &pending : Zones) {
        ZoneRecord record = pending.Record;
        // An empty slot is still written, with its default record, because later zones are found
        // by counting slots.
        if (pending.Exists) {
            record.LabelOffset = labelStart + pending.Label;
            record.FunctionListOffset = pending.Fonctions.In(scenarioStart);
        }
        record.Write(conf);
    }
    return conf;
}

// Adds the remarks to lines as it goes, so after an exception they are incomplete and the caller
// must discard them.
TFichier ImageBuild::Run(QStringList &lines)
{
    FireBEmbed &db = Cmsi.Form().Db();
    if (!db.Connected())
        throw CompileError(QStringLiteral("la base de données n'est pas ouverte"));

    // The limit 0x2000 is 8192, so the highest number allowed is 8191 (0x1FFF), which leaves bit
    // 13 clear.
    const std::size_t records = Lists.Fonctions().size() + Lists.SharedChannels().size();
    // Record numbers are 16-bit, and a contact auxiliaire reference keeps bit 13 for itself.
    if (records >= 0x2000)
        throw CompileError(QStringLiteral("trop de fonctions et de voies partagées (%1)").arg(records));
    // Mirrors the Advance calls: 18 for a function or shared channel, 60 for a module, and 12 + 10
    // for an ECS place in the two loops below, whether or not an ECS is there. A step changed in
    // one place must be changed here too.
    Maximum = 1 + 18 * static_cast<int>(records) + 60 * static_cast<int>(Lists.Modules().size()) + 22 * TForm1::kMaxEcs;
    if (View)
        View->SetCompileProgress(Position, Maximum);

    const ConfigInfoTable info = ConfigInfoTable::From(Rows.InfoBase());
    // The CMSI's own label is added ahead of all the others, and its offset is not kept.
    Labels.Add(Rows.Label(Cmsi));
    for (TAdresse *node : Lists.Fonctions())
        AddFonction(*node, lines);
    // Shared channels are numbered on from the functions: with 12 functions the first one gets 13.
    const int f = static_cast<int>(Lists.Fonctions().size());
    for (std::size_t k = 0; k < Lists.SharedChannels().size(); ++k)
        AddShared(*Lists.SharedChannels()[k], f + static_cast<int>(k) + 1);
    for (const TRTX4 *module : Lists.Modules())
        AddModule(*module, lines);

    // Every ECS's label, then every ECS's zones: the order of the label table.
    std::int64_t slotsSoFar = 0;
    for (int e = 1; e <= TForm1::kMaxEcs; ++e) {
        if (const TECS *ecs = Cmsi.Form().GetEcs(e)) {
            PendingEcs pending;
            pending.Record.Number = static_cast<std::uint8_t>(e);
            pending.Record.Port = static_cast<std::uint8_t>(Rows.EcsPort(*ecs));
            // Counts slots, not zones: empty ones are included, in step with slotsSoFar and the
            // zone records written later.
            pending.Record.ZoneSlots = static_cast<std::uint16_t>(ecs->GetChildCount());
            pending.Label = Labels.Add(Rows.Label(*ecs));
            pending.SlotsBefore = slotsSoFar;
            slotsSoFar += ecs->GetChildCount();
            Ecs.push_back(pending);
        }
        Advance(12);
    }
    for (int e = 1; e <= TForm1::kMaxEcs; ++e) {
        if (const TECS *ecs = Cmsi.Form().GetEcs(e)) {
            for (int s = 1; s <= ecs->GetChildCount(); ++s) {
                PendingZone pending;
                // A slot without a zone leaves Exists false but is pushed all the same, so Zones
                // holds one entry for each slot.
                if (const TZone *zone = nodeAs<TZone>(ecs->GetChild(s))) {
                    pending.Exists = true;
                    ++ZoneCount;
                    pending.Fonctions = WriteIndexList(Scenario, FonctionEntries(zone->GetLinks()));
                    const TInfoZone row = Rows.Zone(*zone);
                    // The number is the slot within its ECS and starts again at 1 for the next
                    // ECS.
                    pending.Record.Number = static_cast<std::uint16_t>(s);
                    pending.Record.Flags = static_cast<std::uint8_t>((row.Tempo ? 1 : 0) | (row.NoBlocage ? 2 : 0));
                    pending.Label = Labels.Add(row.Libelle);
                }
                Zones.push_back(pending);
            }
        }
        Advance(10);
    }

    const SystemTable system = MakeSystemTable();
    // Taken only now that no label or DAS list will be added: a later addition would shift the
    // tables behind it.
    ImageCounts counts;
    counts.Records = static_cast<std::int64_t>(records);
    counts.Modules = static_cast<std::int64_t>(Modules.size());
    counts.Ecs = static_cast<std::int64_t>(Ecs.size());
    counts.ZoneSlots = slotsSoFar;
    counts.LabelBytes = Labels.Size();
    counts.FctDasBytes = FctDas.GetSize();
    const auto directory = TableDirectory::For(counts);
    // Scenario is the last table, so its size moves no other table's start and enters only the
    // total. Either optional being empty means the image does not fit.
    const auto size = directory ? directory->ImageSize(Scenario.GetSize()) : std::nullopt;
    if (!size)
        throw CompileError(QStringLiteral("image trop grande"));

    const TFichier conf = WriteConf(*directory, system, info);
    TFichier image;
    WriteImageHeader(image, *size);
    // The parts must follow in the order of the directory: configuration tables, labels, FctDas,
    // then Scenario.
    image.AppendBytes(conf.Bytes());
    image.AppendBytes(Labels.Bytes());
    image.AppendBytes(FctDas.Bytes());
    image.AppendBytes(Scenario.Bytes());
    // Each table must end where the directory says the next one starts.
    if (ImageFormat::DirectoryOffset + conf.GetSize() != directory->Offset(ImageTable::Label) ||
        image.GetSize() != *size)
        throw CompileError(QStringLiteral("tailles des tables incohérentes"));
    if (View)
        View->SetCompileProgress(Maximum, Maximum);
    return image;
}
