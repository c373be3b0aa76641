/*
 * Supplies tests with a fixed table of channel modes and a ready-filled channel record, so they
 * need no database for either. Modes are filtered from the table on each call, and the record is
 * built from a few arguments plus constants.
 */
#include "ModeTable.h"

namespace {

struct Mode {
    int Id;
    const char *Name;
    const char *Type;
    bool Channel5;
};

// Names are Latin-1 bytes. A literal is split after an escape when the next letter is a hex digit,
// as in "\xE9" "e", because the escape would otherwise swallow that letter.
const Mode kModes[] = {
    {1, "DAS", "sortie", false},
    {2, "Sir\xE8ne", "sortie", false},
    {3, "Relais", "sortie", false},
    {4, "Contact auxiliaire UGA", "sortie", false},
    {5, "Contr\xF4le de position adressable", "entree", true},
    {6, "Contr\xF4le de position PA", "entree", true},
    {7, "Contr\xF4le de position PS", "entree", true},
    {8, "DM conventionnel", "entree", true},
    {9, "DM adressable", "entree", true},
    {10, "Alarme technique collective", "entree", true},
    {11, "Alarme technique adressable", "entree", true},
    {12, "Entr\xE9" "e non surveill\xE9" "e collective", "entree", true},
    {13, "Entr\xE9" "e non surveill\xE9" "e adressable", "entree", true},
    {14, "Active sur r\xE9" "armement", "systeme", false},
    {15, "Active sur d\xE9" "faut syst\xE8me", "systeme", false},
    {16, "Active sur alarme", "systeme", false},
    {17, "Active sur d\xE9rangement g\xE9n\xE9ral", "systeme", false},
    {18, "Active sur d\xE9" "faut secteur", "systeme", false},
    {19, "Active sur d\xE9" "faut batterie", "systeme", false},
    {20, "Active sur \xE9vacuation", "systeme", false},
    {21, "Active en veille restreinte", "systeme", false},
    {22, "Active hors service", "systeme", false},
    {23, "Commande de r\xE9" "armement", "commande", true},
    {24, "Arr\xEAt signal sonore", "commande", true},
    {25, "D\xE9" "faut batterie", "commande", true},
    {26, "D\xE9" "faut secteur", "commande", true},
    {27, "D\xE9" "faut alimentation KVEB", "commande", true},
    {28, "Surveillance alimentation PUZO", "commande", true},
    {29, "Active sur anomalie PA", "systeme", false},
    {30, "Active sur anomalie PS", "systeme", false},
};

} // namespace

// Results keep table order, and an unknown type gives an empty vector. With channel5 set, "entree"
// still gives all nine modes but "sortie" gives none.
std::vector<TmodeDas> modesOf(const QByteArray &type, bool channel5)
{
    std::vector<TmodeDas> out;
    for (const Mode &mode : kModes) {
        if (type == mode.Type && (!channel5 || mode.Channel5))
            out.push_back({mode.Id, mode.Name, QByteArray(), 0});
    }
    return out;
}

TInfoVoie channelRecord(int mode, const char *type, int count)
{
    TInfoVoie r;
    // The id and ModeSortie are the same whatever the arguments, so a test that depends on them
    // must set them itself.
    r.IDVOIETRANS = 77;
    r.IdMode = mode;
    r.TypeAdr = QString::fromLatin1(type);
    r.NbKveb = count;
    r.ModeSortie = QStringLiteral("entree");
    return r;
}
