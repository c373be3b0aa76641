/*
 * Checks an integer list whose positions run from 0 in the order of adding, and where Count alone
 * tells a stored -1 from a position outside the list.
 */
#include "Listechainee.h"

#include <gtest/gtest.h>

namespace {

TEST(TListe, GetOutsideTheListGivesMinusOne)
{
    TListe list;
    EXPECT_EQ(list.Get(0), -1);
    list.Add(5);
    list.Add(7);
    EXPECT_EQ(list.Count, 2);
    EXPECT_EQ(list.Get(0), 5);
    EXPECT_EQ(list.Get(1), 7);
    EXPECT_EQ(list.Get(2), -1);
    EXPECT_EQ(list.Get(-1), -1);
}

TEST(TListe, StoredMinusOneIsToldApartByCount)
{
    TListe list;
    list.Add(-1);
    EXPECT_EQ(list.Count, 1);
    EXPECT_EQ(list.Get(0), -1);
}

TEST(TListe, ClearThenAddStartsAgain)
{
    TListe list;
    list.Add(1);
    list.Add(2);
    list.Clear();
    // Lands at position 0, not 2, since Clear drops both earlier values.
    list.Add(3);
    EXPECT_EQ(list.Count, 1);
    EXPECT_EQ(list.Get(0), 3);
    EXPECT_EQ(list.Get(1), -1);
}

TEST(TListe, LongListIsFreedWithoutDeepRecursion)
{
    // On the heap so that reset below runs the destructor inside the test; a million nested calls
    // could exhaust the stack.
    auto list = std::make_unique<TListe>();
    for (int i = 0; i < 1'000'000; ++i)
        list->Add(i);
    EXPECT_EQ(list->Get(999'999), 999'999);
    list.reset(); // under the sanitizers a leak or a recursive free would show here
}

} // namespace
