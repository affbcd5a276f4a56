// Modal dialogs: the nested loop, what input reaches the dialog, and how it is shown.
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/resource_lookup.h"
#include "platform/window_table.h"
#include "support/fake_backend.h"

namespace {

constexpr int kVersionId = 1007;
constexpr int kOtherButtonId = 5;
constexpr std::uintptr_t kEscapeTimer = 9;  // ends a dialog that no input closed

// Places and sizes are in dialog units. Tests below repeat some of them as plain numbers (OK at
// 56, 152; the version text at 45, 19, sized 82 x 22), so moving an item here means changing those
// too.
const DialogItemResource kItems[] = {
    {DialogItemKind::Icon, -1, 9, 6, 21, 20, nullptr, 189},
    {DialogItemKind::Static, -1, 46, 6, 45, 8, L"Fuselark", 0},
    {DialogItemKind::Static, kVersionId, 45, 19, 82, 22, L"", 0},
    {DialogItemKind::Button, IDOK, 56, 152, 23, 11, L"OK", 0},
    {DialogItemKind::Button, kOtherButtonId, 10, 152, 23, 11, L"Five", 0},
};
const DLGTEMPLATEW kTemplate = {
    WS_POPUP | DS_MODALFRAME | DS_SETFONT, 0, 0, 140, 182, L"System", 8, nullptr, kItems,
    static_cast<int>(std::size(kItems))};

// Pixels of a point given in dialog units, laid out with the dialog font.
POINT ToPixels(int xDu, int yDu) {
    // Without a dialog font the fallback cell is 6 x 12, which makes the 140 x 182 template 210 x
    // 273 pixels. Multiplying before the integer division keeps the precision; what is left over
    // is cut off.
    const FontResource* font = DialogFont();
    const int averageWidth = font ? font->averageWidth : 6;
    const int height = font ? font->height : 12;
    return POINT{xDu * averageWidth / 4, yDu * height / 8};
}

LPARAM PressAt(int xDu, int yDu) {
    const POINT p = ToPixels(xDu, yDu);
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// What the procedures saw and what they are told to do.
HWND dialogHandle;
WPARAM initWParam = 99;
LPARAM initLParam = 0;
std::vector<WORD> commands;
std::vector<UINT> mainMessages;
int mainTicks = 0;
int endAfterTicks = 0;  // EndDialog from the owner's timer handler after this many ticks
std::intptr_t endValue = 0;
bool endAtInit = false;
bool hideOkAtInit = false;
bool quitAtFirstTick = false;
bool drawIntoOwnerAtTick = false;
std::vector<std::uint32_t> composedWhileOpen;
std::vector<std::uint32_t> pictureWhileOpen;    // ScreenPicture's, in the same moment
std::vector<std::string> buttonNamesWhileOpen;  // at the owner's last tick
std::size_t buttonCountWhileOpen = 0;

// Stands in for an application's dialog procedure. A command ends the dialog with 100 plus the
// control's id, so the value returned by the modal call tells which button was taken.
BOOL TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            dialogHandle = dialog;
            initWParam = wParam;
            initLParam = lParam;
            // Hidden during initialisation, before the queued input is handled, so the later press
            // meets a button that is already invisible.
            if (hideOkAtInit) {
                ShowWindow(GetDlgItem(dialog, IDOK), SW_HIDE);
            }
            if (endAtInit) {
                EndDialog(dialog, 11);
            }
            return TRUE;
        case WM_COMMAND:
            commands.push_back(LOWORD(wParam));
            EndDialog(dialog, 100 + LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

void FillOwner(HWND owner, std::uint32_t rgb) {
    Surface* surface = WindowSurface(owner);
    std::fill(surface->pixels.begin(), surface->pixels.end(), rgb);
}

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    mainMessages.push_back(message);
    if (message == WM_TIMER) {
        ++mainTicks;
        buttonNamesWhileOpen = OpenDialogButtonNames();
        buttonCountWhileOpen = OpenDialogButtons().size();
        if (quitAtFirstTick) {
            PostQuitMessage(0);
        }
        if (drawIntoOwnerAtTick) {
            FillOwner(window, 0x00FF00);
            composedWhileOpen.assign(kClientWidth * kClientHeight, 0);
            ComposeScreen(composedWhileOpen.data());
            std::vector<std::uint32_t> scratch(kClientWidth * kClientHeight);
            const std::uint32_t* picture = ScreenPicture(scratch.data());
            pictureWhileOpen.assign(picture, picture + scratch.size());
        }
        if (wParam == kEscapeTimer || mainTicks == endAfterTicks) {
            EndDialog(dialogHandle, endValue);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class PlatformDialog : public ::testing::Test {
 protected:
    // Also called by hand for each row of the input table, so every global the procedures use must
    // be reset here or one case would leak into the next. The lists are cleared before the window
    // is created, which is why WM_CREATE is the first message recorded.
    void SetUp() override {
        ResetPlatform();
        dialogHandle = nullptr;
        initWParam = 99;
        initLParam = 0;
        commands.clear();
        mainMessages.clear();
        mainTicks = 0;
        endAfterTicks = 0;
        endValue = 0;
        endAtInit = false;
        hideOkAtInit = false;
        quitAtFirstTick = false;
        drawIntoOwnerAtTick = false;
        composedWhileOpen.clear();
        pictureWhileOpen.clear();
        WNDCLASSW windowClass;
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.lpszClassName = L"BOMB";
        RegisterClassW(&windowClass);
        owner = CreateWindowExW(0, L"BOMB", L"Fuselark", WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr,
                                {}, nullptr);
        // Clears the paint request of the new window. Otherwise WM_PAINT could show up among the
        // recorded messages, and a repaint caused by closing a dialog could not be told from the
        // first one.
        ValidateWindow(owner);
    }
    void TearDown() override { ResetPlatform(); }

    // Blocks in the nested loop until the dialog ends, so a timer, an input or a flag that ends it
    // has to be arranged beforehand.
    std::intptr_t Run(LPARAM param = 0) {
        return DialogBoxIndirectParamW({}, &kTemplate, owner, TestDialogProc, param);
    }

    static std::uint32_t Pixel(const std::vector<std::uint32_t>& screen, POINT p) {
        return screen[p.y * kClientWidth + p.x];
    }

    HWND owner;
};

// Ticks of the 25 ms timer fall at 25, 50 and 75. The third ends the dialog, which is why the
// logical clock reads 75 on return.
TEST_F(PlatformDialog, LoopDispatchesOwnerMessagesAndReturnsEndDialogsValue) {
    SetTimer(owner, 25, 25, nullptr);
    PostMessageW(owner, WM_USER + 1, 0, 0);
    endAfterTicks = 3;
    endValue = 42;

    EXPECT_EQ(Run(77), 42);
    EXPECT_EQ(initWParam, 0u);
    EXPECT_EQ(initLParam, 77);
    EXPECT_EQ(mainMessages,
              (std::vector<UINT>{WM_CREATE, WM_USER + 1, WM_TIMER, WM_TIMER, WM_TIMER}));
    EXPECT_EQ(LogicalNow(), 75u);
    EXPECT_FALSE(IsWindow(dialogHandle));
}

TEST_F(PlatformDialog, OnlyButtonPressesAndEnterReachTheDialog) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool hideOk;
        std::vector<WORD> commands;
        std::intptr_t result;
    };
    const LPARAM onOk = PressAt(56 + 11, 152 + 5);
    const Case cases[] = {
        {"press on OK", WM_LBUTTONDOWN, MK_LBUTTON, onOk, false, {IDOK}, 100 + IDOK},
        {"press on the other button",
         WM_LBUTTONDOWN,
         MK_LBUTTON,
         PressAt(12, 153),
         false,
         {kOtherButtonId},
         100 + kOtherButtonId},
        {"Enter", WM_KEYDOWN, VK_RETURN, 0, false, {IDOK}, 100 + IDOK},
        {"press on a static text", WM_LBUTTONDOWN, MK_LBUTTON, PressAt(50, 8), false, {}, -5},
        {"press beside the dialog",
         WM_LBUTTONDOWN,
         MK_LBUTTON,
         MAKELPARAM(230, 290),
         false,
         {},
         -5},
        {"release on OK", WM_LBUTTONUP, 0, onOk, false, {}, -5},
        {"arrow key", WM_KEYDOWN, VK_LEFT, 0, false, {}, -5},
        {"press on a hidden OK", WM_LBUTTONDOWN, MK_LBUTTON, onOk, true, {}, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FakeBackend backend;
        // Input comes at 10 ms and the escape timer at 100 ms. A press that reaches a button
        // returns 100 plus its id; one that is ignored leaves the dialog open until the timer
        // returns -5.
        backend.InputAt(10, c.message, c.wParam, c.lParam);
        hideOkAtInit = c.hideOk;
        endValue = -5;
        SetTimer(owner, kEscapeTimer, 100, nullptr);

        EXPECT_EQ(Run(), c.result);
        EXPECT_EQ(commands, c.commands);
        // Input that the dialog does not use must be swallowed, not handed to the owner behind it.
        EXPECT_EQ(std::count(mainMessages.begin(), mainMessages.end(), c.message), 0);
    }
}

TEST_F(PlatformDialog, ClosingInvalidatesTheOwner) {
    MSG m;
    // Establishes that no paint is pending beforehand, so the one found after Run can only come
    // from the dialog's closing.
    ASSERT_FALSE(PeekMessageW(&m, owner, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    endAtInit = true;
    EXPECT_EQ(Run(), 11);
    EXPECT_TRUE(PeekMessageW(&m, owner, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(PlatformDialog, ShowsOverTheOwnerWhateverTheOwnerDraws) {
    FillOwner(owner, 0x123456);
    drawIntoOwnerAtTick = true;
    endAfterTicks = 1;
    SetTimer(owner, 1, 10, nullptr);
    Run();

    ASSERT_FALSE(composedWhileOpen.empty());
    // The size is exclusive: size.x - 1 is the last column of the dialog, and size.x the first one
    // that shows the owner.
    const POINT size = ToPixels(140, 182);
    EXPECT_EQ(Pixel(composedWhileOpen, POINT{0, 0}), 0x000000u);  // the frame
    EXPECT_EQ(Pixel(composedWhileOpen, POINT{size.x - 1, size.y - 1}), 0x000000u);
    // A spot that no item of the template covers, so it shows the plain dialog background.
    const POINT face = ToPixels(60, 100);
    EXPECT_EQ(Pixel(composedWhileOpen, face), 0xFFFFFFu);
    const POINT button = ToPixels(56, 152);
    EXPECT_EQ(Pixel(composedWhileOpen, POINT{button.x + 3, button.y + 3}), 0xC0C0C0u);
    EXPECT_EQ(Pixel(composedWhileOpen, POINT{size.x, 0}), 0x00FF00u);  // beside it

    EXPECT_EQ(pictureWhileOpen, composedWhileOpen);

    // Closed, the picture is the owner's framebuffer itself.
    std::vector<std::uint32_t> after(kClientWidth * kClientHeight);
    ComposeScreen(after.data());
    EXPECT_EQ(Pixel(after, face), 0x00FF00u);
    std::vector<std::uint32_t> scratch(kClientWidth * kClientHeight);
    // Compares addresses, not pixels: with no dialog open there is nothing to compose, and scratch
    // is not the buffer returned.
    EXPECT_EQ(ScreenPicture(scratch.data()), WindowSurface(owner)->pixels.data());
    EXPECT_EQ(WindowSurface(owner)->pixels, after);
}

TEST_F(PlatformDialog, AnOffsetDialogIsShownAndPressedWhereItsTemplatePlacesIt) {
    DLGTEMPLATEW shifted = kTemplate;
    shifted.x = 20;
    shifted.y = 10;
    shifted.cx = 100;
    shifted.cy = 170;
    const POINT origin = ToPixels(20, 10);
    const POINT ok = ToPixels(56 + 2, 152 + 2);
    FakeBackend backend;
    backend.InputAt(10, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ok.x, ok.y));  // unshifted place
    backend.InputAt(20, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(origin.x + ok.x, origin.y + ok.y));
    drawIntoOwnerAtTick = true;
    // The tick at 15 falls between the presses at 10 and 20. Had the first press closed the
    // dialog, no picture would be taken and the check for an empty one would fail.
    SetTimer(owner, 1, 15, nullptr);

    EXPECT_EQ(DialogBoxIndirectParamW({}, &shifted, owner, TestDialogProc, 0), 100 + IDOK);
    EXPECT_EQ(commands, (std::vector<WORD>{IDOK}));
    ASSERT_FALSE(composedWhileOpen.empty());
    EXPECT_EQ(Pixel(composedWhileOpen, origin), 0x000000u);
    EXPECT_EQ(Pixel(composedWhileOpen, POINT{origin.x - 1, origin.y}), 0x00FF00u);
    EXPECT_EQ(Pixel(composedWhileOpen, POINT{origin.x, origin.y - 1}), 0x00FF00u);
}

TEST_F(PlatformDialog, TheOpenDialogsButtonsAreItsShownOnesWithTheirTexts) {
    for (const bool hideOk : {false, true}) {
        FakeBackend backend;
        hideOkAtInit = hideOk;
        mainTicks = 0;
        endAfterTicks = 1;
        SetTimer(owner, 1, 15, nullptr);
        Run();
        KillTimer(owner, 1);
        const std::vector<std::string> expected =
            hideOk ? std::vector<std::string>{"Five"} : std::vector<std::string>{"OK", "Five"};
        EXPECT_EQ(buttonNamesWhileOpen, expected);
        EXPECT_EQ(buttonCountWhileOpen, expected.size()) << "a name for each button, in order";
        EXPECT_TRUE(OpenDialogButtonNames().empty()) << "none once it is closed";
    }
}

TEST_F(PlatformDialog, ControlsAreFoundAndSetByTheirIds) {
    FakeBackend backend;
    endAtInit = true;
    struct Checks {
        bool versionFound = false;
        bool unknownFound = true;
        BOOL setVersion = FALSE;
        BOOL setUnknown = TRUE;
        std::uint64_t screenChangesBySet = 0;
    };
    // Static because a lambda that is to become a plain DLGPROC pointer cannot capture. Most
    // fields start at the opposite of what is expected, so a procedure that never ran would be
    // noticed.
    static Checks checks;
    checks = Checks{};
    const DLGPROC proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
        if (message != WM_INITDIALOG) {
            return FALSE;
        }
        checks.versionFound = GetDlgItem(dialog, kVersionId) != HWND();
        checks.unknownFound = GetDlgItem(dialog, 999) != HWND();
        const std::uint64_t before = ScreenChanges();
        checks.setVersion = SetDlgItemTextW(dialog, kVersionId, L"     Version  1.00");
        checks.screenChangesBySet = ScreenChanges() - before;
        checks.setUnknown = SetDlgItemTextW(dialog, 999, L"x");
        EndDialog(dialog, 3);
        return TRUE;
    };
    EXPECT_EQ(DialogBoxIndirectParamW({}, &kTemplate, owner, proc, 0), 3);
    EXPECT_TRUE(checks.versionFound);
    EXPECT_FALSE(checks.unknownFound);
    EXPECT_TRUE(checks.setVersion);
    EXPECT_FALSE(checks.setUnknown);
    EXPECT_GE(checks.screenChangesBySet, 1u);
}

TEST_F(PlatformDialog, NewTextIsDrawnInsideItsControlOnly) {
    ASSERT_NE(DialogFont(), nullptr) << "no dialog font compiled in";
    static std::vector<std::uint32_t> before, after;
    before.assign(kClientWidth * kClientHeight, 0);
    after.assign(kClientWidth * kClientHeight, 0);
    const DLGPROC proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) {
            // Both pictures are taken within one message, with only the text change between them,
            // so each differing pixel is due to that change.
            ComposeScreen(before.data());
            SetDlgItemTextW(dialog, kVersionId, L"     Version  1.00");
            ComposeScreen(after.data());
            EndDialog(dialog, 0);
        }
        return FALSE;
    };
    DialogBoxIndirectParamW({}, &kTemplate, owner, proc, 0);

    const POINT topLeft = ToPixels(45, 19);
    const POINT size = ToPixels(82, 22);
    const POINT bottomRight{topLeft.x + size.x, topLeft.y + size.y};
    int changedInside = 0;
    int changedOutside = 0;
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            if (before[y * kClientWidth + x] == after[y * kClientWidth + x]) {
                continue;
            }
            // Right and bottom edges are excluded. With a 6 x 12 cell the control would cover
            // columns 67..189 and rows 28..60.
            const bool inside =
                x >= topLeft.x && x < bottomRight.x && y >= topLeft.y && y < bottomRight.y;
            ++(inside ? changedInside : changedOutside);
        }
    }
    // Without this, text that was not drawn at all would pass the check on outside pixels.
    EXPECT_GT(changedInside, 0);
    EXPECT_EQ(changedOutside, 0);
}

TEST_F(PlatformDialog, QuitEndsTheDialogAndReachesTheOuterLoop) {
    quitAtFirstTick = true;
    SetTimer(owner, 1, 10, nullptr);
    // No tick count is set, so only the quit can end the dialog. The nested loop must pass it on,
    // or the GetMessageW below would not see WM_QUIT.
    EXPECT_EQ(Run(), -1);
    MSG m;
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
}

// Failure is reported by the return value: -1 from the modal call, false or a null handle from the
// rest. An ordinary window such as the owner does not count as a dialog.
TEST_F(PlatformDialog, MisuseIsHarmless) {
    EXPECT_EQ(DialogBoxIndirectParamW({}, nullptr, owner, TestDialogProc, 0), -1);
    EXPECT_EQ(DialogBoxIndirectParamW({}, &kTemplate, owner, nullptr, 0), -1);
    EXPECT_FALSE(EndDialog(owner, 0));
    EXPECT_FALSE(EndDialog(HWND(777), 0));
    EXPECT_FALSE(GetDlgItem(owner, IDOK));
    EXPECT_FALSE(SetDlgItemTextW(HWND(), IDOK, L"x"));
}

}  // namespace
