/*
 * Prints a CMSI as a fixed-layout text by walking its node tree and reading the settings of
 * configured channels, functions and UGA from the database. Build empties the buffer, then goes
 * through the buses and after them the racks; each level prints its heading and calls the next one
 * down. Line is the single way into the buffer, so encoding and line ends are settled there.
 * Functions and UGA share Unit, which sorts their partners into a Scenario before printing. Write
 * is the entry that turns failures into messages, while Build lets them through.
 */
#include "CmsiReport.h"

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
#include "SafeFile.h"
#include "TForm1.h"
#include "fb/Error.h"

#include <vector>

namespace {

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

QString banner()
{
    return QString(65, QLatin1Char('*'));
}

QString hyphenLine()
{
    return blanks(14) + QString(23, QLatin1Char('-'));
}

QString asteriskLine()
{
    return blanks(14) + QString(23, QLatin1Char('*'));
}

QString num(int value)
{
    return QString::number(value);
}

} // namespace

bool TCMSI::WriteReport(const QString &fileName)
{
    // The report object lives for this one call, so no text is carried from one report to the
    // next.
    return CmsiReport(Form()).Write(*this, fileName);
}

CmsiReport::CmsiReport(TForm1 &form) : Form(form) {}

void CmsiReport::Line(const QString &text)
{
    // The buffer holds the bytes of the file, not Unicode text, and the line end is added here, so
    // callers pass their text without one.
    Text += toCp1252(text);
    Text += "\r\n";
}

QString CmsiReport::ModeText(int idMode)
{
    // Each mode's words with the blanks that follow them in the report.
    struct Mode {
        const char16_t *Words;
        int Blanks;
    };
    // The row order is the numbering: mode 1 is the first row, mode 14 is "Actif sur Rearmement".
    // The empty row holds number 13, and removing it would shift the modes after it by one.
    static const Mode modes[] = {
        {u"DAS", 30},
        {u"Sirène", 27},
        {u"Relais", 27},
        {u"Contact Aux UGA", 18},
        {u"Controle Position adressable", 5},
        {u"Controle de Postion PA", 11},
        {u"Controle de Postion PS", 11},
        {u"DM Conventionel", 18},
        {u"DM Adressable", 20},
        {u"Alarme Technique Collective", 6},
        {u"Alarme Technique Adressable", 5},
        {u"Entrée non Surveillée Collective", 0},
        {nullptr, 0},
        {u"Actif sur Rearmement", 12},
        {u"Actif sur Defaut Systeme", 8},
        {u"Actif sur Alarme", 16},
        {u"Actif sur dérangement Général", 3},
        {u"Actif sur défaut secteur", 8},
        {u"Actif sur défaut batterie", 7},
        {u"Actif sur évacuation", 12},
        {u"Actif sur Veille Restreinte", 5},
        {u"Actif sur hors service", 10},
        {u"Commande réarment", 15},
        {u"Arret Signal Sonore", 13},
        {u"Defaut batterie", 17},
        {u"Defaut secteur", 18},
        {u"Defaut Alim (KVEB)", 14},
        {u"Surveillance Alim (PUZO)", 8},
        {u"Actif sur anomalie PA", 8},
        {u"Actif sur anomalie PS", 8},
    };
    // Identifiers outside 1 to 30 give an empty text, as number 13 does below.
    if (idMode < 1 || idMode > static_cast<int>(std::size(modes)))
        return {};
    const Mode &mode = modes[idMode - 1];
    if (!mode.Words)
        return {};
    QString text = QString::fromUtf16(mode.Words);
    // Modes 29 and 30 have a tab between words and blanks: 29 ends in a blank, a tab and then its
    // 8 blanks.
    if (idMode == 29)
        text += QStringLiteral(" \t");
    else if (idMode == 30)
        text += QLatin1Char('\t');
    return text + blanks(mode.Blanks);
}

