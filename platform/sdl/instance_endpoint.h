// One copy at a time: the running copy holds a lock file and listens on a local socket beside
// it, which takes one request only, "raise", and answers "raised" once it has taken it. A
// second start finds the lock taken and asks the copy, through the socket, to raise its window.
//
// Promises:
// - Only the user's own copies count. The lock and the socket are in a folder no other user
//   can enter: $XDG_RUNTIME_DIR when it is the user's own, private (no access for others) and
//   not a link, else $XDG_CACHE_HOME/fuselark (~/.cache/fuselark), made so, with the host's
//   name in the files' names. Both ends check the other's user (SO_PEERCRED) and ignore any
//   other. Without such a folder there is no one-copy rule, and Unavailable says why.
// - The lock is taken before the socket is looked for and held while the copy runs, so two
//   copies started together never both run. A copy that crashed holds no lock; its socket file
//   is replaced by the next copy.
// - No client holds anyone up: the running copy takes every client at once and drops one that
//   has not finished its request within kClientMs; a second start gives up on a copy that has
//   not taken its request within kAnswerMs.
#pragma once

#include <functional>
#include <string>
#include <thread>

class InstanceEndpoint {
 public:
    static constexpr int kClientMs = 500;
    static constexpr int kAnswerMs = 1000;

    // key names the window (its class and title, without regard to case).
    explicit InstanceEndpoint(const std::string& key);
    ~InstanceEndpoint();
    InstanceEndpoint(const InstanceEndpoint&) = delete;
    InstanceEndpoint& operator=(const InstanceEndpoint&) = delete;

    const std::string& Key() const { return key_; }
    // Why copies cannot be kept to one here (no private folder); empty when they can.
    const std::string& Unavailable() const { return unavailable_; }

    // Whether another copy runs. When none does, this endpoint keeps the lock (until it is
    // destroyed), so that a copy starting meanwhile finds this one.
    bool OtherCopyRunning();
    // Asks the running copy to raise its window; false when no copy of this user answered that
    // it took the request, within kAnswerMs (stuck, or dropping clients past the most it serves).
    bool SendRaise();

    // Starts answering, taking the lock first unless OtherCopyRunning did: onRaise runs on a
    // thread of the endpoint for each "raise" received. On failure the lock is let go.
    bool Listen(std::function<void()> onRaise, std::string* error);

    // Where the socket is, for messages.
    const std::string& Describe() const { return socketPath_; }

 private:
    enum class LockState { Taken, HeldByAnother, Failed };
    LockState TakeLock(std::string* error);
    void LetGoOfLock();
    void Serve();
    void StopListening();

    std::string key_;
    std::string unavailable_;
    std::string socketPath_;
    std::string lockPath_;
    int lock_ = -1;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};  // written to stop the server
    std::function<void()> onRaise_;
    std::thread server_;
};

// The endpoint key of a window: its class and title folded to lower case.
std::string InstanceKey(const std::string& className, const std::string& title);
