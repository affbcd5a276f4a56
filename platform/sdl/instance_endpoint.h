// One copy at a time: the running copy listens on a per-user local socket that takes one
// request only, "raise". A second start finds it by connecting and asks it to raise its
// window. The socket lives in $XDG_RUNTIME_DIR, or in the abstract namespace with the user id
// in its name when there is no such folder. A socket file left by a copy that crashed answers
// nobody and is replaced by the next copy.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class InstanceEndpoint {
 public:
    // key names the window (its class and title, without regard to case).
    explicit InstanceEndpoint(const std::string& key);
    ~InstanceEndpoint();
    InstanceEndpoint(const InstanceEndpoint&) = delete;
    InstanceEndpoint& operator=(const InstanceEndpoint&) = delete;

    // Whether a running copy answers; keeps the connection for SendRaise.
    bool OtherCopyRunning();
    // Asks the copy found by OtherCopyRunning to raise its window.
    bool SendRaise();

    // Starts answering: onRaise runs on a thread of the endpoint for each "raise" received.
    bool Listen(std::function<void()> onRaise, std::string* error);

    // Where the socket is, for messages; an abstract name starts with '@'.
    std::string Describe() const;

 private:
    void Serve();
    void StopListening();

    std::string address_;  // a path, or '\0' and an abstract name
    int client_ = -1;
    int listener_ = -1;
    bool ownsPath_ = false;
    std::function<void()> onRaise_;
    std::atomic<bool> stopping_{false};
    std::thread server_;
};

// The endpoint key of a window: its class and title folded to lower case.
std::string InstanceKey(const std::string& className, const std::string& title);
