#pragma once

#include "TempDir.h"

#include <QString>

#include <gtest/gtest.h>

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

// The user who runs the editor where the tests run: the other user where they run as root (whom
// no right stops), else this process's own.
struct TheEditorsUser {
    TheEditorsUser();
    bool AsOther;
    uid_t Id;
    QString Name;

    // Expects the check to hold for that user, in a child process as the other user; the check
    // writes what went otherwise on the standard error stream.
    void ExpectThat(const std::function<bool()> &check) const
    {
        if (!AsOther) {
            EXPECT_TRUE(check());
            return;
        }
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(ExitWithCheckAsOtherUser(check), ::testing::ExitedWithCode(0), "");
    }
};

// A copy of a built program that the other user may run wherever the checkout lies: the build's
// own folder may sit in one that only its owner enters (a home of mode 700, a private temporary
// folder). The copy lies in a temporary folder of mode 755 and goes with the object; the programs
// need only system libraries, so the copy runs as the original does.
class ProgramForOtherUser {
public:
    explicit ProgramForOtherUser(const QString &program);
    // The copy's path, or an empty text when it could not be made.
    const QString &Path() const { return Copy; }

private:
    TempDir Folder;
    QString Copy;
};
