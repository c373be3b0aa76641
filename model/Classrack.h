#pragma once

#include "Classadresse.h"

class TCMSI;

// A rack of function cards: rack 1 has 4 positions, every other rack (rack 0 included) 32 in
// four cards of 8. A function takes one position, a UGA four starting at 1, 5, 9 ...
class TRack : public TAdresse {
public:
    static constexpr NodeType kType = NodeType::Rack;
    static constexpr int kCardSize = 8;

    TRack(int number, TCMSI &cmsi);
    ~TRack() override;

    // A function at position n, or the next free position when n is 0.
    bool AddFonction(int n);
    // A UGA at positions n to n + 3 (n - 1 divisible by 4), or the next free block when n is 0.
    bool AddUGA(int n);

    // Occupied positions of card c (a UGA counts each of its four positions).
    int GetCardCount(int c) const;
    // Leading cards, from card 0, that hold something.
    int CountUsedCards() const;
    // Gives functions and UGA their display numbers, counted apart, in slot order.
    void RenumberChildren();

    TCMSI *GetCmsi() const;
    bool IsShown() const { return Shown; }
    void SetShown(bool shown) { Shown = shown; }

    static bool CanAccept(const TRack &rack, const TAdresse &dragged);
    // Whether the dragged node may be moved onto a function or UGA of a rack.
    static bool MoveAllowed(const TAdresse &placed, const TAdresse &dragged);
    static bool AcceptDrop(TRack &rack, TAdresse &dragged);

private:
    friend class TCMSI;
    friend class ConfigurationLoader;

    bool FunctionUnitsAllow(bool uga) const;
    // Builds a function or UGA at position p under a given identifier.
    TAdresse &Place(int id, int p, bool uga);

    bool Shown = false;
};
