// A part of a test played by another user (uid and gid 65534) in a child process: for what
// only another user shows, such as a folder they cannot enter or a socket that is not theirs.
// It needs root: Possible() says whether it can work here.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

constexpr uid_t kOtherUser = 65534;

class AnotherUser {
 public:
    // Whether this process may become another user.
    static bool Possible();

    // How the other user meets folders: held off by their permissions as anyone is, or let
    // through them (CAP_DAC_OVERRIDE kept), so that only the checks under test stand in the way.
    enum class Folders { Checked, Passed };

    // Forks a child that becomes the other user and runs first(), then waits to run then().
    AnotherUser(
        Folders folders, const std::function<std::string()>& first,
        const std::function<std::string()>& then = [] { return std::string(); });
    ~AnotherUser();
    AnotherUser(const AnotherUser&) = delete;
    AnotherUser& operator=(const AnotherUser&) = delete;

    // What first() gave.
    const std::string& First() const { return first_; }
    // Runs then() in the child, which then ends, and gives what it gave.
    std::string Finish();

 private:
    pid_t child_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string first_;
};
