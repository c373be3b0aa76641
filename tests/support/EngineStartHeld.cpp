/*
 * Takes an exclusive flock on fb_init, waiting while another holder has it; closing the descriptor
 * releases it, and a failed open leaves Locked false.
 */
#include "EngineStartHeld.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

EngineStartHeld::EngineStartHeld(const QString &lockFolder) : Path(lockFolder + QStringLiteral("/fb_init"))
{
    QDir().mkpath(lockFolder);
    Fd = ::open(QFile::encodeName(Path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    Locked = Fd >= 0 && ::flock(Fd, LOCK_EX) == 0;
}

EngineStartHeld::~EngineStartHeld()
{
    if (Fd >= 0)
        ::close(Fd);
}
