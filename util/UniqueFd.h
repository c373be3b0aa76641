#pragma once

#include <cerrno>

#include <unistd.h>

#include <utility>

// Owns one POSIX file descriptor and closes it once (an invalid one, below 0, is left alone).
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : Fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd &&other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other) {
            Reset();
            Fd = std::exchange(other.Fd, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    int Get() const { return Fd; }
    bool Valid() const { return Fd >= 0; }
    // Closes it now, since a file system may report a failed write only here: 0, or the error
    // number.
    int Close()
    {
        const int fd = std::exchange(Fd, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }
    void Reset(int fd = -1)
    {
        if (Fd >= 0)
            ::close(Fd);
        Fd = fd;
    }

private:
    int Fd = -1;
};
