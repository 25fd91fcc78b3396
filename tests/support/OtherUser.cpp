/*
 * Forks a child that gives up root for the other user, runs a callback there and sends one byte
 * back over a pipe. The constructor returns only once that byte or the pipe's end has arrived, so
 * ok() is settled by then. The destructor kills and reaps the child.
 */
#include "support/OtherUser.h"

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavelor::test {

bool CanActAsOtherUser() {
    return ::geteuid() == 0;
}

QString OtherUserName() {
    if (const passwd* pw = ::getpwuid(kOtherUser); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(kOtherUser);
}

OtherUserProcess::OtherUserProcess(const std::function<bool()>& make, bool stay) {
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    m_pid = ::fork();
    if (m_pid < 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    if (m_pid == 0) {
        ::close(ready[0]);
        // Groups and group id go first: once setuid has given up root, the other two calls would
        // be refused.
        const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(kOtherUser) == 0 &&
                            ::setuid(kOtherUser) == 0 && ::geteuid() == kOtherUser;
        const char byte = became && make() ? 'y' : 'n';
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &byte, 1);
        ::close(ready[1]);
        while (stay)
            ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ssize_t n;
    do {
        n = ::read(ready[0], &byte, 1);
    } while (n < 0 && errno == EINTR);
    ::close(ready[0]);
    // A child that died before writing closes the pipe: read then gives 0 and m_ok is false.
    m_ok = n == 1 && byte == 'y';
}

OtherUserProcess::~OtherUserProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

} // namespace tavelor::test
