#pragma once

#include "DbAdresseType.h"
#include "NodeView.h"

#include <QString>

#include <memory>
#include <vector>

class TForm1;
class TCMSI;

// Kind of a node in memory.
enum class NodeType : int {
    CMSI = 0,
    ECS = 1,
    Bus = 2,
    RTX4 = 3,
    Voie = 4,
    Unused = 5, // no class builds it
    Rack = 6,
    Fonction = 7,
    UGA = 8,
    Zone = 9,
};

// Link sides of a function or UGA.
inline constexpr int kOutputSide = 0;
inline constexpr int kInputSide = 1;

// Ownership of a node: its children go before its own part, so that no child outlives the
// parent state it may still read while it dies.
class TAdresse;
struct NodeDeleter {
    void operator()(TAdresse *node) const;
};
using NodePtr = std::unique_ptr<TAdresse, NodeDeleter>;

// One node of the equipment tree, mirroring one row of table adresse. The kinds derive from it;
// behaviour that depends on the kind is chosen by the dispatch operations below, which switch on
// the node type. Every change of the tree that these operations make is written to the database
// first and applied to memory only when the write succeeded.
class TAdresse {
public:
    virtual ~TAdresse();
    TAdresse(const TAdresse &) = delete;
    TAdresse &operator=(const TAdresse &) = delete;

    int GetId() const { return IDAdresse; }
    void SetId(int id) { IDAdresse = id; }
    int GetNumber() const { return Number; }
    // Writes the new number with the parent first; false (nothing changed) when the write failed.
    bool SetNumber(int n);
    TAdresse *GetParent() const { return Parent; }
    NodeType GetType() const { return Type; }
    NodeView *GetTreeNode() const { return View.get(); }
    // Length of the slot list, empty slots included.
    int GetChildCount() const { return static_cast<int>(Slots.size()); }
    int GetCapacity() const { return Capacity; }
    const QString &GetTypeLabel() const { return TypeLabel; }
    const QString &GetNameSuffix() const { return NameSuffix; }
    void SetNameSuffix(const QString &suffix) { NameSuffix = suffix; }
    // The node's adresse.Libelle, read from the database.
    QString GetLibelle() const;
    // Empty slots from position p to the end, plus the room left below the capacity.
    int CountFreeSlots(int p) const;
    // Functions and UGA: display number within the rack; 0 for the other kinds.
    int GetPosition() const { return Position; }
    void SetPosition(int position) { Position = position; }

    // The child at 1-based position p, or none (an empty slot or beyond the list).
    TAdresse *GetChild(int p) const;
    const std::vector<TAdresse *> &GetSlots() const { return Slots; }
    TForm1 &Form() const { return State; }
    // The CMSI this node belongs to (itself for a CMSI); none under an ECS.
    TCMSI *GetCmsi();
    const TCMSI *GetCmsi() const;

    // Type label + number (a rack's child: its position).
    QString ShortText() const;
    // ShortText + name suffix.
    QString TreeText() const;
    void RefreshTreeText();

    // Node remembered by the picture's drag-over handler for its drop handler. The state keeps
    // track of every node that holds one, so that a partner that dies is cleared everywhere.
    TAdresse *GetDragPartner() const { return DragPartner; }
    void SetDragPartner(TAdresse *partner);

    // Dispatch by node type.
    static bool AddChild(TAdresse &node, int n, bool second);
    static bool CanAccept(TAdresse &node, TAdresse *dragged, bool input, bool output);
    static void AcceptDrop(TAdresse &node, TAdresse *dragged);
    static bool Link(TAdresse &node, TAdresse *partner, int side);
    static bool AddLinkEntry(TAdresse &node, TAdresse &partner, int side);
    // With a partner, removes that link (both ends and its row); without one, every link.
    static bool Unlink(TAdresse &node, TAdresse *partner, bool flag);
    static QString GetTypeText(const TAdresse &node);

    // View operations.
    static void RefreshLabel(TAdresse &node);
    static void CreateImage(TAdresse &node);
    static void HideImage(TAdresse &node);
    static bool DestroyImage(TAdresse &node);
    static void ShowPanel(TAdresse &node, bool multi);
    static void HidePanel(TAdresse &node);
    static void Edit(TAdresse &node);

    // Deletion: rows first, in one transaction, then memory.
    static bool DeleteChildConfirmed(TAdresse &parent, int n);
    static bool DeleteChildren(TAdresse &node);
    static bool DeleteNode(TAdresse &node);
    static bool RemoveChild(TAdresse &parent, int p, bool renumber);

    // Moves the node to 1-based position n of the target (a bus for a module, a numbered rack
    // for a function or UGA). False when nothing moved.
    static bool MoveTo(TAdresse &node, int n, TAdresse &target);

protected:
    TAdresse(TForm1 &form, int number, NodeType type, TAdresse *parent);

    // Puts a new child at 1-based positions first to last, lengthening the list with empty slots
    // as needed, and takes ownership of it.
    TAdresse &Adopt(NodePtr child, int first, int last);
    // Lengthens the list with empty slots to at least length positions.
    void Lengthen(int length);

private:
    friend struct NodeDeleter;
    friend class ModelEdit;
    friend class ConfigurationLoader;

    void DestroyChildren();

    TForm1 &State;
    int IDAdresse = 0;
    int Number = 0;
    NodeType Type;
    TAdresse *Parent = nullptr;
    QString TypeLabel;
    QString NameSuffix;
    std::unique_ptr<NodeView> View;
    int Capacity = 0;
    std::vector<TAdresse *> Slots; // positions; a UGA fills four, empty slots are null
    std::vector<NodePtr> Owned;    // each child once
    int Position = 0;
    TAdresse *DragPartner = nullptr;
};

// The node's class when its type says so, else none.
template <typename T> T *nodeAs(TAdresse *node)
{
    return node && node->GetType() == T::kType ? static_cast<T *>(node) : nullptr;
}
template <typename T> const T *nodeAs(const TAdresse *node)
{
    return node && node->GetType() == T::kType ? static_cast<const T *>(node) : nullptr;
}
