// The least an SDL program does to look like the window edition playing level 1 at 2x: the
// yardstick for its CPU while playing (desktop_play_vs_bare_sdl.sh). It opens a 480 x 588 window
// titled "Fuselark bare play" and draws through its own surface, as the game does without a
// graphics card; it wakes at the periods of level 1's timers (the enemies' 11 ms, the contact
// check's 25 ms and the turns' 110 ms), each time moves a 20 x 20 square in a 240 x 294 picture,
// and shows the picture scaled up twice, whole rows at a time, at most once a display refresh
// and only when it changed, until it is closed. The left and right arrows move a white square at
// the picture's top right 2 pixels that way at once: the yardstick for the time an arrow takes to
// be answered on the window (input_delay.sh).
#include <SDL2/SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 294;
constexpr int kScale = 2;
constexpr std::uint64_t kPeriods[] = {11, 25, 110};

// Moves a square one step along the picture's rows, the floor green where it was.
void MoveSquare(std::vector<std::uint32_t>& picture, int& step) {
    auto fill = [&](int at, std::uint32_t rgb) {
        const int x = (at * 20) % (kWidth - 20);
        const int y = ((at * 20) / (kWidth - 20) * 20) % (kHeight - 20);
        for (int row = 0; row < 20; ++row) {
            std::fill_n(&picture[static_cast<std::size_t>(y + row) * kWidth + x], 20, rgb);
        }
    };
    fill(step, 0x0066FF66u);
    ++step;
    fill(step, 0x00CC2222u);
}

// The player's square, 10 pixels wide, moved along the top rows of the right-hand columns, where
// the other square never comes.
constexpr int kPlayerLeft = kWidth - 18;
void MovePlayer(std::vector<std::uint32_t>& picture, int& x, int by) {
    for (int row = 0; row < 10; ++row) {
        std::fill_n(&picture[static_cast<std::size_t>(row) * kWidth + x], 10, 0x0066FF66u);
    }
    x = std::clamp(x + by, kPlayerLeft, kWidth - 10);
    for (int row = 0; row < 10; ++row) {
        std::fill_n(&picture[static_cast<std::size_t>(row) * kWidth + x], 10, 0x00FFFFFFu);
    }
}

// Each picture row widened pixel by pixel into the surface and copied for the row below it.
void ScaleUpTwice(const std::vector<std::uint32_t>& picture, SDL_Surface* surface) {
    const std::size_t pitch = static_cast<std::size_t>(surface->pitch) / 4;
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    for (int y = 0; y < kHeight; ++y) {
        std::uint32_t* first = pixels + static_cast<std::size_t>(y) * kScale * pitch;
        const std::uint32_t* in = &picture[static_cast<std::size_t>(y) * kWidth];
        for (int x = 0; x < kWidth; ++x) {
            first[2 * x] = in[x];
            first[2 * x + 1] = in[x];
        }
        std::memcpy(first + pitch, first, static_cast<std::size_t>(kWidth) * kScale * 4);
    }
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fuselark_bare_sdl_play: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Fuselark bare play", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         kWidth * kScale, kHeight * kScale, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4 || surface->w < kWidth * kScale ||
        surface->h < kHeight * kScale) {
        std::fprintf(stderr, "fuselark_bare_sdl_play: no 32-bit window surface: %s\n",
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    std::uint64_t refreshMs = 17;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
        mode.refresh_rate > 0) {
        refreshMs = static_cast<std::uint64_t>((1000 + mode.refresh_rate - 1) / mode.refresh_rate);
    }
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(kWidth) * kHeight, 0x0066FF66u);
    int step = 0;
    int playerX = kPlayerLeft;
    MovePlayer(picture, playerX, 0);
    const std::uint64_t start = SDL_GetTicks64();
    std::uint64_t due[std::size(kPeriods)];
    for (std::size_t i = 0; i < std::size(kPeriods); ++i) {
        due[i] = start + kPeriods[i];
    }
    bool changed = true;
    std::uint64_t lastShown = 0;
    for (;;) {
        const std::uint64_t now = SDL_GetTicks64();
        for (std::size_t i = 0; i < std::size(kPeriods); ++i) {
            if (due[i] <= now) {
                MoveSquare(picture, step);
                changed = true;
                due[i] = due[i] + kPeriods[i] <= now ? now + kPeriods[i] : due[i] + kPeriods[i];
            }
        }
        if (changed && now >= lastShown + refreshMs) {
            ScaleUpTwice(picture, surface);
            const SDL_Rect whole{0, 0, kWidth * kScale, kHeight * kScale};
            SDL_UpdateWindowSurfaceRects(window, &whole, 1);
            lastShown = now;
            changed = false;
        }
        std::uint64_t next = *std::min_element(std::begin(due), std::end(due));
        if (changed) {
            next = std::min(next, lastShown + refreshMs);
        }
        SDL_Event event;
        const int wait = static_cast<int>(next > now ? next - now : 0);
        if (!SDL_WaitEventTimeout(&event, wait)) {
            continue;
        }
        if (event.type == SDL_QUIT) {
            break;
        }
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
            (event.key.keysym.sym == SDLK_LEFT || event.key.keysym.sym == SDLK_RIGHT)) {
            MovePlayer(picture, playerX, event.key.keysym.sym == SDLK_LEFT ? -2 : 2);
            changed = true;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
