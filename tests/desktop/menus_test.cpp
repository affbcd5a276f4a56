// A whole game without a stylus, through the window's own loop with the game itself: About
// opened and closed, both help pages, Start, a level completed, YES, another level and NO, by
// the keyboard alone and by a controller alone, the way the window hands its keys and buttons
// to the keyboard's menus. Both games are the same game, and each one's recording replays
// headless to the same end.
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game_state.h"
#include "platform/desktop/settings.h"
#include "platform/headless/runner.h"
#include "platform/inspect.h"
#include "platform/random.h"
#include "platform/sdl/key_map.h"
#include "platform/toolkit/menu_keys.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"
#include "tests/support/headless_replay.h"
#include "tests/support/paced_system.h"

namespace {

using enum LoopEvent::Kind;

// The first three enemies gone, the door under the brick below the start, as in the golden
// game of a completed level.
const std::vector<std::string> kDoorBelow = {
    ".D.........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........",
    ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.",
    "...........", ".#.#.#.#.#.", "...........",
};
// Loaded on the title before each Start.
constexpr std::uint64_t kBoardTimes[] = {100, 13'500};

// What the player does: on the menus a key or a button that stands for one; in play the
// game's own keys.
enum class Press { Left, Up, Right, Down, Tap, Back };
struct Action {
    std::uint64_t at;
    Press press;
    std::uint64_t holdMs = 30;
};

// Title: About, and its OK; Help, both pages, OK; back on Help, left and up to Start. Play: a bomb,
// away down, back up and right onto the uncovered door; the continue prompt: YES. Then Start, the
// same, and NO.
const Action kGame[] = {
    {300, Press::Down},        {400, Press::Down},          {500, Press::Tap},
    {1500, Press::Tap},        {2000, Press::Right},        {2100, Press::Tap},
    {2500, Press::Tap},        {3000, Press::Right},        {3100, Press::Tap},
    {3400, Press::Left},       {3500, Press::Up},           {3600, Press::Tap},
    {5800, Press::Tap},        {5900, Press::Down, 420},    {7600, Press::Up, 420},
    {8100, Press::Right, 220}, {13'000, Press::Down},       {13'100, Press::Tap},
    {14'000, Press::Tap},      {16'200, Press::Tap},        {16'300, Press::Down, 420},
    {18'000, Press::Up, 420},  {18'500, Press::Right, 220}, {23'000, Press::Back},
    {23'100, Press::Tap},
};

constexpr UINT kButtonDown = WM_USER + 0x100;  // a controller's button, wParam the button
constexpr UINT kButtonUp = WM_USER + 0x101;

// The game above, each press held as a key (or a button) going down and up.
std::vector<LoopEvent> EventsOf(UINT down, UINT up, const std::array<WPARAM, 6>& codes) {
    std::vector<LoopEvent> events;
    for (const Action& s : kGame) {
        const WPARAM code = codes[static_cast<int>(s.press)];
        events.push_back({s.at, Input, down, code, 0});
        events.push_back({s.at + s.holdMs, Input, up, code, 0});
    }
    events.push_back({30'000, Close});
    return events;
}

std::vector<LoopEvent> KeyboardEvents() {
    return EventsOf(WM_KEYDOWN, WM_KEYUP,
                    {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN, VK_ESCAPE});
}

std::vector<LoopEvent> ControllerEvents() {
    return EventsOf(kButtonDown, kButtonUp,
                    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP,
                     SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                     SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B});
}

constexpr int kAboutOpen = -1;  // among the screens: the About dialog over the title

struct Played {
    std::string dump;
    std::vector<int> screens;  // each screen the game showed, in turn
    std::string recording;
};

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("fuselark-menus-" + std::string(name) + "-" + std::to_string(getpid()) + ".scn"))
        .string();
}

// Plays the events as the window hands them to its loop: each key or button to the menus in its
// turn, to the game when no menu takes it.
Played Play(std::vector<LoopEvent> events, const char* name) {
    const Settings settings;
    ResetPlatform();
    game = GameState{};
    SeedRandom(5);
    const std::string path = TempPath(name);
    std::ostringstream errors;
    InputRecorder recorder(errors);
    EXPECT_TRUE(recorder.Start(path, 5));
    FakeSystem system(std::move(events));
    LoopBackend backend(system, &recorder, nullptr);
    backend.Loop().EnableMenuKeys();
    system.route = [&](const LoopEvent& e) {
        const bool down = e.message == WM_KEYDOWN || e.message == kButtonDown;
        if (e.message == WM_KEYDOWN || e.message == WM_KEYUP) {
            backend.Loop().QueueKey(KeyForGame(down, static_cast<UINT>(e.wParam)));
            return true;
        }
        const auto button = static_cast<SDL_GameControllerButton>(e.wParam);
        if (const std::optional<UINT> key = settings.GameKeyOfButton(button)) {
            backend.Loop().QueueKey(KeyForGame(down, *key, true));
        } else if (IsBackButton(button)) {
            backend.Loop().QueueKey(KeyForMenus(down, MenuKey::Back, true));
        }
        return true;
    };
    Played played;
    std::size_t boards = 0;
    system.eachWait = [&] {
        const int screen = OpenDialogButtons().empty() ? game.screenState : kAboutOpen;
        if (played.screens.empty() || played.screens.back() != screen) {
            played.screens.push_back(screen);
        }
        if (boards < std::size(kBoardTimes) && LogicalNow() >= kBoardTimes[boards]) {
            LoadBoardFixture(kDoorBelow);
            ++boards;
        }
    };
    WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    recorder.Finish(LogicalNow());
    EXPECT_EQ(errors.str(), "");
    played.dump = StateDumpJson(GameFields());
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    played.recording = text.str();
    std::filesystem::remove(path);
    ResetPlatform();
    return played;
}

// The recording with the boards loaded where the game had them, played headless.
std::string ReplayHeadless(const std::string& recording) {
    const std::string board = BoardLines(kDoorBelow);
    std::istringstream lines(recording);
    std::string text;
    std::size_t boards = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("at ", 0) == 0 && boards < std::size(kBoardTimes) &&
            std::stoull(line.substr(3)) > kBoardTimes[boards]) {
            text += "at " + std::to_string(kBoardTimes[boards++]) + "\n" + board;
        }
        text += line + "\n";
    }
    return HeadlessDump(text, "menus.scn");
}

TEST(Menus, AWholeGameByTheKeyboardAloneAndByAControllerAlone) {
    const Played keyboard = Play(KeyboardEvents(), "keyboard");
    const std::vector<int> expected = {
        kScreenTitle,   kAboutOpen,      kScreenTitle, kScreenHelp1,   kScreenHelp2,   kScreenTitle,
        kScreenPlaying, kScreenContinue, kScreenTitle, kScreenPlaying, kScreenContinue};
    EXPECT_EQ(keyboard.screens, expected);
    EXPECT_NE(keyboard.recording.find("press"), std::string::npos) << "the menus' taps recorded";
    EXPECT_NE(keyboard.dump.find("\"level\": 2"), std::string::npos) << "YES took it on";

    const Played controller = Play(ControllerEvents(), "controller");
    EXPECT_EQ(controller.screens, expected);
    EXPECT_EQ(controller.recording, keyboard.recording) << "the same game, the same recording";
    EXPECT_EQ(controller.dump, keyboard.dump);

    EXPECT_EQ(ReplayHeadless(keyboard.recording), keyboard.dump);
}

}  // namespace
