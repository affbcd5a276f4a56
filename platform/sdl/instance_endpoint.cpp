#include "platform/sdl/instance_endpoint.h"

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kRaise[] = "raise";

bool FillAddress(const std::string& address, sockaddr_un* un, socklen_t* length) {
    std::memset(un, 0, sizeof(*un));
    un->sun_family = AF_UNIX;
    if (address.size() >= sizeof(un->sun_path)) {
        return false;
    }
    std::memcpy(un->sun_path, address.data(), address.size());
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size() +
                                     (address[0] == '\0' ? 0 : 1));
    return true;
}

int Connect(const std::string& address) {
    sockaddr_un un;
    socklen_t length;
    if (!FillAddress(address, &un, &length)) {
        return -1;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (connect(fd, reinterpret_cast<sockaddr*>(&un), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string InstanceKey(const std::string& className, const std::string& title) {
    auto fold = [](std::string text) {
        for (char& c : text) {
            unsigned char u = static_cast<unsigned char>(c);
            c = std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '_';
        }
        return text;
    };
    return fold(className) + "-" + fold(title);
}

InstanceEndpoint::InstanceEndpoint(const std::string& key) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path =
        runtime && *runtime ? std::string(runtime) + "/fuselark-" + key + ".sock" : std::string();
    if (!path.empty() && path.size() < sizeof(sockaddr_un::sun_path)) {
        address_ = path;
    } else {
        address_ = std::string(1, '\0') + "fuselark-" + std::to_string(getuid()) + "-" + key;
    }
}

InstanceEndpoint::~InstanceEndpoint() {
    StopListening();
    if (client_ >= 0) {
        close(client_);
    }
}

std::string InstanceEndpoint::Describe() const {
    if (address_[0] != '\0') {
        return address_;
    }
    std::string shown(1, '@');
    return shown.append(address_, 1);
}

bool InstanceEndpoint::OtherCopyRunning() {
    if (client_ < 0) {
        client_ = Connect(address_);
    }
    return client_ >= 0;
}

bool InstanceEndpoint::SendRaise() {
    if (!OtherCopyRunning()) {
        return false;
    }
    bool sent = send(client_, kRaise, sizeof(kRaise) - 1, MSG_NOSIGNAL) ==
                static_cast<ssize_t>(sizeof(kRaise) - 1);
    close(client_);
    client_ = -1;
    return sent;
}

bool InstanceEndpoint::Listen(std::function<void()> onRaise, std::string* error) {
    sockaddr_un un;
    socklen_t length;
    if (!FillAddress(address_, &un, &length)) {
        *error = "socket name too long";
        return false;
    }
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        *error = std::strerror(errno);
        return false;
    }
    bool isPath = address_[0] != '\0';
    int bound = bind(listener_, reinterpret_cast<sockaddr*>(&un), length);
    if (bound != 0 && isPath && errno == EADDRINUSE) {
        // The file is there: either a copy that answers, or the socket of one that crashed.
        int live = Connect(address_);
        if (live >= 0) {
            close(live);
            errno = EADDRINUSE;
        } else {
            unlink(address_.c_str());
            bound = bind(listener_, reinterpret_cast<sockaddr*>(&un), length);
        }
    }
    if (bound != 0 || listen(listener_, 4) != 0) {
        *error = std::strerror(errno);
        close(listener_);
        listener_ = -1;
        if (bound == 0 && isPath) {
            unlink(address_.c_str());  // bound but not listening: nobody would answer there
        }
        return false;
    }
    ownsPath_ = isPath;
    onRaise_ = std::move(onRaise);
    server_ = std::thread([this] { Serve(); });
    return true;
}

void InstanceEndpoint::Serve() {
    while (!stopping_) {
        int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (stopping_ || (errno != EINTR && errno != ECONNABORTED)) {
                return;
            }
            continue;
        }
        // A client that connects and says nothing must not hold the endpoint for long.
        timeval timeout{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        char request[16];
        size_t got = 0;
        while (got < sizeof(request)) {
            ssize_t n = recv(fd, request + got, sizeof(request) - got, 0);
            if (n <= 0) {
                break;
            }
            got += static_cast<size_t>(n);
        }
        close(fd);
        std::string text(request, got);
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        if (text == kRaise && onRaise_) {
            onRaise_();
        }
    }
}

void InstanceEndpoint::StopListening() {
    if (listener_ < 0) {
        return;
    }
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    if (server_.joinable()) {
        server_.join();
    }
    close(listener_);
    listener_ = -1;
    if (ownsPath_) {
        unlink(address_.c_str());
    }
}
