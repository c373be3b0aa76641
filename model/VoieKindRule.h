#pragma once

#include <QByteArray>

#include <optional>

// How a channel's direction and kind follow from its mode (a modedas row): the direction from the
// row's Type word, the kind from its IDModeDas; and its output mode from its voietrans.ModeSortie
// word. One rule for the loader and the channel editor, so a channel saved by the editor loads
// back as the editor left it. Stateless.
class VoieKindRule {
public:
    // VoieDirection of a Type word ("entree", "sortie", "commande", "systeme"); any other word
    // gives NotConfigured.
    static int DirectionOf(const QByteArray &modeType);
    static QByteArray WordOf(int direction);

    // The kind that the mode gives a channel of that direction, or none when the mode is not one
    // of the kinds' modes for that direction: the loader then keeps the kind the channel has.
    static std::optional<int> KindOf(int direction, int modeId);
    // The channel editor's rule: a mode without a kind of its own gives VoieKind::Other.
    static int EditorKindOf(int direction, int modeId);

    // The VoieMode a voietrans.ModeSortie word names ("rupture", "emission", "impulsionnel"), or
    // none for "entree", the word of a channel without an output mode, and any other word.
    static std::optional<int> ModeOf(const QByteArray &modeSortie);
    // The ModeSortie word of a VoieMode; "entree" for none.
    static QByteArray ModeSortieOf(std::optional<int> mode);
};
