#pragma once

class TAdresse;

// The icon of a node in the tree, the link lists and the scenario viewer: its index in the
// editor's icon list (1 CMSI, 2 ECS, 3 bus, 4 module, 5 to 7 a channel by direction, 8 rack,
// 9 function, 10 UGA, 11 zone; 12 marks where a scenario starts). Stateless.
class NodeIcon {
public:
    static constexpr int kScenarioStart = 12;
    static int Of(const TAdresse &node);
};
