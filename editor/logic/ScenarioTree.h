#pragma once

#include <QString>

#include <vector>

class TAdresse;

// One line of a scenario tree and the lines below it.
struct ScenarioRow {
    QString Prefix;  // "Effets de : " or "Causes de : " on the start node's line, else empty
    QString Caption; // type label, number (a function's or UGA's position), name suffix, kind
    int Icon = 0;    // NodeIcon index; 12 on the start node's line, 0 on the cut marker
    std::vector<ScenarioRow> Children;
};

// The two trees of the scenario viewer for a channel, function, UGA or zone, built once from the
// model's links: the effects (what the node drives, down to the output channels) and the causes
// (what drives it). A walk does not follow a link back to a node already on its path, so a cycle
// ends where it closes; and since paths that split and meet again (diamonds) multiply, each tree
// stops at a number of lines and ends with one marker line instead. Owned by the viewer; reads
// the model only while it is built.
class ScenarioTree {
public:
    static constexpr int kDefaultLineLimit = 5000;

    explicit ScenarioTree(const TAdresse &start, int lineLimit = kDefaultLineLimit);

    // "Scénario : " with the node's line start; empty for a node of another kind.
    const QString &Title() const { return TitleText; }
    const std::vector<ScenarioRow> &Effects() const { return EffectRows; }
    const std::vector<ScenarioRow> &Causes() const { return CauseRows; }
    bool EffectsCut() const { return EffectsStopped; }
    bool CausesCut() const { return CausesStopped; }

    // The caption of a node's line.
    static QString Caption(const TAdresse &node);
    // The marker line that ends a tree cut at the limit.
    static QString CutCaption(int lineLimit);
    // The rows as text, one line each, indented two blanks per level: "[icon] prefix caption".
    static QString Dump(const std::vector<ScenarioRow> &rows);

private:
    class Walk;

    QString TitleText;
    std::vector<ScenarioRow> EffectRows;
    std::vector<ScenarioRow> CauseRows;
    bool EffectsStopped = false;
    bool CausesStopped = false;
};