QString CmsiReport::EntryText(const TAdresse &partner)
{
    switch (partner.GetType()) {
    case NodeType::Zone: {
        // The ECS number comes from the parent, with 0 printed if the zone has none; channels
        // below treat their module and bus in the same way.
        const TAdresse *ecs = partner.GetParent();
        return QStringLiteral("ECS ") + num(ecs ? ecs->GetNumber() : 0) + blanks(2) + partner.GetTypeLabel() +
               num(partner.GetNumber()) + partner.GetNameSuffix();
    }
    case NodeType::Fonction:
    case NodeType::UGA:
        return partner.GetTypeLabel() + num(partner.GetPosition()) + partner.GetNameSuffix();
    case NodeType::Voie: {
        const TAdresse *module = partner.GetParent();
        const TAdresse *bus = module ? module->GetParent() : nullptr;
        return QStringLiteral("BUS ") + num(bus ? bus->GetNumber() : 0) + blanks(2) + QStringLiteral("RTX4 ") +
               num(module ? module->GetNumber() : 0) + blanks(2) + partner.GetTypeLabel() + num(partner.GetNumber()) +
               partner.GetNameSuffix();
    }
    default:
        return {};
    }
}

QByteArray CmsiReport::Build(const TCMSI &cmsi)
{
    // The buffer is a member, so without this a second Build on the same object would append to
    // the first report.
    Text.clear();
    const QString indent = blanks(47);
    Line(indent + banner());
    // The frame has the width of the banner: 1 + 19 + 18 + 26 + 1 = 65 characters. A change to the
    // title must be made up in the blanks.
    Line(indent + QStringLiteral("*") + blanks(19) + QStringLiteral("CONFIGURATION CMSI") + blanks(26) +
         QStringLiteral("*"));
    Line(indent + banner());
    Line(indent + cmsi.GetTypeLabel() + QLatin1Char(' ') + num(cmsi.GetNumber()) + cmsi.GetNameSuffix());
    Line();
    Line();
    Line(indent + banner());
    Line(blanks(73) + QStringLiteral("BUS"));
    Line(indent + banner());
    // Buses are asked for by number from 1, and a number without a bus prints nothing.
    for (int b = 1; b <= TCMSI::kBusCount; ++b) {
        if (const TBus *bus = cmsi.GetBus(b))
            Bus(*bus);
    }
    Line(indent + banner());
    Line(blanks(58) + QStringLiteral("Rack"));
    Line(indent + banner());
    // Racks stand behind the bus positions among the children, starting with rack 0 at
    // kRackZeroSlot. Positions count from 1, so the last one equals the child count and the bound
    // is inclusive.
    for (int p = TCMSI::kRackZeroSlot; p <= cmsi.GetChildCount(); ++p) {
        if (const auto *rack = nodeAs<TRack>(cmsi.GetChild(p)))
            Rack(*rack);
    }
    return Text;
}

void CmsiReport::Bus(const TBus &bus)
{
    Line(blanks(20) + banner());
    Line(blanks(53) + QStringLiteral("Bus n° ") + num(bus.GetNumber()));
    Line(blanks(20) + banner());
    for (const TAdresse *module : bus.GetSlots()) {
        if (const auto *rtx4 = nodeAs<TRTX4>(module))
            Module(*rtx4);
    }
}

void CmsiReport::Module(const TRTX4 &module)
{
    Line(banner());
    Line(blanks(27) + QStringLiteral("RTX4 n° ") + num(module.GetNumber()));
    Line(banner());
    for (const TAdresse *channel : module.GetSlots()) {
        if (const auto *voie = nodeAs<TVoieTrans>(channel))
            Channel(*voie);
    }
    Line(banner());
}

