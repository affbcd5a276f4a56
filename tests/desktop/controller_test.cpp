// A game played with a game controller alone, for real: an SDL virtual controller is attached
// to the window edition's own backend (on SDL's offscreen video driver, its window drawn into
// memory), and its buttons go through the backend's own event handling. The player reads the
// game and the picture presented on the window, and presses as it goes: the title's focus
// shown by the d-pad, Start by the south button; the d-pad held across the Start pause walks,
// and stops at its release; Back twice quits to the title, the first asking over the picture;
// then a level completed (a step of it by the left stick, leaning as the d-pad), and the
// continue prompt shows the focus on YES as soon as it is up; the east button and the south
// one answer NO and end the game. The recording replays headless to the same end.
#include <SDL2/SDL.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game_state.h"
#include "app/game_timers.h"
#include "platform/headless/runner.h"
#include "platform/inspect.h"
#include "platform/random.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/toolkit/host_overlay.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"
#include "support/headless_replay.h"

namespace {

constexpr std::uint64_t kSeed = 5;
constexpr std::uint64_t kPhaseLimitMs = 8000;  // no step of the player waits longer
constexpr std::uint32_t kRing = 0xFFE040;      // the focus mark's colour

// The first three enemies gone, the door under the brick below the start.
const std::vector<std::string> kDoorBelow = {
    ".D.........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........",
    ".#.#.#.#.#.", "...........", ".#.#.#.#.#.", "...........", ".#.#.#.#.#.",
    "...........", ".#.#.#.#.#.", "...........",
};

// The picture on the game's window as presented last, 0x00RRGGBB; empty before there is one.
std::vector<std::uint32_t> Presented() {
    for (Uint32 id = 1; id < 16; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (!window || std::string(SDL_GetWindowTitle(window)) != "Fuselark") {
            continue;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface || surface->w < kClientWidth || surface->h < kClientHeight) {
            return {};
        }
        std::vector<std::uint32_t> picture;
        const int left = (surface->w - kClientWidth) / 2;
        const int top = (surface->h - kClientHeight) / 2;
        for (int y = 0; y < kClientHeight; ++y) {
            const auto* row = static_cast<const Uint8*>(surface->pixels) +
                              static_cast<std::ptrdiff_t>(y + top) * surface->pitch;
            for (int x = 0; x < kClientWidth; ++x) {
                const auto* at = reinterpret_cast<const Uint32*>(row) + left + x;
                Uint8 r = 0;
                Uint8 g = 0;
                Uint8 b = 0;
                SDL_GetRGB(*at, surface->format, &r, &g, &b);
                picture.push_back(static_cast<std::uint32_t>(r) << 16 | g << 8 | b);
            }
        }
        return picture;
    }
    return {};
}

std::uint32_t At(const std::vector<std::uint32_t>& picture, int x, int y) {
    return picture.empty() ? 0 : picture[static_cast<std::size_t>(y) * kClientWidth + x];
}

std::vector<std::uint32_t> GamePicture() {
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    ComposeScreen(picture.data());
    return picture;
}

// Whether the presented picture differs from the game's own in rows top..bottom (exclusive).
bool OverlaidInRows(int top, int bottom) {
    const std::vector<std::uint32_t> shown = Presented();
    const std::vector<std::uint32_t> own = GamePicture();
    for (int y = top; y < bottom && !shown.empty(); ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            if (At(shown, x, y) != At(own, x, y)) {
                return true;
            }
        }
    }
    return false;
}

// One step of the player: it waits until `ready`, then does `act`; a step that waits too long
// fails and ends the game.
struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<void()> act;
};

