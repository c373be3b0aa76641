#pragma once

#include <sys/resource.h>

#include <csignal>

// Lowers this process's file-size limit for the length of a scope: a write that would take a
// file past it comes short, as on a full disk, and SIGXFSZ is ignored meanwhile so that the
// process lives on to report it. Both are restored when the object goes. Every file the process
// writes is bound, the database's own included: keep the limit above the size of the database file.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be set (the test should then not go on).
    bool Active() const { return IsActive; }

private:
    rlimit Previous{};
    void (*PreviousHandler)(int) = SIG_ERR;
    bool IsActive = false;
};
