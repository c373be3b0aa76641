#pragma once

#include <memory>

// One node of TListe.
struct element {
    element(int value, std::unique_ptr<element> next);

    int Value;
    std::unique_ptr<element> Next;
};

// The editor's small list of integers: identifier lists read from the database and numbers picked
// by the user. Values keep the order they were added in; Get of an index out of range gives -1,
// which a caller tells from a stored -1 by comparing the index with Count.
class TListe {
public:
    TListe() = default;
    ~TListe();
    TListe(const TListe &) = delete;
    TListe &operator=(const TListe &) = delete;

    void Add(int value);
    int Get(int index) const;
    void Clear();

    int Count = 0;

private:
    std::unique_ptr<element> Head;
    element *Tail = nullptr; // last node, so that filling a list stays linear
};
