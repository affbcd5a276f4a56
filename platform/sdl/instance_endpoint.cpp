#include "platform/sdl/instance_endpoint.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kRaise[] = "raise";
// The running copy's answer to a raise it has taken.
constexpr char kRaised[] = "raised\n";
// A request longer than this ends its client at once, without waiting for the deadline.
constexpr std::size_t kLongestRequest = 16;
constexpr std::size_t kMostClients = 32;

// Letters and digits are lowered and every other byte becomes '_', so "org.fuselark.Fuselark"
// gives "org_fuselark_fuselark". The result goes into file names, where a '/' would otherwise
// start another folder. The cast to unsigned char matters because isalnum is undefined for
// negative values, which bytes above 127 can be in a plain char.
std::string Folded(const std::string& text) {
    std::string folded = text;
    for (char& c : folded) {
        const auto u = static_cast<unsigned char>(c);
        c = std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '_';
    }
    return folded;
}

// An unset, empty or relative value counts as no value, so callers can fall through to their next
// choice.
const char* AbsolutePath(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

// A folder nobody but this user can enter or change: theirs, not a link, no access for others.
bool IsPrivate(const struct stat& status) {
    // The mask covers the group's and the others' bits: 0700 & 077 is 0 and passes, 0750 & 077 is
    // 050 and fails.
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

// lstat looks at the path itself, so a link to a folder is seen as a link and fails S_ISDIR.
bool UsableRuntimeFolder(const char* path) {
    struct stat status {};
    return path != nullptr && lstat(path, &status) == 0 && IsPrivate(status);
}

// $XDG_CACHE_HOME/fuselark (~/.cache/fuselark), made private when it is not; empty with *why
// when there is none.
std::string PrivateCacheFolder(std::string* why) {
    std::string base;
    if (const char* cache = AbsolutePath("XDG_CACHE_HOME")) {
        base = cache;
    } else if (const char* home = AbsolutePath("HOME")) {
        base = std::string(home) + "/.cache";
    } else {
        *why = "neither XDG_RUNTIME_DIR, XDG_CACHE_HOME nor HOME is an absolute path";
        return "";
    }
    std::string folder = base + "/fuselark";
    std::error_code code;
    // The error code is dropped because a missing base makes the mkdir below fail, and that
    // failure is the one reported.
    std::filesystem::create_directories(base, code);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *why = folder + ": " + std::strerror(errno);
        return "";
    }
    // From here on the checks and the mode change go through this descriptor, so they all concern
    // the one folder that was opened, even if its name is changed meanwhile. O_NOFOLLOW refuses a
    // link in the last part of the path.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        *why = folder + ": " + std::strerror(errno);
        if (fd >= 0) {
            close(fd);
        }
        return "";
    }
    if (status.st_uid == geteuid() && (status.st_mode & 077) != 0) {
        fchmod(fd, 0700);
        // The mode is read again rather than assumed: if fchmod had no effect, IsPrivate below
        // still sees the open bits and refuses the folder.
        fstat(fd, &status);
    }
    close(fd);
    if (!IsPrivate(status)) {
        *why = folder + " is not private to this user";
        return "";
    }
    return folder;
}

std::string HostName() {
    // One byte is held back from gethostname and stays zero, since a name cut to fit may come
    // without its terminator.
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0') {
        return "host";
    }
    return Folded(name);
}

// Fails for a path that does not fit sun_path with its closing zero. The length counts the family
// field, the path and that zero: with a two-byte family, a 20-byte path gives 2 + 20 + 1 = 23.
bool FillAddress(const std::string& path, sockaddr_un* un, socklen_t* length) {
    std::memset(un, 0, sizeof(*un));
    un->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(un->sun_path)) {
        return false;
    }
    std::memcpy(un->sun_path, path.data(), path.size());
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return true;
}

// Whether the other end of a connected socket is this user (for a client: when it connected;
// for the running copy: when it started listening).
bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
           peer.uid == geteuid();
}

int MsUntil(Clock::time_point when) {
    // Rounded up, because 0.4 ms cut down to 0 would make poll return at once, again and again,
    // until the deadline had really passed. A deadline already behind gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, InstanceEndpoint::kClientMs));
}

// A client of the running copy: what it has sent, and when it is dropped.
struct Client {
    int fd;
    Clock::time_point deadline;
    std::string request;
};

