// The game's drawing sequences beside the bare work they stand for: a full repaint beside a
// memcpy of the frame, a sprite copy beside its twenty row copies, a message text beside the
// blend of the pixels it covers.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/game_state.h"
#include "bench/bench_game.h"
#include "bench/floors.h"
#include "board/board_drawing.h"
#include "gfx/colors.h"
#include "gfx/draw.h"
#include "gfx/sprites.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t kFramePixels = static_cast<std::size_t>(kClientWidth) * kClientHeight;

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<std::uint32_t> from(kFramePixels, 0x00336699u);
    std::vector<std::uint32_t> to(kFramePixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFramePixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

void BM_ShowGameScreen(benchmark::State& state) {
    OpenGameWindow();
    for (auto _ : state) {
        ShowScreen(0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShowGameScreen)->Unit(benchmark::kMicrosecond);

void BM_ShowTitle(benchmark::State& state) {
    OpenGameWindow();
    for (auto _ : state) {
        ShowScreen(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShowTitle)->Unit(benchmark::kMicrosecond);

void BM_BlitSprite(benchmark::State& state) {
    OpenGameWindow();
    for (auto _ : state) {
        BlitSprite(IDB_BRICK, 40, 60, 20, 20);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlitSprite);

void BM_CopySpriteRows(benchmark::State& state) {
    SpriteCopyFloor floor;
    for (auto _ : state) {
        floor.Copy(40, 60);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopySpriteRows);

void BM_DrawTextGameOver(benchmark::State& state) {
    OpenGameWindow();
    ShowScreen(0);
    for (auto _ : state) {
        DrawMessageText(L" GAME OVER", MessageFont::Banner, kMessageBlue, kLowerMessageRect);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTextGameOver)->Unit(benchmark::kMicrosecond);

// The text's pixels, read back from one drawing of it in white on black: each pixel's red is
// its coverage. The floor blends the text's colour over the board at each inked pixel.
void BM_BlendTextBox(benchmark::State& state) {
    OpenGameWindow();
    HDC dc = GetDC(game.hwndMain);
    BlackOutRectangle(dc, {0, 0, kClientWidth, kClientHeight});
    ReleaseDC(game.hwndMain, dc);
    DrawMessageText(L" GAME OVER", MessageFont::Banner, RGB(0xFF, 0xFF, 0xFF), kLowerMessageRect);
    std::vector<std::uint32_t> inked(kFramePixels);
    ComposeScreen(inked.data());
    BlendFloor floor(inked);
    for (auto _ : state) {
        floor.Blend(0x000000FFu);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlendTextBox)->Unit(benchmark::kMicrosecond);

}  // namespace