class ControllerPlayer {
 public:
    ControllerPlayer() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Fuselark test controller";
        desc.userdata = this;
        desc.Update = [](void* self) { static_cast<ControllerPlayer*>(self)->Play(); };
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        stick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    }
    ~ControllerPlayer() {
        if (stick_) {
            SDL_JoystickClose(stick_);
        }
    }
    ControllerPlayer(const ControllerPlayer&) = delete;
    ControllerPlayer& operator=(const ControllerPlayer&) = delete;

    bool Attached() const { return stick_ != nullptr; }
    void Then(Step step) { steps_.push_back(std::move(step)); }
    bool Done() const { return next_ == steps_.size(); }
    const std::string& Failure() const { return failure_; }

    void Press(SDL_GameControllerButton button) { Set(button, SDL_PRESSED); }
    void Release(SDL_GameControllerButton button) { Set(button, SDL_RELEASED); }
    // The left stick leaning down (positive) or up, 0 at rest.
    void LeanDown(Sint16 value) {
        SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTY, value);
    }
    // Real milliseconds since the step before was done.
    std::uint64_t SinceLastStep() const { return SDL_GetTicks64() - doneAt_; }

 private:
    void Set(SDL_GameControllerButton button, Uint8 state) {
        SDL_JoystickSetVirtualButton(stick_, button, state);
    }

    // Called by SDL as the backend takes the system's events.
    void Play() {
        if (Done() || !failure_.empty()) {
            return;
        }
        const Step& step = steps_[next_];
        if (step.ready()) {
            step.act();
            ++next_;
            doneAt_ = SDL_GetTicks64();
        } else if (SinceLastStep() > kPhaseLimitMs) {
            failure_ = std::string("waited too long for: ") + step.what;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

    SDL_Joystick* stick_ = nullptr;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::uint64_t doneAt_ = SDL_GetTicks64();
    std::string failure_;
};

// Wakes the backend's waits often, so that the player is asked as time goes by (SDL asks a
// virtual controller only when it takes events).
Uint32 WakeUp(Uint32 interval, void* type) {
    SDL_Event wake{};
    wake.type = static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(type));
    SDL_PushEvent(&wake);
    return interval;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The recording with the board loaded where the game had it, played headless.
std::string ReplayHeadless(const std::string& recording, std::uint64_t boardAt) {
    const std::string board = "at " + std::to_string(boardAt) + "\n" + BoardLines(kDoorBelow);
    std::istringstream lines(recording);
    std::string text;
    bool placed = false;
    for (std::string line; std::getline(lines, line);) {
        if (!placed && line.rfind("at ", 0) == 0 && std::stoull(line.substr(3)) > boardAt) {
            text += board;
            placed = true;
        }
        text += line + "\n";
    }
    return HeadlessDump(text, "controller.scn");
}

class Controller : public ::testing::Test {
 protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("fuselark-controller-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);  // a one-copy lock of its own
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Nothing has the keyboard's focus on the offscreen driver: the controller's buttons
        // come all the same.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(
            SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER),
            0)
            << SDL_GetError();
    }
    void TearDown() override {
        SDL_Quit();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
};

