/*
 * Translates between the database words and the numbers of a channel's direction and output mode,
 * and derives its kind from direction and mode id together. DirectionOf and WordOf are inverses
 * for the four known words, as are ModeOf and ModeSortieOf for the three output modes.
 * EditorKindOf takes its answer from KindOf, so a change to the mode ranges reaches loader and
 * editor alike.
 */
#include "VoieKindRule.h"

#include "Classvoietrans.h"

int VoieKindRule::DirectionOf(const QByteArray &modeType)
{
    // The word must match exactly: unlike ModeOf, nothing is trimmed here, so "sortie " gives
    // NotConfigured.
    if (modeType == "sortie")
        return VoieDirection::Sortie;
    if (modeType == "entree")
        return VoieDirection::Entree;
    if (modeType == "commande")
        return VoieDirection::Commande;
    if (modeType == "systeme")
        return VoieDirection::Systeme;
    return VoieDirection::NotConfigured;
}

QByteArray VoieKindRule::WordOf(int direction)
{
    switch (direction) {
    case VoieDirection::Entree:
        return "entree";
    case VoieDirection::Sortie:
        return "sortie";
    case VoieDirection::Commande:
        return "commande";
    case VoieDirection::Systeme:
        return "systeme";
    default:
        // DirectionOf reads this empty word back as NotConfigured.
        return {};
    }
}

std::optional<int> VoieKindRule::KindOf(int direction, int modeId)
{
    switch (direction) {
    case VoieDirection::Sortie:
        // Needs the four kinds to stay consecutive in VoieKind: mode 1 gives Das, mode 4 gives Das
        // + 3.
        if (modeId >= 1 && modeId <= 4)
            return VoieKind::Das + (modeId - 1); // DAS, sounder, relay, auxiliary contact
        return std::nullopt;
    case VoieDirection::Entree:
        if (modeId >= 5 && modeId <= 7)
            return VoieKind::CP;
        if (modeId == 8 || modeId == 9)
            return VoieKind::DM;
        if (modeId == 10 || modeId == 11)
            return VoieKind::AlarmeTech;
        if (modeId == 12 || modeId == 13)
            return VoieKind::EntreeNS;
        return std::nullopt;
    case VoieDirection::Commande:
        if (modeId >= 25 && modeId <= 28)
            return VoieKind::Alimentation;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

int VoieKindRule::EditorKindOf(int direction, int modeId)
{
    return KindOf(direction, modeId).value_or(VoieKind::Other);
}

std::optional<int> VoieKindRule::ModeOf(const QByteArray &modeSortie)
{
    const QByteArray word = modeSortie.trimmed();
    if (word == "rupture")
        return VoieMode::Rupture;
    if (word == "emission")
        return VoieMode::Emission;
    if (word == "impulsionnel")
        return VoieMode::Impulsionnel;
    return std::nullopt;
}

QByteArray VoieKindRule::ModeSortieOf(std::optional<int> mode)
{
    // -1 stands for no mode and must stay unused by VoieMode, so that it reaches the default.
    switch (mode.value_or(-1)) {
    case VoieMode::Rupture:
        return "rupture";
    case VoieMode::Emission:
        return "emission";
    case VoieMode::Impulsionnel:
        return "impulsionnel";
    default:
        return "entree";
    }
}
