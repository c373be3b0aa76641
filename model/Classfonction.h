#pragma once

#include "Classadresse.h"

#include <vector>

class TRack;

// Kind of a function (fonction.IDTypeFonction read through TFonction::KindOfType); its kind code,
// which the image and the compile's counters use, is the kind + 1.
namespace FonctionKind {
inline constexpr int Cp = 0;
inline constexpr int SCp = 1;
inline constexpr int CatB = 2;
inline constexpr int Rupt = 3;
inline constexpr int SBtn = 4;
inline constexpr int UgaIgh = 5;
inline constexpr int RepInf = 6; // report d'information: the output channels it reports to drive it
inline constexpr int Mask = 7;   // every function of rack 0
inline constexpr int AT = 8;
inline constexpr int MotorCommand = 9;
} // namespace FonctionKind

// A function card of a rack. Its kind code (kind + 1) drives the link rules and the image.
class TFonction : public TAdresse {
public:
    static constexpr NodeType kType = NodeType::Fonction;
    static constexpr int kMaskKind = FonctionKind::Mask;

    TFonction(int position, TRack &rack);
    ~TFonction() override;

    TRack *GetRack() const;
    int GetKind() const { return Kind; }
    void SetKind(int kind) { Kind = kind; }
    int GetKindCode() const { return Kind + 1; }
    QString GetTypeText() const;
    QString BitmapName() const;
    // The kind of a fonction.IDTypeFonction.
    static int KindOfType(int idTypeFonction);

    int GetDuree() const;
    bool IsSynthese() const;
    // Kind 7 with fonction.FDO set.
    bool IsFilDeLEau() const;

    // Whether a node is a function in fil de l'eau mode.
    static bool IsFilDeLEau(const TAdresse *node);

    const std::vector<TAdresse *> &GetInputs() const { return Inputs; }
    const std::vector<TAdresse *> &GetOutputs() const { return Outputs; }

    static bool CanAccept(const TFonction &function, const TAdresse &dragged, bool input, bool output);
    static void AcceptDrop(TFonction &function, TAdresse &dragged);

private:
    friend class LinkBook;

    int Kind = 0;
    std::vector<TAdresse *> Inputs;
    std::vector<TAdresse *> Outputs;
};
