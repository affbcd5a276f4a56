// A scriptable backend for tests of the platform and the game.
//
// Construct one in a test (it installs itself, and uninstalls itself when it goes), then
// script what the outside world does:
//   FakeBackend backend;
//   backend.InputAt(40, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));  // at 40 ms
//   backend.TapAt(100, x, y);                                          // press and release
//   backend.KeyAt(200, VK_RETURN);                                     // key down and up
//
// Waiting (WaitForInput) behaves like a patient user on a clock that jumps: the next scripted
// input that falls due no later than the deadline is given at its time (or at once when its
// time has passed), otherwise the clock jumps to the deadline. At the end of a Sleep every
// input timed before the pause's end is given, stamped with its time. With no
// deadline and no input left the program is asked to end (PostQuitMessage(0)) and
// `starvedCount` counts it, so a message loop under test always finishes.
//
// Everything the core tells the backend is recorded for checks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/installed_backend.h"
#include "platform/platform.h"
#include "platform/window_table.h"

class FakeBackend : public Backend {
 public:
    struct Input {
        std::uint64_t at;
        HWND window;  // null: the main window at the time it is given
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    FakeBackend() { InstallBackend(this); }
    ~FakeBackend() override {
        if (InstalledBackend() == this) {
            InstallBackend(nullptr);
        }
    }
    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

    // Scripted input, kept in time order (inputs at the same time in the order given).
    void InputAt(std::uint64_t at, UINT message, WPARAM wParam, LPARAM lParam,
                 HWND window = nullptr) {
        auto place = std::upper_bound(pending.begin(), pending.end(), at,
                                      [](std::uint64_t t, const Input& i) { return t < i.at; });
        pending.insert(place, Input{at, window, message, wParam, lParam});
    }
    // A stylus press at (x, y) and its release 1 ms later.
    void TapAt(std::uint64_t at, int x, int y) {
        const LPARAM where = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
        InputAt(at, WM_LBUTTONDOWN, MK_LBUTTON, where);
        InputAt(at + 1, WM_LBUTTONUP, 0, where);
    }
    // A key pressed and released 1 ms later.
    void KeyAt(std::uint64_t at, UINT key) {
        InputAt(at, WM_KEYDOWN, key, 0);
        InputAt(at + 1, WM_KEYUP, key, 0);
    }

    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override {
        ++waitCount;
        if (!pending.empty() && (!hasDeadline || pending.front().at <= deadline)) {
            const Input next = pending.front();
            pending.pop_front();
            AdvanceClockTo(next.at);
            PostInput(next.window, next.message, next.wParam, next.lParam);
            return;
        }
        if (hasDeadline) {
            AdvanceClockTo(deadline);
            return;
        }
        ++starvedCount;
        PostQuitMessage(0);
    }

    void SleepFor(std::uint32_t ms) override {
        sleeps.push_back(ms);
        const std::uint64_t end = LogicalNow() + ms;
        while (!pending.empty() && pending.front().at < end) {
            const Input next = pending.front();
            pending.pop_front();
            PostInputAt(next.at, next.window, next.message, next.wParam, next.lParam);
        }
    }

    void WindowCreated(HWND window, LPCWSTR className, LPCWSTR title) override {
        created.push_back(Created{window, className, title});
    }
    void WindowDestroyed(HWND window) override { destroyed.push_back(window); }
    bool OtherCopyRunning(LPCWSTR className, LPCWSTR title) override {
        otherCopyAsked.push_back(std::wstring(className) + L"/" + title);
        return otherCopyRuns;
    }
    bool RaiseOtherCopy() override {
        ++otherCopyRaised;
        return otherCopyRuns;
    }
    void RaiseWindow(HWND window) override { raised.push_back(window); }

    struct Created {
        HWND window;
        std::wstring className;
        std::wstring title;
    };

    // Set by the test: whether another copy of the program runs.
    bool otherCopyRuns = false;

    // What happened.
    std::deque<Input> pending;
    int waitCount = 0;
    int starvedCount = 0;
    std::vector<std::uint32_t> sleeps;
    std::vector<Created> created;
    std::vector<HWND> destroyed;
    std::vector<std::wstring> otherCopyAsked;  // "class/title" for each question
    int otherCopyRaised = 0;
    std::vector<HWND> raised;
};
