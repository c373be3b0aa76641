#pragma once

#include <cerrno>

#include <unistd.h>

// An open POSIX file descriptor, closed with the object (an invalid one, below 0, is left alone).
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : Fd(fd) {}
    ~FileDescriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int Handle() const { return Fd; }
    // Closes it now, since a file system may report a failed write only here: 0, or the error
    // number.
    int Close()
    {
        const int fd = Fd;
        Fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int Fd;
};
