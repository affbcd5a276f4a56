#include "support/game_window.h"

#include <string>

#include "app/win_main.h"
#include "flow/screens.h"
#include "platform/inspect.h"
#include "platform/resource_lookup.h"

void OpenMainWindow(std::uint64_t seed) {
    ResetPlatform();
    SeedRandom(seed);
    game = GameState{};
    game.hInst = HINSTANCE(1);
    RegisterMainWindowClass();
    CreateMainWindow();
    DispatchReady();
}

void DispatchReady() {
    MSG message;
    // Peeking does not wait, so the loop ends once nothing is ready; messages that a handler posts
    // meanwhile are sent too.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

void TapRegionNamed(const char* name) {
    const TapRegionTable& table = GameTapRegions();
    for (int i = 0; i < table.count; ++i) {
        const TapRegionInfo& r = table.regions[i];
        // The screen must match as well as the name, so a region of another screen is never
        // tapped.
        if (r.screen == game.screenState && std::string(r.name) == name) {
            HandleTap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            return;
        }
    }
    ADD_FAILURE() << "no region " << name << " on screen " << game.screenState;
}

int TakeWaitingOfKind(UINT message) {
    int count = 0;
    MSG taken;
    // The same value as lower and upper bound lets only this kind through; other messages stay
    // queued in their order.
    while (PeekMessageW(&taken, game.hwndMain, message, message, PM_REMOVE)) {
        ++count;
    }
    return count;
}

std::vector<std::uint32_t> CaptureScreen() {
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    ComposeScreen(screen.data());
    return screen;
}

// Composes the whole screen for one pixel, so capture once when checking many. The point must lie
// on the screen.
std::uint32_t ScreenPixel(int x, int y) {
    return CaptureScreen()[static_cast<std::size_t>(y) * kClientWidth + x];
}

bool ShowsSprite(const std::vector<std::uint32_t>& screen, int id, int x, int y) {
    const BitmapResource* sprite = FindBitmapResource(id);
    if (sprite == nullptr) {
        ADD_FAILURE() << "picture " << id << " is not compiled into the program";
        return false;
    }
    if (sprite->width < 20 || sprite->height < 20) {
        ADD_FAILURE() << "picture " << id << " is smaller than 20 x 20";
        return false;
    }
    // Without this, a sprite over the right edge would be compared with pixels from the start of
    // the next row.
    if (x < 0 || y < 0 || x + 20 > kClientWidth || y + 20 > kClientHeight) {
        return false;  // not wholly on the screen
    }
    for (int j = 0; j < 20; ++j) {
        for (int i = 0; i < 20; ++i) {
            if (screen[(y + j) * kClientWidth + x + i] != sprite->pixels[j * sprite->width + i]) {
                return false;
            }
        }
    }
    return true;
}

void DrawSpriteOver(std::vector<std::uint32_t>& screen, int id, int x, int y) {
    const BitmapResource* sprite = FindBitmapResource(id);
    if (sprite == nullptr || sprite->width < 20 || sprite->height < 20) {
        ADD_FAILURE() << "picture " << id << " is not a compiled 20 x 20 sprite";
        return;
    }
    for (int j = 0; j < 20; ++j) {
        for (int i = 0; i < 20; ++i) {
            // Clips pixel by pixel: at x = -5 the sprite's columns 5 to 19 land in screen columns
            // 0 to 14.
            if (x + i >= 0 && x + i < kClientWidth && y + j >= 0 && y + j < kClientHeight) {
                screen[(y + j) * kClientWidth + x + i] = sprite->pixels[j * sprite->width + i];
            }
        }
    }
}
