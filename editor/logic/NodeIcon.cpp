/*
 * Maps a node's type to its icon index; a channel supplies its own through TreeImage, and a type
 * not listed gets 0.
 */
#include "NodeIcon.h"

#include "Classvoietrans.h"

int NodeIcon::Of(const TAdresse &node)
{
    switch (node.GetType()) {
    case NodeType::CMSI:
        return 1;
    case NodeType::ECS:
        return 2;
    case NodeType::Bus:
        return 3;
    case NodeType::RTX4:
        return 4;
    case NodeType::Voie:
        // The case on the type is what makes this unchecked cast valid.
        return static_cast<const TVoieTrans &>(node).TreeImage();
    case NodeType::Rack:
        return 8;
    case NodeType::Fonction:
        return 9;
    case NodeType::UGA:
        return 10;
    case NodeType::Zone:
        return 11;
    default:
        return 0;
    }
}
