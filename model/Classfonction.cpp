/*
 * Describes a function card by its kind and handles what is dropped on it. The kind selects the
 * label and the image, while the duration and the two mode flags are read from the database on
 * each call. A dropped function or UGA is a move within the racks, checked by TRack; any other
 * node is a link, judged by LinkRules and made by LinkBook.
 */
#include "Classfonction.h"

#include "Classrack.h"
#include "Classuga.h"
#include "LinkBook.h"
#include "LinkRules.h"
#include "TForm1.h"
#include "TexteMulti.h"

TFonction::TFonction(int position, TRack &rack) : TAdresse(rack.Form(), position, kType, &rack)
{
    GetTreeNode()->SetImage(9);
    // Functions of rack 0 start as masks; those of the other racks start as kind 0 until SetKind
    // changes it.
    Kind = rack.GetNumber() == 0 ? kMaskKind : 0;
}

TFonction::~TFonction() = default;

TRack *TFonction::GetRack() const
{
    return nodeAs<TRack>(GetParent());
}

QString TFonction::GetTypeText() const
{
    switch (Kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        // Kinds 0 to 6 follow each other as texts 144 to 150. Kinds 7 and 8 are crossed, 152 and
        // 151, so they can't join this formula.
        return TexteMulti(144 + Kind);
    case 7:
        return TexteMulti(152);
    case 8:
        return TexteMulti(151);
    case 9:
        return QStringLiteral("Commande moteur");
    default:
        return {};
    }
}

QString TFonction::BitmapName() const
{
    // Indexed by kind, so the order must match FonctionKind; kinds 4 and 9 share one image.
    static const char *const names[] = {"ImageFctCp",     "ImageFctSCp",    "ImageFctCatB", "ImageFctRupt",
                                        "ImageFctSBtn",   "ImageFctUGAIGH", "ImageFctRepInf", "ImageFctMask",
                                        "ImageFctAT",     "ImageFctSBtn"};
    if (Kind < 0 || Kind > 9)
        return {};
    return QString::fromLatin1(names[Kind]);
}

int TFonction::KindOfType(int idTypeFonction)
{
    switch (idTypeFonction) {
    case 1:
        return 3;
    case 3:
        return 1;
    case 5:
        return 5;
    case 6:
        return 2;
    case 7:
        return 4;
    case 8:
        return 6;
    case 10:
        return 7;
    case 12:
        return 8;
    case 13:
        return 9;
    default:
        // A type code not listed above becomes kind 0.
        return 0;
    }
}

int TFonction::GetDuree() const
{
    return Form().Db().GetFonctionDuration(GetId());
}

bool TFonction::IsSynthese() const
{
    return Form().Db().ReadFonction(GetId()).Synthese == 1;
}

bool TFonction::IsFilDeLEau() const
{
    // The kind is tested first, which spares the database read for functions that are not masks.
    return Kind == kMaskKind && Form().Db().ReadFonction(GetId()).FDO != 0;
}

bool TFonction::IsFilDeLEau(const TAdresse *node)
{
    const auto *function = nodeAs<TFonction>(node);
    return function && function->IsFilDeLEau();
}

bool TFonction::CanAccept(const TFonction &function, const TAdresse &dragged, bool input, bool output)
{
    return LinkRules::Accepts(function, dragged, input, output);
}

void TFonction::AcceptDrop(TFonction &function, TAdresse &dragged)
{
    switch (dragged.GetType()) {
    case NodeType::Fonction:
        if (TRack::MoveAllowed(function, dragged))
            TAdresse::MoveTo(dragged, function.GetNumber(), *function.GetParent());
        break;
    case NodeType::UGA:
        if (TRack::MoveAllowed(function, dragged)) {
            // Rounds down to the start of the block of four that holds this function, since a UGA
            // starts at 1, 5, 9 and so on: dropped on position 7, it aims at (7 - 1) / 4 * 4 + 1 =
            // 5.
            const int p = (function.GetNumber() - 1) / TUGA::kUnits * TUGA::kUnits + 1;
            TAdresse::MoveTo(dragged, p, *function.GetParent());
        }
        break;
    default:
        // Without a side on which the link is allowed, the drop does nothing.
        if (const auto side = LinkRules::TreeSide(function, dragged))
            LinkBook::Link(function, dragged, *side);
        break;
    }
}
