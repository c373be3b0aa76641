#pragma once

#include "LinkList.h"

#include <vector>

class TAdresse;
class TForm1;

// What the link lists of the pages do to the model: which node owns a list, whether a dragged
// node may be dropped on it and the link the drop makes, the unlinking of the "Effacer" entry,
// the Delete key and "Vider la liste", and which entries the lists' popup menu shows. Every link
// goes through the model's one set of link rules; every unlink removes the link at both ends and
// its one row, in one transaction, and the lists learn of it from the model (LinkList::Sync).
// Stateless.
class LinkListEdit {
public:
    // The owner of a list: the current function or UGA for the inputs and outputs, the current
    // zone for the zone list, and channel n (1 to 5) of the module shown for a channel list
    // (the current module, or the current channel's module). None when the page shows no such
    // node.
    static TAdresse *OwnerOf(const TForm1 &form, LinkListKind kind, int channel = 0);

    // Whether the dragged node may be dropped on the list, and the drop: true when a new link
    // was made (a refusal of the rules shows its own message).
    static bool Accepts(const TForm1 &form, LinkListKind kind, int channel, TAdresse *dragged);
    static bool Drop(TForm1 &form, LinkListKind kind, int channel, TAdresse *dragged);

    // "Effacer" and the Delete key: the links of the list's owner with the given partners go,
    // all or none. True when they are gone (false, with nothing changed, when the database
    // refused).
    static bool Unlink(TAdresse &owner, LinkListKind kind, const std::vector<TAdresse *> &partners);
    // "Vider la liste": every link of the list, all or none.
    static bool UnlinkAll(TAdresse &owner, LinkListKind kind);

    // The entries of the lists' popup menu shown for a list with that many selected rows.
    struct MenuEntries {
        bool Effacer = false;
        bool Editer = false; // never: a row has no editor of its own
        bool Selectionner = false;
        bool ViderLaListe = false;
        bool AjouterZones = false;
        bool operator==(const MenuEntries &) const = default;
    };
    static MenuEntries Menu(LinkListKind kind, int selectedRows);
};
