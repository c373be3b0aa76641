#include "ScenarioTree.h"

#include "Classfonction.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "LinkBook.h"
#include "NodeIcon.h"
#include "TexteMulti.h"

#include <algorithm>

namespace {

bool isInputChannel(const TAdresse &node)
{
    const auto *channel = nodeAs<TVoieTrans>(&node);
    return channel && channel->IsInput() && !channel->IsKindCP();
}

bool isOutputChannel(const TAdresse &node)
{
    const auto *channel = nodeAs<TVoieTrans>(&node);
    return channel && channel->IsOutput();
}

// What the node drives, in the order of its link list: a function's or UGA's outputs; every
// partner of an input channel or a zone.
std::vector<TAdresse *> slavesOf(const TAdresse &node)
{
    if (const auto *function = nodeAs<TFonction>(&node))
        return function->GetOutputs();
    if (const auto *uga = nodeAs<TUGA>(&node))
        return uga->GetOutputs();
    return LinkBook::Partners(node);
}

// What drives the node, in the order of its link list: a function's or UGA's inputs; the partners
// of an output channel but the report functions it reports to, which it drives.
std::vector<TAdresse *> mastersOf(const TAdresse &node)
{
    if (const auto *function = nodeAs<TFonction>(&node))
        return function->GetInputs();
    if (const auto *uga = nodeAs<TUGA>(&node))
        return uga->GetInputs();
    std::vector<TAdresse *> out = LinkBook::Partners(node);
    std::erase_if(out, [&node](const TAdresse *partner) { return LinkBook::ReportsTo(node, *partner); });
    return out;
}

} // namespace

// One walk down (effects) or up (causes) from the start node, with its path and line budget.
class ScenarioTree::Walk {
public:
    Walk(const TAdresse &start, bool down, int limit) : Start(start), Down(down), Limit(limit) {}

    std::vector<ScenarioRow> Run(bool &cut)
    {
        std::vector<ScenarioRow> top;
        Visit(Start, top);
        cut = Stopped;
        return top;
    }

private:
    // Adds the node's line to the rows, unless the budget is spent: then the marker ends the
    // tree. Returns the new line, or none.
    ScenarioRow *Add(const TAdresse &node, std::vector<ScenarioRow> &rows)
    {
        if (Stopped)
            return nullptr;
        if (Lines >= Limit) {
            rows.push_back({QString(), CutCaption(Limit), 0, {}});
            Stopped = true;
            return nullptr;
        }
        ++Lines;
        const bool start = &node == &Start;
        rows.push_back({start ? TexteMulti(Down ? 181 : 182) : QString(), Caption(node),
                        start ? NodeIcon::kScenarioStart : NodeIcon::Of(node), {}});
        return &rows.back();
    }

    // The partners below the node's line (or beside it), skipping those already on the path.
    void Follow(const TAdresse &node, const std::vector<TAdresse *> &partners, std::vector<ScenarioRow> &rows)
    {
        Path.push_back(&node);
        for (const TAdresse *partner : partners) {
            if (Stopped)
                break;
            if (std::find(Path.begin(), Path.end(), partner) == Path.end())
                Visit(*partner, rows);
        }
        Path.pop_back();
    }

    void Visit(const TAdresse &node, std::vector<ScenarioRow> &rows)
    {
        if (Down)
            VisitDown(node, rows);
        else
            VisitUp(node, rows);
    }

    void VisitDown(const TAdresse &node, std::vector<ScenarioRow> &rows)
    {
        switch (node.GetType()) {
        case NodeType::Voie:
            // An input drives what it is linked to; an output or a position check ends a branch.
            if (isInputChannel(node)) {
                if (ScenarioRow *line = Add(node, rows))
                    Follow(node, slavesOf(node), line->Children);
            } else if (isOutputChannel(node) || static_cast<const TVoieTrans &>(node).IsKindCP()) {
                Add(node, rows);
            }
            break;
        case NodeType::Fonction:
        case NodeType::UGA:
            if (ScenarioRow *line = Add(node, rows))
                Follow(node, slavesOf(node), line->Children);
            break;
        case NodeType::Zone:
            // The zone's functions follow it at its own level.
            if (Add(node, rows))
                Follow(node, slavesOf(node), rows);
            break;
        default:
            break;
        }
    }

    void VisitUp(const TAdresse &node, std::vector<ScenarioRow> &rows)
    {
        switch (node.GetType()) {
        case NodeType::Voie:
            if (isOutputChannel(node)) {
                if (ScenarioRow *line = Add(node, rows))
                    Follow(node, mastersOf(node), line->Children);
            } else if (isInputChannel(node)) {
                Add(node, rows);
            }
            break;
        case NodeType::Fonction:
        case NodeType::UGA:
            if (ScenarioRow *line = Add(node, rows))
                Follow(node, mastersOf(node), line->Children);
            break;
        case NodeType::Zone:
            Add(node, rows);
            break;
        default:
            break;
        }
    }

    const TAdresse &Start;
    const bool Down;
    const int Limit;
    std::vector<const TAdresse *> Path;
    int Lines = 0;
    bool Stopped = false;
};

ScenarioTree::ScenarioTree(const TAdresse &start, int lineLimit)
{
    switch (start.GetType()) {
    case NodeType::Voie:
    case NodeType::Fonction:
    case NodeType::UGA:
    case NodeType::Zone:
        TitleText = TexteMulti(180) + start.GetTypeLabel() +
                    QString::number(start.GetPosition() != 0 ? start.GetPosition() : start.GetNumber()) +
                    start.GetNameSuffix();
        break;
    default:
        break;
    }
    EffectRows = Walk(start, true, lineLimit).Run(EffectsStopped);
    CauseRows = Walk(start, false, lineLimit).Run(CausesStopped);
}

QString ScenarioTree::Caption(const TAdresse &node)
{
    const int number = node.GetPosition() != 0 ? node.GetPosition() : node.GetNumber();
    return node.GetTypeLabel() + QString::number(number) + node.GetNameSuffix() + QStringLiteral("   ") +
           TAdresse::GetTypeText(node);
}

QString ScenarioTree::CutCaption(int lineLimit)
{
    return QStringLiteral("… suite non affichée : plus de %1 lignes").arg(lineLimit);
}

QString ScenarioTree::Dump(const std::vector<ScenarioRow> &rows)
{
    QString text;
    auto dump = [&text](auto &self, const std::vector<ScenarioRow> &level, int depth) -> void {
        for (const ScenarioRow &row : level) {
            text += QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("[%1] ").arg(row.Icon) + row.Prefix +
                    row.Caption + QLatin1Char('\n');
            self(self, row.Children, depth + 1);
        }
    };
    dump(dump, rows, 0);
    return text;
}
