#pragma once
// Another user of the machine, for tests of what the files of someone else
// do to this user's program: a child process that runs as the user nobody
// (number 65534). Only root can become another user: tests that need one are
// skipped otherwise.

#include <QString>

#include <functional>
#include <sys/types.h>

namespace tavelor::test {

// The number of the other user.
constexpr uid_t kOtherUser = 65534;

// True when this process can act as the other user (it runs as root).
bool CanActAsOtherUser();

// The other user's name (or number) as the system gives it.
QString OtherUserName();

// A child process that runs make as the other user; with stay it waits
// afterwards, holding what make left open (an flock), until the object
// goes. make runs in a forked child of a process that may have threads: it
// uses system calls only, on paths made before.
class OtherUserProcess {
public:
    OtherUserProcess(const std::function<bool()>& make, bool stay);
    ~OtherUserProcess();
    OtherUserProcess(const OtherUserProcess&) = delete;
    OtherUserProcess& operator=(const OtherUserProcess&) = delete;
    // make ran as the other user and returned true.
    bool ok() const { return m_ok; }

private:
    pid_t m_pid = -1;
    bool m_ok = false;
};

} // namespace tavelor::test