TEST_F(Controller, AGameByAVirtualControllerThroughTheWindowsOwnEvents) {
    using enum SDL_GameControllerButton;
    ControllerPlayer player;
    ASSERT_TRUE(player.Attached()) << SDL_GetError();
    const Uint32 wakeType = SDL_RegisterEvents(1);
    const SDL_TimerID waker =
        SDL_AddTimer(5, WakeUp, reinterpret_cast<void*>(static_cast<std::uintptr_t>(wakeType)));

    auto after = [&](std::uint64_t ms) {
        return [&player, ms] { return player.SinceLastStep() >= ms; };
    };
    auto press = [&](SDL_GameControllerButton b) { return [&player, b] { player.Press(b); }; };
    auto release = [&](SDL_GameControllerButton b) { return [&player, b] { player.Release(b); }; };
    auto nothing = [] {};
    auto screen = [](int s) { return [s] { return game.screenState == s; }; };
    // A tap of a button: pressed, and let go a moment later.
    auto tap = [&](const char* what, std::function<bool()> ready, SDL_GameControllerButton b) {
        player.Then({what, std::move(ready), press(b)});
        player.Then({what, after(80), release(b)});
    };

    // The title: the d-pad shows the focus, on Start; the south button taps it.
    player.Then({"the title shown", [] { return At(Presented(), 120, 60) != 0; }, nothing});
    tap("a d-pad press on the title", after(300), SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    player.Then({"the focus on Start", [] { return At(Presented(), 3, 246) == kRing; }, nothing});
    tap("Start", after(100), SDL_CONTROLLER_BUTTON_A);
    // The Start pause: its black banner, the title still the screen, and no focus over it.
    bool ringInThePause = true;
    player.Then({"the Start pause's banner", [] { return At(Presented(), 230, 150) == 0; },
                 [&] { ringInThePause = OverlaidInRows(0, kClientHeight); }});
    player.Then(
        {"right pressed in the pause", after(300), press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)});
    player.Then({"play begun", screen(kScreenPlaying), nothing});
    std::int32_t xAtRelease = 0;
    player.Then({"right let go in play", after(300),
                 [&] { player.Release(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); }});
    player.Then({"the release taken", after(300), [&] { xAtRelease = game.playerX; }});
    bool walkedOn = true;
    player.Then({"the player standing", after(300), [&] {
                     walkedOn = game.playerX != xAtRelease ||
                                TimerRunning(game.hwndMain, TIMER_MOVE_RIGHT);
                 }});
    // Back once asks over the picture, and play goes on; again soon after, it quits.
    tap("Back in play", after(100), SDL_CONTROLLER_BUTTON_BACK);
    player.Then({"the quit hint shown",
                 [] { return OverlaidInRows(kHintBoxBottom - 14, kHintBoxBottom); }, nothing});
    bool playedOn = false;
    player.Then({"a moment", after(300), [&] { playedOn = game.screenState == kScreenPlaying; }});
    tap("Back again", after(0), SDL_CONTROLLER_BUTTON_BACK);
    // Back on the title: a board whose door is near, and Start again.
    std::uint64_t boardAt = 0;
    player.Then({"the title after quitting", screen(kScreenTitle), [&] {
                     LoadBoardFixture(kDoorBelow);
                     boardAt = LogicalNow();
                 }});
    tap("Start again", after(200), SDL_CONTROLLER_BUTTON_A);
    // A bomb, away down, back up and right onto the door it uncovers.
    tap(
        "a bomb", [] { return game.screenState == kScreenPlaying && game.onTitle == 0; },
        SDL_CONTROLLER_BUTTON_A);
    // Held until the player stands where it is going (its steps are the game's, whatever
    // the machine's load).
    // Down by the left stick, leaning past half way, and back to rest.
    player.Then({"down", after(20), [&] { player.LeanDown(30000); }});
    player.Then({"out of the blast's reach", [] { return game.playerY >= 36; },
                 [&] { player.LeanDown(0); }});
    player.Then({"the blast over", after(1200), press(SDL_CONTROLLER_BUTTON_DPAD_UP)});
    player.Then({"back at the top", [] { return game.playerY == 0; },
                 release(SDL_CONTROLLER_BUTTON_DPAD_UP)});
    player.Then({"right", after(80), press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)});
    player.Then({"on the door",
                 [] { return game.playerX >= 20 || game.screenState != kScreenPlaying; },
                 release(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)});
    // The continue prompt: its focus on YES as soon as it waits, with no button since.
    player.Then({"the continue prompt", screen(kScreenContinue), nothing});
    player.Then({"the focus on YES", [] { return At(Presented(), 58, 202) == kRing; }, nothing});
    tap("the way out", after(100), SDL_CONTROLLER_BUTTON_B);
    player.Then({"NO", after(200), press(SDL_CONTROLLER_BUTTON_A)});  // the game ends

    const std::string recordingPath = (folder_ / "controller.scn").string();
    std::ostringstream errors;
    InputRecorder recorder(errors);
    SdlBackendOptions options;
    options.scale = 1;
    options.recorder = &recorder;
    options.recordPath = recordingPath;
    options.seed = kSeed;
    {
        SdlBackend backend(options);
        ResetPlatform();
        game = GameState{};
        InstallBackend(&backend);
        SeedRandom(kSeed);
        WinMain(HINSTANCE(1), nullptr, nullptr, 0);
        recorder.Finish(LogicalNow());
        InstallBackend(nullptr);
        EXPECT_EQ(backend.WindowError(), "");
    }
    SDL_RemoveTimer(waker);
    const std::string dump = StateDumpJson(GameFields());
    ResetPlatform();

    EXPECT_EQ(player.Failure(), "");
    EXPECT_TRUE(player.Done());
    EXPECT_EQ(errors.str(), "");
    EXPECT_FALSE(ringInThePause) << "something was drawn over the Start pause's banner";
    EXPECT_FALSE(walkedOn) << "the player walked on after the d-pad was let go";
    EXPECT_TRUE(playedOn) << "one press of Back quit";
    const std::string recording = ReadFile(recordingPath);
    EXPECT_NE(recording.find("keydown RIGHT"), std::string::npos) << recording;
    EXPECT_NE(recording.find("keyup RIGHT"), std::string::npos);
    EXPECT_NE(recording.find("press 138 277"), std::string::npos) << "the quit tap recorded";
    EXPECT_NE(dump.find("\"screenState\": 100"), std::string::npos) << "not ended on the prompt";
    EXPECT_EQ(ReplayHeadless(recording, boardAt), dump);
}

}  // namespace
