#pragma once

#include <chrono>
#include <functional>

// A clock given to the code that waits, so that a test runs its waits on a clock it sets and
// judges them by what they did, never by how long they took on the machine.

// Readings from any start, never going back; an empty one stands for the steady clock.
using WaitClock = std::function<std::chrono::microseconds()>;

// The steady clock.
std::chrono::microseconds SteadyNow();
