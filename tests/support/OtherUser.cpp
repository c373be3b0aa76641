#include "OtherUser.h"

#include <cstdlib>

#include <grp.h>
#include <unistd.h>

bool CanBecomeOtherUser()
{
    return ::geteuid() == 0;
}

void ExitWithCheckAsOtherUser(const std::function<bool()> &check)
{
    // The groups first, while the rights to change them are still there.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherGroupId, kOtherGroupId, kOtherGroupId) != 0 ||
        ::setresuid(kOtherUserId, kOtherUserId, kOtherUserId) != 0)
        std::_Exit(3);
    std::_Exit(check() ? 0 : 1);
}
