#include "bench/level3_play.h"

#include <string>
#include <vector>

#include "app/game_state.h"
#include "bench/bench_game.h"
#include "platform/backend.h"
#include "platform/inspect.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace {

// The player's tile (top left) has a brick to its right and below it and the pillar on its
// diagonal; the five enemies start apart across the board.
const std::vector<std::string> kEnclosedBoard = {
    ".B......0..",  //
    "B#.#.#.#.#.",  //
    "...........",  //
    ".#.#.#.#.#.",  //
    "..1....B...",  //
    ".#.#.#.#.#.",  //
    "......D...2",  //
    ".#.#.#.#.#.",  //
    "...B.......",  //
    ".#.#.#.#.#.",  //
    "3.......B..",  //
    ".#.#.#.#.#.",  //
    ".....4.....",  //
};

constexpr UINT kStopMessage = WM_USER + 0x3F00;  // to no window: the end of a span
constexpr std::uint64_t kStartPauseMs = 2000;
constexpr int kStartX = 30;  // the title's Start button
constexpr int kStartY = 245;

// The clock jumps from one due timer to the next, up to a limit; there a message to no window
// ends the span.
class SpanBackend final : public Backend {
 public:
    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override {
        if (hasDeadline && deadline <= limit_) {
            AdvanceClockTo(deadline);
            return;
        }
        AdvanceClockTo(limit_);
        PostMessageW(nullptr, kStopMessage, 0, 0);
    }
    void SleepFor(std::uint32_t) override {}

    PlayedSpan Play(std::uint64_t ms) {
        limit_ = LogicalNow() + ms;
        const std::uint64_t drawnBefore = ScreenChanges();
        PlayedSpan span;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0)) {
            if (!message.hwnd && message.message == kStopMessage) {
                break;
            }
            DispatchMessageW(&message);
            ++span.messages;
        }
        span.drawings = ScreenChanges() - drawnBefore;
        return span;
    }

 private:
    std::uint64_t limit_ = 0;
};

SpanBackend backend;

}  // namespace

void StartLevel3Play() {
    InstallBackend(&backend);
    OpenGameWindow(1);
    game.level = 3;
    game.enemyInterval = 3;
    LoadBoardFixture(kEnclosedBoard);
    const LPARAM at = MAKELPARAM(kStartX, kStartY);
    PostInput(game.hwndMain, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostInput(game.hwndMain, WM_LBUTTONUP, 0, at);
    backend.Play(kStartPauseMs + 1000);
}

PlayedSpan PlayLevel3For(std::uint64_t ms) {
    game.elapsedTime = 0;
    return backend.Play(ms);
}
