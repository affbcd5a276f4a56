// The cost of presenting one frame (compose the screen, upload it, scale it, present) at each
// whole scale, with the renderer the game's window picks for the display. Run under Xvfb or on a
// desktop.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/scaling.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window.h"

namespace {

void BM_PresentFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    SDL_Window* window =
        SDL_CreateWindow("Fuselark bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         kClientWidth * scale, kClientHeight * scale, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer && RasterizesOnTheCpu(renderer)) {  // as the game's window chooses
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_Texture* texture = SDL_CreateTexture(
        renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kClientWidth, kClientHeight);
    if (!texture) {
        state.SkipWithError(SDL_GetError());
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        return;
    }
    std::vector<std::uint32_t> frame(static_cast<size_t>(kClientWidth) * kClientHeight);
    for (auto _ : state) {
        ComposeScreen(frame.data());
        SDL_UpdateTexture(texture, nullptr, frame.data(), kClientWidth * 4);
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        Viewport v = FitViewport(w, h);
        SDL_RenderClear(renderer);
        SDL_Rect target{v.x, v.y, kClientWidth * v.scale, kClientHeight * v.scale};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        SDL_RenderPresent(renderer);
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_PresentFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fuselark_present_bench: no display (SDL: %s)\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