bool IsRaise(std::string text) {
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();  // a line from a shell tool is fine
    }
    return text == kRaise;
}

// Whether the running copy answered a raise on fd before the deadline.
bool AnswerCame(int fd, Clock::time_point deadline) {
    std::string answer;
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const int ready =
            poll(&readable, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char bytes[sizeof(kRaised)];
        const ssize_t got = recv(fd, bytes, sizeof(bytes), MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got <= 0) {
            return false;  // closed without an answer
        }
        answer.append(bytes, static_cast<std::size_t>(got));
        if (answer.size() >= sizeof(kRaised) - 1) {
            return answer == kRaised;
        }
    }
}

}  // namespace

// Folded never yields '-', so the dash marks exactly where the class ends and the title begins.
std::string InstanceKey(const std::string& className, const std::string& title) {
    return Folded(className) + "-" + Folded(title);
}

InstanceEndpoint::InstanceEndpoint(const std::string& key) : key_(key) {
    const char* runtime = AbsolutePath("XDG_RUNTIME_DIR");
    std::string stem;
    if (UsableRuntimeFolder(runtime)) {
        stem = std::string(runtime) + "/fuselark-" + key;
    } else {
        const std::string folder = PrivateCacheFolder(&unavailable_);
        if (folder.empty()) {
            return;
        }
        // A home folder may be shared by several machines, each with its own copies.
        stem = folder + "/" + key + "-" + HostName();
    }
    socketPath_ = stem + ".sock";
    lockPath_ = stem + ".lock";
    sockaddr_un un;
    socklen_t length = 0;
    if (!FillAddress(socketPath_, &un, &length)) {
        unavailable_ = socketPath_ + ": too long a path for a socket";
    }
}

InstanceEndpoint::~InstanceEndpoint() {
    // The order matters: the socket file is removed while the lock is still held. With the lock
    // gone first, a new copy could bind its own socket and have it deleted here.
    StopListening();
    LetGoOfLock();
}

InstanceEndpoint::LockState InstanceEndpoint::TakeLock(std::string* error) {
    // Asking twice must not open the file twice: flock belongs to the open file, so a second open
    // in this same process would find the lock held and report another copy.
    if (lock_ >= 0) {
        return LockState::Taken;
    }
    const int fd = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = lockPath_ + ": " + std::strerror(errno);
        return LockState::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is kept before close can change it. EWOULDBLOCK alone means that someone holds the
        // lock.
        const bool held = errno == EWOULDBLOCK;
        *error = held ? "another copy is running" : lockPath_ + ": " + std::strerror(errno);
        close(fd);
        return held ? LockState::HeldByAnother : LockState::Failed;
    }
    lock_ = fd;
    return LockState::Taken;
}

void InstanceEndpoint::LetGoOfLock() {
    if (lock_ >= 0) {
        // Closing the descriptor releases the flock. The file itself stays and is locked again by
        // the next copy.
        close(lock_);
        lock_ = -1;
    }
}

bool InstanceEndpoint::OtherCopyRunning() {
    if (!unavailable_.empty()) {
        return false;
    }
    // A lock that cannot be had at all tells of no copy; Listen reports it.
    std::string error;
    return TakeLock(&error) == LockState::HeldByAnother;
}

bool InstanceEndpoint::SendRaise() {
    sockaddr_un un;
    socklen_t length = 0;
    if (!unavailable_.empty() || !FillAddress(socketPath_, &un, &length)) {
        return false;
    }
    // The copy holding the lock may be starting still (not listening yet), or its queue of
    // clients full: tried again until the time is up.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kAnswerMs);
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            return false;
        }
        if (connect(fd, reinterpret_cast<sockaddr*>(&un), length) == 0) {
            // The request ends where the socket is shut for writing; only the copy's answer
            // says it was taken: a copy that drops it (its clients too many, or itself stuck)
            // has raised nothing.
            const bool answered =
                PeerIsThisUser(fd) &&
                send(fd, kRaise, sizeof(kRaise) - 1, MSG_NOSIGNAL | MSG_DONTWAIT) ==
                    static_cast<ssize_t>(sizeof(kRaise) - 1) &&
                shutdown(fd, SHUT_WR) == 0 && AnswerCame(fd, deadline);
            close(fd);
            return answered;
        }
        const int failure = errno;
        close(fd);
        const bool worthAnotherTry =
            failure == EAGAIN || failure == ENOENT || failure == ECONNREFUSED || failure == EINTR;
        if (!worthAnotherTry || Clock::now() >= deadline) {
            return false;
        }
        poll(nullptr, 0, 20);
    }
}

