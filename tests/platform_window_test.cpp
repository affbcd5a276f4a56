// The window manager: classes, creation, destruction, repaint and finding the running copy.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/window_table.h"
#include "support/fake_backend.h"

namespace {

// One entry for each message RecordingProc receives, in order of arrival, so a test can check both
// what was sent and when.
struct Seen {
    HWND window;
    UINT message;
    bool alive;  // IsWindow when the message arrived
};

// At namespace scope because the window procedure is a plain function with no way to reach the
// fixture. SetUp clears it, so each test counts from an empty list.
std::vector<Seen> seen;
// The answer RecordingProc gives to WM_CREATE: 0 lets creation go on, -1 refuses it.
LRESULT createResult = 0;
// While true, WM_PAINT goes on to DefWindowProcW, which validates the window. Set to false, the
// procedure leaves the window invalid and the paint comes again.
bool validateOnPaint = true;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the message is handled, so a message sent from inside another one lands
    // after it: WM_CLOSE first, then the WM_DESTROY it causes. IsWindow has to be asked here, as
    // the handle may be dead by the time a test looks.
    seen.push_back(Seen{window, message, IsWindow(window) != 0});
    if (message == WM_CREATE) {
        return createResult;
    }
    if (message == WM_PAINT && !validateOnPaint) {
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class PlatformWindow : public ::testing::Test {
 protected:
    // The reset must come before the registration: a class left by an earlier test would make
    // RegisterClassW return 0 and stop the test at the assertion.
    void SetUp() override {
        ResetPlatform();
        seen.clear();
        createResult = 0;
        validateOnPaint = true;
        WNDCLASSW windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = L"BOMB";
        ASSERT_NE(RegisterClassW(&windowClass), 0);
    }
    void TearDown() override { ResetPlatform(); }

    // Uses the class SetUp registered. The result is a null handle when WM_CREATE is refused or
    // the class has been forgotten, and some tests rely on that.
    static HWND Create(LPCWSTR title = L"Fuselark", DWORD style = WS_VISIBLE | WS_SYSMENU) {
        return CreateWindowExW(0, L"BOMB", title, style, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, {}, nullptr);
    }

    // Keeps the order of arrival and leaves out other windows, so a whole message history can be
    // compared in one go.
    static std::vector<UINT> MessagesOf(HWND window) {
        std::vector<UINT> out;
        for (const Seen& s : seen) {
            if (s.window == window) {
                out.push_back(s.message);
            }
        }
        return out;
    }
};

TEST_F(PlatformWindow, CreationSendsCreateAndGivesTheHandheldClientArea) {
    // Has to exist before the window does, or the creation would not be noted in it.
    FakeBackend backend;
    // The lower-case name must find the class registered as BOMB, and the 800 x 600 asked for must
    // have no effect on the client area checked below.
    const HWND window = CreateWindowExW(0, L"bomb", L"Fuselark", WS_VISIBLE, 5, 5, 800, 600,
                                        nullptr, nullptr, {}, nullptr);
    ASSERT_TRUE(window);
    // The first paint is not sent during creation; it waits until messages are fetched or
    // UpdateWindow is called.
    EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_CREATE}));
    EXPECT_TRUE(seen[0].alive);

    // Starts as ones so that the zeros expected in left and top prove the call wrote them.
    RECT client{1, 1, 1, 1};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 294);

    const Surface* surface = WindowSurface(window);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->width, 240);
    EXPECT_EQ(surface->height, 294);
    EXPECT_EQ(std::count(surface->pixels.begin(), surface->pixels.end(), 0u), 240 * 294);

    ASSERT_EQ(backend.created.size(), 1u);
    EXPECT_EQ(backend.created[0].window, window);
    // The backend is told the registered spelling, not the "bomb" passed to CreateWindowExW.
    EXPECT_EQ(backend.created[0].className, L"BOMB");
    EXPECT_EQ(backend.created[0].title, L"Fuselark");
    EXPECT_EQ(MainWindow(), window);
}

