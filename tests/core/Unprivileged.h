#pragma once
// Runs a part of a test as a user without privileges: root opens any file
// and any device, so what a test says about permissions is only true for
// someone else. Not root already: the part runs as it is.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace test {

inline constexpr uid_t kNobody = 65534;

// The part's result (0-255), or -1 when the user could not be taken.
inline int AsUnprivileged(const std::function<int()>& part) {
    if (::geteuid() != 0) {
        return part();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                             ::setresuid(kNobody, kNobody, kNobody) == 0;
        ::_exit(dropped ? part() & 0xFF : 255);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 255) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace test