bool InstanceEndpoint::Listen(std::function<void()> onRaise, std::string* error) {
    sockaddr_un un;
    socklen_t length = 0;
    if (!unavailable_.empty()) {
        *error = unavailable_;
        return false;
    }
    FillAddress(socketPath_, &un, &length);
    if (TakeLock(error) != LockState::Taken) {
        return false;
    }
    auto fail = [&](bool bound) {
        *error = std::strerror(errno);
        if (listener_ >= 0) {
            close(listener_);
            listener_ = -1;
        }
        if (bound) {
            unlink(socketPath_.c_str());  // bound but not listening: nobody would answer there
        }
        LetGoOfLock();
        return false;
    };
    // Whoever holds the lock owns the socket's name: a file there is a crashed copy's.
    if (unlink(socketPath_.c_str()) != 0 && errno != ENOENT) {
        return fail(false);
    }
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0) {
        return fail(false);
    }
    if (bind(listener_, reinterpret_cast<sockaddr*>(&un), length) != 0) {
        return fail(false);
    }
    if (listen(listener_, SOMAXCONN) != 0 || pipe2(stopPipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return fail(true);
    }
    onRaise_ = std::move(onRaise);
    server_ = std::thread([this] { Serve(); });
    return true;
}

void InstanceEndpoint::Serve() {
    std::vector<Client> clients;
    // A client is done when it closes, has sent too much or its time is up; only then is its
    // request read, so "raise now" is not a raise.
    auto finish = [&](std::size_t i) {
        if (IsRaise(clients[i].request) && onRaise_) {
            onRaise_();
            send(clients[i].fd, kRaised, sizeof(kRaised) - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        close(clients[i].fd);
        clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
    };
    for (;;) {
        std::vector<pollfd> polled = {{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        Clock::time_point soonest = Clock::time_point::max();
        for (const Client& client : clients) {
            polled.push_back({client.fd, POLLIN, 0});
            soonest = std::min(soonest, client.deadline);
        }
        const int timeout = clients.empty() ? -1 : MsUntil(soonest);
        if (poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) {
            break;
        }
        if (polled[0].revents != 0) {
            break;
        }
        if (polled[1].revents & POLLIN) {
            int fd;
            while ((fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
                if (!PeerIsThisUser(fd) || clients.size() >= kMostClients) {
                    close(fd);  // another user's, or more than any second start makes
                    continue;
                }
                clients.push_back(
                    {fd, Clock::now() + std::chrono::milliseconds(kClientMs), std::string()});
            }
        }
        const Clock::time_point now = Clock::now();
        for (std::size_t i = clients.size(); i-- > 0;) {
            const std::size_t slot = i + 2;
            bool done = now >= clients[i].deadline;
            if (slot < polled.size() && polled[slot].fd == clients[i].fd &&
                polled[slot].revents != 0) {
                char bytes[kLongestRequest + 1];
                const ssize_t got = recv(clients[i].fd, bytes, sizeof(bytes), 0);
                if (got > 0) {
                    clients[i].request.append(bytes, static_cast<std::size_t>(got));
                }
                done = done || got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR) ||
                       clients[i].request.size() > kLongestRequest;
            }
            if (done) {
                finish(i);
            }
        }
    }
    for (const Client& client : clients) {
        close(client.fd);
    }
}

void InstanceEndpoint::StopListening() {
    if (listener_ < 0) {
        return;
    }
    if (server_.joinable()) {
        const char stop = 0;
        while (write(stopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
        }
        // The thread must be gone before its descriptors are closed below, as it may still be
        // polling them. The join also waits for an onRaise_ in progress, so that callback must not
        // wait for this endpoint's destruction.
        server_.join();
    }
    close(listener_);
    listener_ = -1;
    for (int& end : stopPipe_) {
        if (end >= 0) {
            close(end);
            end = -1;
        }
    }
    unlink(socketPath_.c_str());
}