TEST_F(PlatformWindow, CreationFailsForUnknownClassOrRefusedCreate) {
    EXPECT_FALSE(CreateWindowExW(0, L"NOPE", L"x", 0, 0, 0, 0, 0, nullptr, nullptr, {}, nullptr));
    EXPECT_FALSE(CreateWindowExW(0, nullptr, L"x", 0, 0, 0, 0, 0, nullptr, nullptr, {}, nullptr));
    createResult = -1;
    // Counted from here so that just the messages of the refused creation are measured.
    const std::size_t before = seen.size();
    EXPECT_FALSE(Create());
    EXPECT_EQ(seen.size(), before + 2);  // WM_CREATE, then WM_DESTROY
    EXPECT_EQ(seen.back().message, WM_DESTROY);
    EXPECT_FALSE(MainWindow());
}

// Class names are compared without case, so "Bomb" collides with the "BOMB" that SetUp registered
// and gets 0.
TEST_F(PlatformWindow, ClassIsRegisteredOnce) {
    WNDCLASSW again;
    again.lpfnWndProc = RecordingProc;
    again.lpszClassName = L"Bomb";
    EXPECT_EQ(RegisterClassW(&again), 0);
    EXPECT_EQ(RegisterClassW(nullptr), 0);
}

// The backend shows the icon the game registered its class with, whatever its number.
TEST_F(PlatformWindow, WindowKeepsItsClassIcon) {
    constexpr int kIconId = 189;
    WNDCLASSW withIcon;
    withIcon.lpfnWndProc = RecordingProc;
    withIcon.lpszClassName = L"ICONIC";
    withIcon.hIcon = LoadIconW(HINSTANCE(1), kIconId);
    ASSERT_NE(RegisterClassW(&withIcon), 0);
    const HWND iconic =
        CreateWindowExW(0, L"ICONIC", L"x", WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr, {}, nullptr);
    // Without this check the next comparison could pass with a null pointer on both sides.
    ASSERT_NE(FindIconResource(kIconId), nullptr);
    EXPECT_EQ(WindowIcon(iconic), FindIconResource(kIconId));
    EXPECT_EQ(WindowIcon(Create()), nullptr);  // its class has none
    EXPECT_EQ(WindowIcon(HWND()), nullptr);
}

TEST_F(PlatformWindow, NewWindowIsPaintedOnceAndAgainAfterInvalidate) {
    const HWND window = Create();
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    EXPECT_EQ(m.hwnd, window);
    DispatchMessageW(&m);
    // Dispatching the paint led to DefWindowProcW, which validated the window, so nothing is left
    // to fetch.
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));

    validateOnPaint = false;
    InvalidateRect(window, nullptr, TRUE);
    // PM_REMOVE does not use up a paint: it is offered as long as the window is invalid. One
    // InvalidateRect therefore yields a WM_PAINT on both turns, three in all with the one after
    // creation.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        DispatchMessageW(&m);
    }
    EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_CREATE, WM_PAINT, WM_PAINT, WM_PAINT}));
    ValidateWindow(window);  // what BeginPaint does
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(PlatformWindow, UpdateWindowPaintsAnInvalidWindowAtOnce) {
    const HWND window = Create();
    // The paint reaches the procedure straight from this call, with no message fetched or
    // dispatched.
    UpdateWindow(window);
    UpdateWindow(window);  // valid now: nothing more
    EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_CREATE, WM_PAINT}));
}

TEST_F(PlatformWindow, DestroyWindowSendsDestroyAtOnceAndForgetsTheWindow) {
    FakeBackend backend;
    const HWND window = Create();
    SetTimer(window, 1, 10, nullptr);
    PostMessageW(window, WM_USER, 0, 0);
    // Brings the 10 ms timer due, so the filtered peek below finds a tick and passes over the
    // posted WM_USER.
    Sleep(10);
    MSG tick;
    // Keeps a copy of the tick, to be dispatched after the window is gone: a message the caller
    // already holds must not reach the procedure either.
    ASSERT_TRUE(PeekMessageW(&tick, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));

    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(seen.back().message, WM_DESTROY);
    EXPECT_TRUE(seen.back().alive);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(TimerRunning(window, 1));
    EXPECT_EQ(backend.destroyed, (std::vector<HWND>{window}));
    EXPECT_FALSE(DestroyWindow(window));

    // Its posted message is still taken, and dropped when dispatched.
    const std::size_t before = seen.size();
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_EQ(DispatchMessageW(&m), 0);
    EXPECT_EQ(DispatchMessageW(&tick), 0);
    EXPECT_EQ(seen.size(), before);
}

