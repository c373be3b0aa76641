#pragma once

#include "Classadresse.h"

#include <vector>

class TRack;

// An alarm management unit: four positions of a rack.
class TUGA : public TAdresse {
public:
    static constexpr NodeType kType = NodeType::UGA;
    static constexpr int kUnits = 4;
    // fonction.IDTypeFonction of a UGA.
    static constexpr int kTypeFonction = 9;
    // Restricted-alarm delays above this many steps of 10 s break NF S 61-936.
    static constexpr int kMaxConformDelay = 30;

    TUGA(int position, TRack &rack);
    ~TUGA() override;

    TRack *GetRack() const;
    static QString GetTypeText() { return QStringLiteral("UGA"); }
    int GetDuree() const;

    bool IsNonConform() const { return NonConform; }
    void SetNonConform(bool nonConform) { NonConform = nonConform; }
    // From the stored restricted-alarm delay (fonction.Temporisation).
    void SetDelay(int temporisation) { NonConform = temporisation > kMaxConformDelay; }

    const std::vector<TAdresse *> &GetInputs() const { return Inputs; }
    const std::vector<TAdresse *> &GetOutputs() const { return Outputs; }

    static bool CanAccept(const TUGA &uga, const TAdresse &dragged, bool input, bool output);
    static void AcceptDrop(TUGA &uga, TAdresse &dragged);

private:
    friend class LinkBook;

    bool NonConform = false;
    std::vector<TAdresse *> Inputs;
    std::vector<TAdresse *> Outputs;
};
