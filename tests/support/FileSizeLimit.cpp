/*
 * Ignores SIGXFSZ before lowering the limit and restores it after, since its default action ends
 * the process; only the soft limit moves, so it can rise again.
 */
#include "FileSizeLimit.h"

#include <csignal>

FileSizeLimit::FileSizeLimit(long long bytes)
{
    if (getrlimit(RLIMIT_FSIZE, &Previous) != 0)
        return;
    PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = Previous;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    IsActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (IsActive)
        setrlimit(RLIMIT_FSIZE, &Previous);
    if (PreviousHandler != SIG_ERR)
        std::signal(SIGXFSZ, PreviousHandler);
}
