// One present of the title at 1x, 2x and 3x (compose the screen, scale, hand it to the display),
// the way the game's window takes, beside a plain whole-row upscale of a picture into a window's
// surface and its push. Needs a display (Xvfb will do); without one both report an error.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/bench_game.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sdl/screen_presenter.h"

namespace {

// A shown window of the picture's size at the scale, SDL's video set up for it; closed with it.
class BenchWindow {
 public:
    BenchWindow(benchmark::State& state, int scale) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        window_ =
            SDL_CreateWindow("Fuselark bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kClientWidth * scale, kClientHeight * scale, SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            state.SkipWithError(SDL_GetError());
        }
    }
    ~BenchWindow() {
        if (window_) {
            SDL_DestroyWindow(window_);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* Get() const { return window_; }

 private:
    SDL_Window* window_ = nullptr;
};

void BM_Present(benchmark::State& state) {
    BenchWindow window(state, static_cast<int>(state.range(0)));
    if (!window.Get()) {
        return;
    }
    ScreenPresenter presenter;
    if (!presenter.Open(window.Get(),
                        ChoosePresentPath(SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr,
                                          DisplayHasHardwareDriver(window.Get())))) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    OpenGameWindow();
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    for (auto _ : state) {
        ComposeScreen(frame.data());
        presenter.Present(frame.data());
    }
    state.SetLabel(presenter.Name());
}
BENCHMARK(BM_Present)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Each picture row widened pixel by pixel into the window's surface, copied for the rows below
// it, and the surface handed to the display.
void BM_UpscaleAndPush(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    BenchWindow window(state, scale);
    if (!window.Get()) {
        return;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window.Get());
    if (!surface || surface->format->BytesPerPixel != 4 || surface->w < kClientWidth * scale ||
        surface->h < kClientHeight * scale) {
        state.SkipWithError("no 32-bit window surface of the picture's size");
        return;
    }
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
    }
    const std::size_t pitch = static_cast<std::size_t>(surface->pitch) / 4;
    const std::size_t rowBytes = static_cast<std::size_t>(kClientWidth) * scale * 4;
    for (auto _ : state) {
        auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
        for (int y = 0; y < kClientHeight; ++y) {
            std::uint32_t* first = pixels + static_cast<std::size_t>(y) * scale * pitch;
            const std::uint32_t* in = &picture[static_cast<std::size_t>(y) * kClientWidth];
            std::uint32_t* out = first;
            for (int x = 0; x < kClientWidth; ++x) {
                for (int k = 0; k < scale; ++k) {
                    *out++ = in[x];
                }
            }
            for (int k = 1; k < scale; ++k) {
                std::memcpy(first + k * pitch, first, rowBytes);
            }
        }
        SDL_UpdateWindowSurface(window.Get());
    }
}
BENCHMARK(BM_UpscaleAndPush)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
