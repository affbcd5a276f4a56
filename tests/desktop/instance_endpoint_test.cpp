#include "platform/sdl/instance_endpoint.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A name of the tests' own, so that a copy of the game running meanwhile is not disturbed.
const std::string kKey = InstanceKey("BOMB", "Fuselark test " + std::to_string(getpid()));

// Each test gets its own runtime folder, as each user has one.
class InstanceEndpointTest : public testing::Test {
 protected:
    void SetUp() override {
        char pattern[] = "/tmp/fuselark-runtime-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        oldRuntime = old ? old : "";
        hadRuntime = old != nullptr;
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    void TearDown() override {
        if (hadRuntime) {
            setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        std::filesystem::remove_all(dir);
    }

    // Counts "raise" requests as the running copy sees them.
    std::function<void()> CountRaises() {
        return [this] {
            std::lock_guard<std::mutex> lock(mutex);
            ++raises;
            changed.notify_all();
        };
    }
    int RaisesAfterWaiting(int expected,
                           std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, timeout, [&] { return raises >= expected; });
        return raises;
    }

    // Connects, sends text and closes, as a client other than the game would.
    void Send(const std::string& text) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un un{};
        un.sun_family = AF_UNIX;
        std::string path = dir + "/fuselark-" + kKey + ".sock";
        std::strcpy(un.sun_path, path.c_str());
        const int connected = connect(fd, reinterpret_cast<sockaddr*>(&un), sizeof(un));
        const ssize_t written = connected == 0 ? write(fd, text.data(), text.size()) : -1;
        close(fd);
        ASSERT_EQ(connected, 0);
        ASSERT_EQ(written, static_cast<ssize_t>(text.size()));
    }

    std::string dir;
    std::string oldRuntime;
    bool hadRuntime = false;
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
    for (const char* text : {"", "hello", "raise now", "raisee", "RAISE"}) {
        Send(text);
    }
    Send("raise\n");  // a line from a shell tool is fine
    EXPECT_EQ(RaisesAfterWaiting(1), 1);
    // Requests are answered in turn, so a wrong text taken for a raise would have made this
    // count 1 before "raise\n" did and 2 soon after.
    EXPECT_EQ(RaisesAfterWaiting(2, std::chrono::milliseconds(300)), 1);
    // A client that connects and says nothing must not block the next request.
    InstanceEndpoint silent(kKey);
    ASSERT_TRUE(silent.OtherCopyRunning());
    InstanceEndpoint next(kKey);
    ASSERT_TRUE(next.SendRaise());
    EXPECT_EQ(RaisesAfterWaiting(2), 2);
}

TEST_F(InstanceEndpointTest, TheSocketOfACrashedCopyDoesNotStopTheNext) {
    // A copy that was killed leaves its socket file behind with nobody listening.
    std::string path = dir + "/fuselark-" + kKey + ".sock";
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un un{};
    un.sun_family = AF_UNIX;
    std::strcpy(un.sun_path, path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&un), sizeof(un)), 0);
    close(fd);
    ASSERT_TRUE(std::filesystem::exists(path));

    InstanceEndpoint next(kKey);
    EXPECT_FALSE(next.OtherCopyRunning());
    std::string error;
    ASSERT_TRUE(next.Listen(CountRaises(), &error)) << error;
    InstanceEndpoint later(kKey);
    ASSERT_TRUE(later.SendRaise());
    EXPECT_EQ(RaisesAfterWaiting(1), 1);
}

TEST_F(InstanceEndpointTest, ALiveCopyIsNotReplacedAndItsSocketGoesWithIt) {
    std::string path = dir + "/fuselark-" + kKey + ".sock";
    std::string error;
    {
        InstanceEndpoint first(kKey);
        ASSERT_TRUE(first.Listen(CountRaises(), &error)) << error;
        InstanceEndpoint rival(kKey);
        EXPECT_FALSE(rival.Listen([] {}, &error));
        InstanceEndpoint check(kKey);
        EXPECT_TRUE(check.OtherCopyRunning()) << "the first copy still answers";
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(InstanceEndpointTest, WithoutARuntimeFolderTheAbstractNamespaceIsUsed) {
    unsetenv("XDG_RUNTIME_DIR");
    InstanceEndpoint first(kKey);
    EXPECT_EQ(first.Describe(), "@fuselark-" + std::to_string(getuid()) + "-" + kKey);
    std::string error;
    ASSERT_TRUE(first.Listen(CountRaises(), &error)) << error;
    InstanceEndpoint second(kKey);
    ASSERT_TRUE(second.SendRaise());
    EXPECT_EQ(RaisesAfterWaiting(1), 1);
}
