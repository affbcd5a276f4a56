/*
 * Runs two callbacks in a forked child under another uid and brings their texts back over a pair
 * of pipes. The constructor blocks until the first text arrives; Finish() writes one byte that
 * releases the child into the second callback, then reaps it. The child works on a copy of the
 * caller's memory, so what the first callback stores is there for the second but never for the
 * parent. Failures come back as bracketed texts in place of a result.
 */
#include "tests/desktop/another_user.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool BecomeOtherUser(AnotherUser::Folders folders) {
    const bool passFolders = folders == AnotherUser::Folders::Passed;
    // Groups go first, since once the uid is dropped the process may no longer change them.
    // PR_SET_KEEPCAPS must also precede setresuid, which would otherwise clear the permitted
    // capabilities.
    if (setgroups(0, nullptr) != 0 || setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
        (passFolders && prctl(PR_SET_KEEPCAPS, 1) != 0) ||
        setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
        return false;
    }
    if (!passFolders) {
        return true;
    }
    // Leaving uid 0 empties the effective set even with KEEPCAPS, so the one capability is raised
    // again here and the others are dropped.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    data[0].effective = data[0].permitted = 1u << CAP_DAC_OVERRIDE;
    return syscall(SYS_capset, &header, data) == 0;
}

// Sends a four-byte length, then the text: "abc" travels as 7 bytes. The length lets Receive()
// tell an empty text from a closed pipe.
void Send(int fd, const std::string& text) {
    const std::uint32_t size = text.size();
    std::string message(reinterpret_cast<const char*>(&size), sizeof(size));
    message += text;
    std::size_t done = 0;
    while (done < message.size()) {
        const ssize_t wrote = write(fd, message.data() + done, message.size() - done);
        if (wrote <= 0 && errno != EINTR) {
            return;
        }
        done += wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
    }
}

bool ReadExactly(int fd, char* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, into + done, size - done);
        if (got == 0 || (got < 0 && errno != EINTR)) {
            return false;
        }
        done += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    return true;
}

std::string Receive(int fd) {
    std::uint32_t size = 0;
    if (!ReadExactly(fd, reinterpret_cast<char*>(&size), sizeof(size))) {
        return "(the other user's process ended)";
    }
    std::string text(size, '\0');
    return ReadExactly(fd, text.data(), size) ? text : "(the other user's process ended)";
}

}  // namespace

bool AnotherUser::Possible() {
    return geteuid() == 0;
}

AnotherUser::AnotherUser(Folders folders, const std::function<std::string()>& first,
                         const std::function<std::string()>& then) {
    int down[2];
    int up[2];
    if (pipe2(down, O_CLOEXEC) != 0) {
        first_ = "(no pipe)";
        return;
    }
    if (pipe2(up, O_CLOEXEC) != 0) {
        close(down[0]);
        close(down[1]);
        first_ = "(no pipe)";
        return;
    }
    child_ = fork();
    if (child_ == 0) {
        close(down[1]);
        close(up[0]);
        if (!BecomeOtherUser(folders)) {
            Send(up[1], "(cannot become the other user)");
            _exit(1);
        }
        Send(up[1], first());
        char go = 0;
        // A closed pipe gives 0 here, so the child ends without running then().
        if (read(down[0], &go, 1) == 1) {
            Send(up[1], then());
        }
        // _exit skips the exit handlers and static destructors inherited from the test program.
        _exit(0);
    }
    // With the child's ends closed here, its death shows as end of file in Receive().
    close(down[0]);
    close(up[1]);
    toChild_ = down[1];
    fromChild_ = up[0];
    first_ = child_ > 0 ? Receive(fromChild_) : "(no child process)";
}

std::string AnotherUser::Finish() {
    if (child_ <= 0) {
        return "(no child process)";
    }
    const char go = 1;
    std::string result = write(toChild_, &go, 1) == 1 ? Receive(fromChild_) : "(no child)";
    waitpid(child_, nullptr, 0);
    // Once reaped, the pid may be reused; -1 keeps the destructor from killing a stranger.
    child_ = -1;
    return result;
}

AnotherUser::~AnotherUser() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    for (int fd : {toChild_, fromChild_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}
