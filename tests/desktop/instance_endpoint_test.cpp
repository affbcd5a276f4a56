// One copy at a time: finding and raising the running copy, the lock that keeps two copies
// starting together from both running, the folder the socket goes in, clients that hold on,
// and other users, who can neither take the socket's place nor raise the game.
#include "platform/sdl/instance_endpoint.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/desktop/another_user.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A name of the tests' own, so that a copy of the game running meanwhile is not disturbed.
const std::string kKey = InstanceKey("BOMB", "Fuselark test " + std::to_string(getpid()));

// A socket bound at path (a leading '\0': an abstract name), listening if asked; -1 on failure.
int BoundSocket(const std::string& path, bool listening) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un un{};
    un.sun_family = AF_UNIX;
    std::memcpy(un.sun_path, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                               (path[0] == '\0' ? 0 : 1));
    if (bind(fd, reinterpret_cast<sockaddr*>(&un), length) != 0 ||
        (listening && listen(fd, 0) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

// A client connected to path, or -1.
int Connected(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un un{};
    un.sun_family = AF_UNIX;
    std::strcpy(un.sun_path, path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&un), sizeof(un)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// What the next client of a listening socket sent, waiting a little for one.
std::string WhatTheNextClientSent(int listener) {
    pollfd waiting{listener, POLLIN, 0};
    poll(&waiting, 1, 100);
    const int client = accept(listener, nullptr, nullptr);
    if (client < 0) {
        return "";
    }
    char bytes[64];
    const ssize_t got = recv(client, bytes, sizeof(bytes), 0);
    close(client);
    return got > 0 ? std::string(bytes, static_cast<std::size_t>(got)) : "";
}

// Each test gets a private runtime folder and a cache folder of its own.
class InstanceEndpointTest : public testing::Test {
 protected:
    void SetUp() override {
        char pattern[] = "/tmp/fuselark-endpoint-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        chmod(dir.c_str(), 0755);  // so that another user may reach the folders they may enter
        runtime = dir + "/run";
        fs::create_directory(runtime);
        chmod(runtime.c_str(), 0700);
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
        setenv("HOME", (dir + "/home").c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        fs::remove_all(dir);
    }

    std::string SocketPath() const { return runtime + "/fuselark-" + kKey + ".sock"; }

    // Counts "raise" requests as the running copy sees them.
    std::function<void()> CountRaises() {
        return [this] {
            std::lock_guard<std::mutex> lock(mutex);
            ++raises;
            changed.notify_all();
        };
    }
    int RaisesAfterWaiting(int expected, milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, timeout, [&] { return raises >= expected; });
        return raises;
    }

    // Connects, sends text and closes, as a client other than the game would.
    void Send(const std::string& text) {
        const int fd = Connected(SocketPath());
        ASSERT_GE(fd, 0);
        const ssize_t written = write(fd, text.data(), text.size());
        close(fd);
        ASSERT_EQ(written, static_cast<ssize_t>(text.size()));
    }

    std::string dir;
    std::string runtime;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::mutex mutex;
    std::condition_variable changed;
    int raises = 0;
};

}  // namespace

TEST_F(InstanceEndpointTest, KeyIgnoresCase) {
    EXPECT_EQ(InstanceKey("BOMB", "FUSELARK"), InstanceKey("bomb", "Fuselark"));
    EXPECT_EQ(InstanceKey("BOMB", "Fuselark"), "bomb-fuselark");
    EXPECT_NE(InstanceKey("BOMB", "Other"), InstanceKey("BOMB", "Fuselark"));
}

TEST_F(InstanceEndpointTest, ASecondCopyFindsTheFirstAndRaisesIt) {
    InstanceEndpoint first(kKey);
    EXPECT_FALSE(first.OtherCopyRunning()) << "nobody runs yet";
    std::string error;
    ASSERT_TRUE(first.Listen(CountRaises(), &error)) << error;
    EXPECT_EQ(first.Describe(), SocketPath());

    InstanceEndpoint second(kKey);
    ASSERT_TRUE(second.OtherCopyRunning());
    ASSERT_TRUE(second.SendRaise());
    EXPECT_EQ(RaisesAfterWaiting(1), 1);

    InstanceEndpoint third(kKey);
    ASSERT_TRUE(third.SendRaise());
    EXPECT_EQ(RaisesAfterWaiting(2), 2);
}

TEST_F(InstanceEndpointTest, OnlyTheRaiseRequestActs) {
    InstanceEndpoint first(kKey);
    std::string error;
    ASSERT_TRUE(first.Listen(CountRaises(), &error)) << error;
    for (const char* text : {"", "hello", "raise now", "raisee", "RAISE", "raise\nraise\n"}) {
        Send(text);
    }
    Send("raise\n");  // a line from a shell tool is fine
    EXPECT_EQ(RaisesAfterWaiting(1), 1);
    // Wrong texts sent first and taken for a raise would have made the count 2 by now.
    EXPECT_EQ(RaisesAfterWaiting(2, milliseconds(300)), 1);
}

TEST_F(InstanceEndpointTest, TwoCopiesStartingTogetherNeverBothRun) {
    // The first has looked and found nobody, but does not listen yet.
    InstanceEndpoint first(kKey);
    ASSERT_FALSE(first.OtherCopyRunning());
    InstanceEndpoint second(kKey);
    EXPECT_TRUE(second.OtherCopyRunning()) << "the copy starting first was not seen";
    std::string error;
    EXPECT_FALSE(second.Listen([] {}, &error)) << "both copies listen";

    // The second start's request waits for the first to listen, for a while.
    std::thread listenSoon([&] {
        std::this_thread::sleep_for(milliseconds(200));
        std::string listenError;
        EXPECT_TRUE(first.Listen(CountRaises(), &listenError)) << listenError;
    });
    EXPECT_TRUE(second.SendRaise());
    listenSoon.join();
    EXPECT_EQ(RaisesAfterWaiting(1), 1);
}

TEST_F(InstanceEndpointTest, TheSocketOfACrashedCopyDoesNotStopTheNext) {
    // A copy that was killed leaves its socket file behind with nobody listening.
    const int stale = BoundSocket(SocketPath(), false);
    ASSERT_GE(stale, 0);
    close(stale);
    ASSERT_TRUE(fs::exists(SocketPath()));

    InstanceEndpoint next(kKey);
    EXPECT_FALSE(next.OtherCopyRunning());
    std::string error;
    ASSERT_TRUE(next.Listen(CountRaises(), &error)) << error;
    InstanceEndpoint later(kKey);
    EXPECT_TRUE(later.OtherCopyRunning());
    ASSERT_TRUE(later.SendRaise());
    EXPECT_EQ(RaisesAfterWaiting(1), 1);
}

TEST_F(InstanceEndpointTest, ALiveCopyIsNotReplacedAndItsSocketGoesWithIt) {
    std::string error;
    {
        InstanceEndpoint first(kKey);
        ASSERT_TRUE(first.Listen(CountRaises(), &error)) << error;
        InstanceEndpoint rival(kKey);
        EXPECT_FALSE(rival.Listen([] {}, &error));
        InstanceEndpoint check(kKey);
        EXPECT_TRUE(check.OtherCopyRunning()) << "the first copy still runs";
        EXPECT_TRUE(check.SendRaise()) << "the first copy still answers";
    }
    EXPECT_FALSE(fs::exists(SocketPath()));
    InstanceEndpoint after(kKey);
    EXPECT_FALSE(after.OtherCopyRunning()) << "the first copy's lock outlived it";
}

TEST_F(InstanceEndpointTest, ClientsThatHoldOnDelayNobody) {
    InstanceEndpoint first(kKey);
    std::string error;
    ASSERT_TRUE(first.Listen(CountRaises(), &error)) << error;
    // Seven clients hold their connections: some say nothing, some begin and never end.
    std::vector<int> holding;
    for (int i = 0; i < 7; ++i) {
        holding.push_back(Connected(SocketPath()));
        ASSERT_GE(holding.back(), 0);
        if (i % 2 == 1) {
            ASSERT_EQ(write(holding.back(), "r", 1), 1);
        }
    }
    const auto start = std::chrono::steady_clock::now();
    InstanceEndpoint second(kKey);
    EXPECT_TRUE(second.OtherCopyRunning());
    EXPECT_TRUE(second.SendRaise());
    EXPECT_EQ(RaisesAfterWaiting(1), 1);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(3)) << "the second start was held up";
    for (int fd : holding) {
        close(fd);
    }
}

TEST_F(InstanceEndpointTest, ACopyThatTakesNoRequestDoesNotHoldASecondStart) {
    // The copy holds the lock, but its socket never takes a client and its queue is full.
    InstanceEndpoint stuck(kKey);
    ASSERT_FALSE(stuck.OtherCopyRunning());
    const int listener = BoundSocket(SocketPath(), true);
    ASSERT_GE(listener, 0);
    std::vector<int> queued;
    for (int i = 0; i < 64; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un un{};
        un.sun_family = AF_UNIX;
        std::strcpy(un.sun_path, SocketPath().c_str());
        queued.push_back(fd);
        if (connect(fd, reinterpret_cast<sockaddr*>(&un), sizeof(un)) != 0) {
            break;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    InstanceEndpoint second(kKey);
    EXPECT_TRUE(second.OtherCopyRunning());
    EXPECT_FALSE(second.SendRaise());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    for (int fd : queued) {
        close(fd);
    }
    close(listener);
}

// A second start says the window was raised only when the running copy answered that it took
// the request: not when the copy is stuck (its socket takes clients into its queue, nobody
// reads them) or drops the request unread, as it drops any client past the most it serves.
TEST_F(InstanceEndpointTest, ACopyThatDoesNotAnswerHasRaisedNothing) {
    InstanceEndpoint stuck(kKey);
    ASSERT_FALSE(stuck.OtherCopyRunning());  // holds the lock
    const std::pair<const char*, std::function<void(int listener)>> copies[] = {
        {"a copy that reads nothing", [](int) {}},
        {"a copy that drops the request", [](int listener) { WhatTheNextClientSent(listener); }},
    };
    for (const auto& [what, serve] : copies) {
        SCOPED_TRACE(what);
        unlink(SocketPath().c_str());
        const int listener = BoundSocket(SocketPath(), true);
        ASSERT_GE(listener, 0);
        std::thread copy(serve, listener);
        InstanceEndpoint second(kKey);
        EXPECT_TRUE(second.OtherCopyRunning());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(second.SendRaise());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        copy.join();
        close(listener);
    }
}

TEST_F(InstanceEndpointTest, ACopyWithEveryClientSlotTakenAnswersOnlyWhatItDid) {
    InstanceEndpoint first(kKey);
    std::string error;
    ASSERT_TRUE(first.Listen(CountRaises(), &error)) << error;
    std::vector<int> holding;
    for (int i = 0; i < 40; ++i) {
        holding.push_back(Connected(SocketPath()));
    }
    InstanceEndpoint second(kKey);
    const bool answered = second.SendRaise();
    // Refused while the slots are held; should they have been let go meanwhile (a machine so
    // busy that half a second passed), the raise was taken, and then done.
    EXPECT_EQ(RaisesAfterWaiting(1, milliseconds(answered ? 5000 : 300)), answered ? 1 : 0);
    for (int fd : holding) {
        close(fd);
    }
}

TEST_F(InstanceEndpointTest, TheSocketIsInAFolderOfThisUsersOnly) {
    const std::string cache = dir + "/cache/fuselark";
    const std::string other = dir + "/other";
    fs::create_directory(other);
    chmod(other.c_str(), 0700);
    fs::create_directory_symlink(runtime, dir + "/link");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string folder;  // where the socket is
    };
    const Case cases[] = {
        {"the runtime folder", [] {}, runtime},
        {"no runtime folder", [] { unsetenv("XDG_RUNTIME_DIR"); }, cache},
        {"a runtime folder others may enter", [&] { chmod(runtime.c_str(), 0755); }, cache},
        {"a runtime folder behind a link",
         [&] { setenv("XDG_RUNTIME_DIR", (dir + "/link").c_str(), 1); }, cache},
        {"another user's runtime folder",
         [&] {
             if (chown(other.c_str(), kOtherUser, kOtherUser) == 0) {
                 setenv("XDG_RUNTIME_DIR", other.c_str(), 1);
             } else {
                 unsetenv("XDG_RUNTIME_DIR");  // not root: the case cannot be made
             }
         },
         cache},
        {"a cache folder others could enter, made private",
         [&] {
             unsetenv("XDG_RUNTIME_DIR");
             fs::create_directories(cache);
             chmod(cache.c_str(), 0755);
         },
         cache},
        {"the home's cache folder",
         [&] {
             unsetenv("XDG_RUNTIME_DIR");
             unsetenv("XDG_CACHE_HOME");
         },
         dir + "/home/.cache/fuselark"},
    };
    int raised = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        InstanceEndpoint first(kKey);
        ASSERT_EQ(first.Unavailable(), "");
        EXPECT_EQ(fs::path(first.Describe()).parent_path(), c.folder);
        struct stat status {};
        ASSERT_EQ(stat(c.folder.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        EXPECT_EQ(status.st_uid, geteuid());
        std::string error;
        ASSERT_TRUE(first.Listen(CountRaises(), &error)) << error;
        InstanceEndpoint second(kKey);
        EXPECT_TRUE(second.OtherCopyRunning());
        EXPECT_TRUE(second.SendRaise());
        EXPECT_EQ(RaisesAfterWaiting(++raised), raised);
        chmod(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
    }
}

TEST_F(InstanceEndpointTest, WithoutAPrivateFolderCopiesAreNotKeptToOne) {
    const std::string cache = dir + "/cache";
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no folder named at all",
         [] {
             for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"}) {
                 unsetenv(name);
             }
         }},
        {"a cache folder that is a link",
         [&] {
             unsetenv("XDG_RUNTIME_DIR");
             fs::create_directories(cache);
             fs::create_directory_symlink(runtime, cache + "/fuselark");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        InstanceEndpoint first(kKey);
        EXPECT_NE(first.Unavailable(), "");
        EXPECT_FALSE(first.OtherCopyRunning());
        std::string error;
        EXPECT_FALSE(first.Listen([] {}, &error));
        EXPECT_EQ(error, first.Unavailable());
    }
}

TEST_F(InstanceEndpointTest, AnotherUserCanNeitherTakeTheSocketsPlaceNorRaiseTheGame) {
    if (!AnotherUser::Possible()) {
        GTEST_SKIP() << "only root can act as another user here";
    }
    // Squatting: another user listens first, and holds the lock, where a copy of ours could be
    // looked for: the abstract name of this user, a runtime folder everyone may write to.
    const std::string shared = dir + "/shared";
    fs::create_directory(shared);
    chmod(shared.c_str(), 01777);
    const std::string abstractName =
        std::string(1, '\0') + "fuselark-" + std::to_string(geteuid()) + "-" + kKey;
    const std::string sharedSocket = shared + "/fuselark-" + kKey + ".sock";
    std::vector<int> squatted;
    AnotherUser squatter(
        AnotherUser::Folders::Checked,
        [&] {
            for (const std::string& path : {abstractName, sharedSocket}) {
                squatted.push_back(BoundSocket(path, true));
                if (squatted.back() < 0) {
                    return "cannot listen at " + path;
                }
            }
            const std::string lock = shared + "/fuselark-" + kKey + ".lock";
            const int held = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
            return held >= 0 && flock(held, LOCK_EX) == 0 ? std::string() : "cannot lock " + lock;
        },
        [&] {
            std::string heard;
            for (int fd : squatted) {
                heard += WhatTheNextClientSent(fd);
            }
            return heard;
        });
    ASSERT_EQ(squatter.First(), "");
    int raised = 0;
    for (const char* runtimeFolder : {"", "shared"}) {
        SCOPED_TRACE(std::string("runtime folder: ") + runtimeFolder);
        if (*runtimeFolder) {
            setenv("XDG_RUNTIME_DIR", shared.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        InstanceEndpoint first(kKey);
        EXPECT_FALSE(first.OtherCopyRunning()) << "another user's socket was taken for a copy";
        std::string error;
        ASSERT_TRUE(first.Listen(CountRaises(), &error)) << error;
        InstanceEndpoint second(kKey);
        EXPECT_TRUE(second.SendRaise());
        EXPECT_EQ(RaisesAfterWaiting(++raised), raised);
    }
    EXPECT_EQ(squatter.Finish(), "");

    // Poking: another user who gets through the folder asks the running copy to raise.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    {
        InstanceEndpoint running(kKey);
        std::string error;
        ASSERT_TRUE(running.Listen(CountRaises(), &error)) << error;
        // It gets through; whether the copy hangs up before the request is sent or after, it
        // must not act on it.
        AnotherUser poker(AnotherUser::Folders::Passed, [&] {
            const int fd = Connected(SocketPath());
            if (fd < 0) {
                return std::string("could not connect");
            }
            send(fd, "raise", 5, MSG_NOSIGNAL);
            close(fd);
            return std::string();
        });
        ASSERT_EQ(poker.First(), "");
        EXPECT_EQ(poker.Finish(), "");
        InstanceEndpoint mine(kKey);
        EXPECT_TRUE(mine.SendRaise());
        EXPECT_EQ(RaisesAfterWaiting(3), 3);
        // The other user's request came first: taken for a raise, it would have made 4.
        EXPECT_EQ(RaisesAfterWaiting(4, milliseconds(300)), 3);
    }

    // Answering: another user's socket in the place of a copy of ours (which holds the lock
    // but does not listen yet) is not asked.
    InstanceEndpoint starting(kKey);
    ASSERT_FALSE(starting.OtherCopyRunning());
    int impostor = -1;
    AnotherUser answerer(
        AnotherUser::Folders::Passed,
        [&] {
            impostor = BoundSocket(SocketPath(), true);
            return impostor >= 0 ? std::string() : "cannot listen";
        },
        [&] { return WhatTheNextClientSent(impostor); });
    ASSERT_EQ(answerer.First(), "");
    InstanceEndpoint second(kKey);
    EXPECT_TRUE(second.OtherCopyRunning());
    EXPECT_FALSE(second.SendRaise()) << "another user's socket was taken for the game";
    EXPECT_EQ(answerer.Finish(), "");
}