void CmsiReport::Channel(const TVoieTrans &channel)
{
    const int direction = channel.GetDirection();
    const QString heading = blanks(10) + QStringLiteral("Voie n° ") + num(channel.GetNumber());
    // An unconfigured channel gets its heading alone, and its record is not read from the
    // database.
    if (direction == VoieDirection::NotConfigured) {
        Line(heading + QStringLiteral(" Non Utilisée"));
        Line(hyphenLine());
        return;
    }
    // The settings printed below come from the record, while number and direction come from the
    // node in the tree.
    const TInfoVoie voie = Form.Db().ReadVoieTrans(channel.GetId());
    // System channels share the lines of the ordinary ones: Commande is printed like an input,
    // Systeme like an output.
    const bool input = direction == VoieDirection::Entree || direction == VoieDirection::Commande;
    const bool output = direction == VoieDirection::Sortie || direction == VoieDirection::Systeme;
    QString word;
    switch (direction) {
    case VoieDirection::Entree:
        word = QStringLiteral(" Entrée");
        break;
    case VoieDirection::Sortie:
        word = QStringLiteral(" Sortie");
        break;
    case VoieDirection::Commande:
        word = QStringLiteral(" Entrée Systeme");
        break;
    case VoieDirection::Systeme:
        word = QStringLiteral(" Sortie Systeme");
        break;
    default:
        break;
    }
    Line();
    Line(heading + word);
    Line(QStringLiteral(" | Nom de la voie = ") + voie.Libelle);
    Line(QStringLiteral(" | Mode = ") + ModeText(voie.IdMode) + QStringLiteral(" | Type = ") + voie.TypeAdr +
         QStringLiteral(" | Nb d'adresse = ") + num(voie.NbKveb));
    if (input) {
        // Filtrage is a code, not a time: 1, 2 and 3 print 10, 30 and 60 seconds, and other codes
        // print 0.
        int seconds = 0;
        switch (voie.Filtrage) {
        case 1:
            seconds = 10;
            break;
        case 2:
            seconds = 30;
            break;
        case 3:
            seconds = 60;
            break;
        default:
            break;
        }
        Line(QStringLiteral(" | Filtrage(sec) = ") + num(seconds));
        // Only 0 prints NF; any other value prints NO.
        Line(QStringLiteral(" | Mode Entrée = ") + (voie.EntreeNO == 0 ? QStringLiteral("NF") : QStringLiteral("NO")));
    } else if (output) {
        // Both times are stored in steps of 10 s, so a Duree of 3 prints as 30.
        Line(QStringLiteral(" | Durée d'activation(sec) = ") + num(10 * voie.Duree) +
             QStringLiteral(" | Retard à l'activation (sec) =") + num(10 * voie.Temporisation));
        Line(QStringLiteral(" | Mode Alimentation = ") + voie.ModeSortie);
    }
    Line(hyphenLine());
}

void CmsiReport::Rack(const TRack &rack)
{
    Line(blanks(20) + banner());
    Line(blanks(53) + QStringLiteral("Rack n° ") + num(rack.GetNumber()));
    Line(blanks(20) + banner());
    const auto &cells = rack.GetSlots();
    // The loop runs on an index rather than over the cells because a UGA has to move it forward.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (const auto *uga = nodeAs<TUGA>(cells[i])) {
            Uga(*uga);
            // Steps over the other three cells of the UGA's block: found at index 4, it sets i to
            // 7, and the loop's own increment goes on at 8.
            i += TUGA::kUnits - 1;
        } else if (const auto *function = nodeAs<TFonction>(cells[i])) {
            Fonction(*function);
        }
    }
}

namespace {

// Sorts the partners of one function or UGA by type and side into the lists that Unit prints,
// keeping the order in which they come. It stores bare pointers to tree nodes, so it may be used
// only while the tree stands unchanged; Unit keeps it as a local.
struct Scenario {
    std::vector<const TAdresse *> InZones, InFunctions, InUga, InChannels;
    std::vector<const TAdresse *> OutChannels, OutFunctions, OutUga;

    Scenario(const TAdresse &node, const std::vector<TAdresse *> &inputs, const std::vector<TAdresse *> &outputs)
    {
        for (const TAdresse *partner : inputs) {
            switch (partner->GetType()) {
            case NodeType::Zone:
                InZones.push_back(partner);
                break;
            case NodeType::Fonction:
                InFunctions.push_back(partner);
                break;
            case NodeType::UGA:
                InUga.push_back(partner);
                break;
            // A channel among the inputs can end in either list. One of kind CP that does not
            // report to the node is dropped from both, so it does not show in the block.
            case NodeType::Voie:
                // A channel that reports to the function is what the function drives.
                if (LinkBook::ReportsTo(*partner, node))
                    OutChannels.push_back(partner);
                else if (!static_cast<const TVoieTrans *>(partner)->IsKindCP())
                    InChannels.push_back(partner);
                break;
            default:
                break;
            }
        }
        for (const TAdresse *partner : outputs) {
            switch (partner->GetType()) {
            case NodeType::Voie:
                OutChannels.push_back(partner);
                break;
            case NodeType::Fonction:
                OutFunctions.push_back(partner);
                break;
            case NodeType::UGA:
                OutUga.push_back(partner);
                break;
            default:
                break;
            }
        }
    }
};

} // namespace

