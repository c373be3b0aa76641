#pragma once

#include <functional>

#include <sys/types.h>

// A user other than the one who runs the tests ("nobody"), for what only another user meets: a
// file of another owner, rights that the owner's own tests pass by as root. Only root can become
// it, and only for good: a test does so in a child process of its own (a death test's), whose exit
// code says whether what it found held.
inline constexpr uid_t kOtherUserId = 65534;
inline constexpr gid_t kOtherGroupId = 65534;

// Whether this process may become the other user (it runs as root).
bool CanBecomeOtherUser();

// Becomes the other user, then ends the process with 0 when `check` holds, 1 when it does not,
// and 3 when the user could not be changed.
[[noreturn]] void ExitWithCheckAsOtherUser(const std::function<bool()> &check);
