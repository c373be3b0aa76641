/*
 * Each node owns the next from Head on, while Tail only points at the last, so Add appends without
 * a walk and Get counts from the front.
 */
#include "Listechainee.h"

element::element(int value, std::unique_ptr<element> next)
    : Value(value), Next(std::move(next))
{
}

TListe::~TListe()
{
    Clear();
}

void TListe::Add(int value)
{
    auto node = std::make_unique<element>(value, nullptr);
    element *added = node.get();
    if (Tail)
        Tail->Next = std::move(node);
    else
        Head = std::move(node);
    Tail = added;
    ++Count;
}

int TListe::Get(int index) const
{
    if (index < 0 || index >= Count)
        return -1;
    const element *node = Head.get();
    for (int i = 0; i < index; ++i)
        node = node->Next.get();
    return node->Value;
}

void TListe::Clear()
{
    // Unlink node by node: a long chain of unique_ptr would otherwise free itself recursively.
    while (Head)
        Head = std::move(Head->Next);
    // Tail would otherwise point at a freed node, and the next Add would write to it.
    Tail = nullptr;
    Count = 0;
}
