#pragma once
#include <unistd.h>

// An open file descriptor that closes itself.
class cmcFd {
public:
    explicit cmcFd(int fd) : m_fd(fd) {}
    ~cmcFd() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    cmcFd(const cmcFd&) = delete;
    cmcFd& operator=(const cmcFd&) = delete;

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // Closes now, reporting whether the close succeeded: on some file
    // systems the final write error shows only here.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};