void CmsiReport::Fonction(const TFonction &function)
{
    Unit(function, function.GetInputs(), function.GetOutputs(), &function);
}

void CmsiReport::Uga(const TUGA &uga)
{
    Unit(uga, uga.GetInputs(), uga.GetOutputs(), nullptr);
}

// The block of a function, or of a UGA when there is no function: the same lines but for the
// kind, the delay's caption and what only functions have.
void CmsiReport::Unit(const TAdresse &node, const std::vector<TAdresse *> &inputs,
                      const std::vector<TAdresse *> &outputs, const TFonction *function)
{
    const TInfoFonct record = Form.Db().ReadFonction(node.GetId());
    const Scenario scenario(node, inputs, outputs);
    // An empty list prints nothing, not even its title.
    auto list = [this](const QString &title, const std::vector<const TAdresse *> &entries) {
        if (entries.empty())
            return;
        Line(title);
        for (const TAdresse *entry : entries)
            Line(EntryText(*entry));
    };
    // A UGA gets -1, which keeps it out of the tests for kinds 2 and 8 below.
    const int kind = function ? function->GetKind() : -1;
    Line();
    Line(blanks(10) + QStringLiteral("Fonction n° ") + num(node.GetNumber()) +
         QStringLiteral(" | Nom de la fonction = ") + record.Libelle);
    Line(QStringLiteral(" | Type = ") + (function ? function->GetTypeText() : TUGA::GetTypeText()) +
         QStringLiteral(" | Numero d'interdiction = ") + num(record.NumInterdiction) + QStringLiteral(" | Synthèse = ") +
         (record.Synthese == 1 ? QStringLiteral("Oui") : QStringLiteral("Non")));
    // Stored in steps of 10 s here too: a UGA delay of 30, the highest that TUGA still takes as
    // conform, prints as 300.
    Line(QStringLiteral(" | Durée d'activation(sec) = ") + num(10 * record.Duree) +
         (function ? QStringLiteral(" | Retard à l'activation (sec) =")
                   : QStringLiteral(" | Temporisation d'alarme restreinte (sec) =")) +
         num(10 * record.Temporisation));
    // Kind 2 prints its input channels here, under the DM title. Kind 8 prints the same list
    // further down as part of the input scenario, and for other kinds that list is not printed.
    if (kind == 2) {
        Line(record.ComUGA != 0 ? QStringLiteral(" | Commande UGA Temporisée |")
                                : QStringLiteral(" | Commande UGA Immédiate |"));
        list(QStringLiteral("Liste DM"), scenario.InChannels);
    }
    if (kind == TFonction::kMaskKind && record.FDO != 0)
        Line(QStringLiteral(" | Option fil de l'eau Activé |"));
    Line(hyphenLine());
    list(QStringLiteral("Scenario Entrée:Zone"), scenario.InZones);
    list(QStringLiteral("Scenario Entrée:Fonction"), scenario.InFunctions);
    list(QStringLiteral("Scenario Entrée:UGA"), scenario.InUga);
    if (kind == 8)
        list(QStringLiteral("Scenario Entrée:Voie"), scenario.InChannels);
    Line(hyphenLine());
    list(QStringLiteral("Scenario Sortie:Voie"), scenario.OutChannels);
    list(QStringLiteral("Scenario Sortie:Fonction"), scenario.OutFunctions);
    list(QStringLiteral("Scenario Sortie:UGA"), scenario.OutUga);
    Line(asteriskLine());
}

bool CmsiReport::Write(const TCMSI &cmsi, const QString &fileName)
{
    QByteArray text;
    // Build finishes before the file name is used at all. Only database errors become a message
    // here; another exception goes on to the caller.
    try {
        text = Build(cmsi);
    } catch (const fb::Error &error) {
        Form.ShowMessage(QStringLiteral("Le rapport n'a pas été écrit : ") + error.Message());
        return false;
    }
    QString why;
    if (!WriteWholeFile(fileName, text, &why)) {
        Form.ShowMessage(QStringLiteral("Le rapport n'a pas pu être écrit dans \"%1\" : %2").arg(fileName, why));
        return false;
    }
    return true;
}