TEST_F(PlatformWindow, CloseDestroysThroughDefaultProcedureButPostedDestroyIsAMessage) {
    const HWND window = Create();
    // Settles the paint owed since creation, leaving the posted WM_DESTROY as the only message
    // waiting.
    ValidateWindow(window);
    PostMessageW(window, WM_DESTROY, 0, 0);
    EXPECT_TRUE(IsWindow(window));
    MSG m;
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_DESTROY);
    DispatchMessageW(&m);
    EXPECT_TRUE(IsWindow(window));  // the procedure got WM_DESTROY; nothing destroyed it

    // DefWindowProcW answers WM_CLOSE by destroying the window, which sends a second WM_DESTROY
    // before this call returns.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_CLOSE, WM_DESTROY}));
}

// Case is ignored in class and title alike, but both must match in full: one letter short or one
// too many finds nothing.
TEST_F(PlatformWindow, FindWindowComparesTitlesWithoutCase) {
    const HWND window = Create(L"Fuselark");
    struct Case {
        LPCWSTR className;
        LPCWSTR title;
        bool found;
    };
    const Case cases[] = {
        {L"BOMB", L"FUSELARK", true},   {L"BOMB", L"fuselark", true},
        {L"bomb", L"Fuselark", true},   {L"BOMB", L"Fuselar", false},
        {L"BOMB", L"FuselarkX", false}, {L"BOMBS", L"Fuselark", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.className << ", title " << c.title);
        EXPECT_EQ(FindWindowW(c.className, c.title), c.found ? window : HWND());
    }
}

TEST_F(PlatformWindow, ForegroundRaisesOwnWindowOrTheOtherCopy) {
    FakeBackend backend;
    EXPECT_FALSE(FindWindowW(L"BOMB", L"FUSELARK"));
    // With no window of our own to match, the search goes on to the backend, which is asked for
    // the same class and title.
    EXPECT_EQ(backend.otherCopyAsked, (std::vector<std::wstring>{L"BOMB/FUSELARK"}));

    backend.otherCopyRuns = true;
    const HWND otherCopy = FindWindowW(L"BOMB", L"FUSELARK");
    ASSERT_TRUE(otherCopy);
    // The handle of the other copy is no window here, yet it is accepted and routed to the
    // backend's separate call, leaving the list of raised windows empty.
    EXPECT_TRUE(SetForegroundWindow(otherCopy));
    EXPECT_EQ(backend.otherCopyRaised, 1);
    EXPECT_TRUE(backend.raised.empty());

    const HWND window = Create();
    // The other copy still counts as running at this point, so getting our window back proves the
    // order of the search.
    EXPECT_EQ(FindWindowW(L"BOMB", L"FUSELARK"), window);  // our own comes first
    EXPECT_TRUE(SetForegroundWindow(window));
    EXPECT_EQ(backend.raised, (std::vector<HWND>{window}));
}

TEST_F(PlatformWindow, ResetForgetsWindowsClassesTimersAndClock) {
    const HWND window = Create();
    SetTimer(window, 1, 10, nullptr);
    // Moves the clock off 0 and past the timer's 10 ms, so the checks after the reset have
    // something to find if it forgot too little.
    Sleep(500);
    ResetPlatform();
    EXPECT_EQ(LogicalNow(), 0u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(MainWindow());
    EXPECT_FALSE(TimerRunning(window, 1));
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(Create());  // the class is gone too
}

TEST_F(PlatformWindow, StaleHandlesDoNothing) {
    const HWND window = Create();
    DestroyWindow(window);
    // The sevens show that a failed call leaves the caller's rectangle untouched.
    RECT r{7, 7, 7, 7};
    EXPECT_FALSE(GetClientRect(window, &r));
    EXPECT_EQ(r.left, 7);
    EXPECT_FALSE(InvalidateRect(window, nullptr, FALSE));
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_FALSE(UpdateWindow(window));
    EXPECT_FALSE(SetForegroundWindow(window));
    EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(WindowSurface(window), nullptr);
    // Returns nothing to check; it just has to come back without harm.
    ValidateWindow(window);
    EXPECT_FALSE(GetClientRect(HWND(), nullptr));
}

}  // namespace
