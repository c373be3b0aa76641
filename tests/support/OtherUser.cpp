#include "OtherUser.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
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

TheEditorsUser::TheEditorsUser()
    : AsOther(CanBecomeOtherUser())
    , Id(AsOther ? kOtherUserId : ::geteuid())
    , Name(AsOther ? QStringLiteral("nobody") : QString::fromLocal8Bit(::getpwuid(Id)->pw_name))
{
}

ProgramForOtherUser::ProgramForOtherUser(const QString &program)
{
    const QString copy = Folder.file(QFileInfo(program).fileName());
    // A temporary folder is its owner's alone until it is opened to every user.
    if (::chmod(QFile::encodeName(Folder.path()).constData(), 0755) != 0 || !QFile::copy(program, copy) ||
        ::chmod(QFile::encodeName(copy).constData(), 0755) != 0)
        return;
    Copy = copy;
}
