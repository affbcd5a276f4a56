#include "player/player_movement.h"

#include "app/game_state.h"
#include "app/game_timers.h"
#include "board/board_model.h"
#include "player/player_drawing.h"

namespace {

constexpr unsigned kWalkPeriodMs = 20;

// A collision-grid cell relative to the player's (r, c) = (playerY / 2, playerX / 2).
struct Offset {
    int dr;
    int dc;
};

// A slide gives up when r or c is at most `limit`.
struct Guard {
    enum Kind { None, RowAtMost, ColumnAtMost } kind;
    int limit;
};

struct Slide {
    bool always;  // taken whenever the slide before it was not
    Offset when;  // otherwise: taken when this cell is solid
    int dx;       // the way it nudges the player, per pixel of the nudge
    int dy;
    Guard guard;
    Offset probes[3];  // the first free one gives a nudge of 2, 4 or 6 pixels
};

struct Direction {
    int timer;
    Offset corners[2];  // the leading corners
    int step[2];        // dx, dy of one step
    Guard guardBeforeProbes;
    Slide slides[2];
    int extraNudgeX;  // besides the slide, with every nudge
};

// Each direction its own guards, slides and probes: they differ on purpose. The left slides
// look one column further out than the leading corners, the right press refuses to slide
// down in the top row, and a sideways nudge also moves the player 2 pixels left.
constexpr Direction kUp = {
    TIMER_MOVE_UP,
    {{-1, 0}, {-1, 9}},
    {0, -2},
    {Guard::RowAtMost, 0},
    {{false, {-1, 9}, -1, 0, {Guard::None, 0}, {{-1, 8}, {-1, 7}, {-1, 6}}},
     {true, {0, 0}, 1, 0, {Guard::None, 0}, {{-1, 1}, {-1, 2}, {-1, 3}}}},
    0,
};
constexpr Direction kDown = {
    TIMER_MOVE_DOWN,
    {{10, 0}, {10, 9}},
    {0, 2},
    {Guard::None, 0},
    {{false, {10, 9}, -1, 0, {Guard::None, 0}, {{10, 8}, {10, 7}, {10, 6}}},
     {true, {0, 0}, 1, 0, {Guard::None, 0}, {{10, 1}, {10, 2}, {10, 3}}}},
    0,
};
constexpr Direction kRight = {
    TIMER_MOVE_RIGHT,
    {{0, 10}, {9, 10}},
    {2, 0},
    {Guard::None, 0},
    {{false, {0, 10}, 0, 1, {Guard::RowAtMost, 9}, {{1, 10}, {2, 10}, {3, 10}}},
     {true, {0, 0}, 0, -1, {Guard::RowAtMost, 0}, {{8, 10}, {7, 10}, {6, 10}}}},
    -2,
};
constexpr Direction kLeft = {
    TIMER_MOVE_LEFT,
    {{0, -1}, {9, -1}},
    {-2, 0},
    {Guard::None, 0},
    {{false, {9, -2}, 0, -1, {Guard::ColumnAtMost, 0}, {{8, -2}, {7, -2}, {6, -2}}},
     {false, {0, -2}, 0, 1, {Guard::ColumnAtMost, 0}, {{1, -2}, {2, -2}, {3, -2}}}},
    -2,
};

const Direction* DirectionOf(int direction) {
    switch (direction) {
        case kMoveUp:
            return &kUp;
        case kMoveDown:
            return &kDown;
        case kMoveRight:
            return &kRight;
        case kMoveLeft:
            return &kLeft;
        default:
            return nullptr;
    }
}

int PlayerRow() {
    return game.playerY / 2;
}

int PlayerColumn() {
    return game.playerX / 2;
}

bool SolidAt(Offset offset) {
    return IsSolid(PlayerRow() + offset.dr, PlayerColumn() + offset.dc);
}

bool Applies(Guard guard) {
    switch (guard.kind) {
        case Guard::RowAtMost:
            return PlayerRow() <= guard.limit;
        case Guard::ColumnAtMost:
            return PlayerColumn() <= guard.limit;
        case Guard::None:
            break;
    }
    return false;
}

bool CornersFree(const Direction& d) {
    return !SolidAt(d.corners[0]) && !SolidAt(d.corners[1]);
}

// The slide round the obstacle in the way, or null when neither applies.
const Slide* ChooseSlide(const Direction& d) {
    for (const Slide& slide : d.slides) {
        if (slide.always || SolidAt(slide.when)) {
            return &slide;
        }
    }
    return nullptr;
}

// The nudge in pixels the slide's first free probe gives, or 0 when it gives up.
int NudgeOf(const Slide& slide) {
    if (Applies(slide.guard)) {
        return 0;
    }
    for (int i = 0; i < 3; ++i) {
        if (!SolidAt(slide.probes[i])) {
            return 2 * (i + 1);
        }
    }
    return 0;
}

void StartMove(const Direction& d) {
    game.moveFresh = 1;
    if (Applies(d.guardBeforeProbes)) {
        return;
    }
    if (!CornersFree(d)) {
        const Slide* slide = ChooseSlide(d);
        const int nudge = slide ? NudgeOf(*slide) : 0;
        if (nudge == 0) {
            return;
        }
        // Drawn by the first tick.
        game.prevPlayerX = game.playerX;
        game.prevPlayerY = game.playerY;
        game.playerX += slide->dx * nudge + d.extraNudgeX;
        game.playerY += slide->dy * nudge;
    }
    SetTimer(game.hwndMain, d.timer, kWalkPeriodMs, nullptr);
}

bool AtBound(int direction) {
    const RECT& client = game.clientRect;
    switch (direction) {
        case kMoveUp:
            return game.playerY <= client.top;
        case kMoveDown:
            return game.playerY >= client.bottom - 54;
        case kMoveRight:
            return game.playerX >= client.right - 40;
        case kMoveLeft:
            return game.playerX <= client.left;
        default:
            return false;
    }
}

}  // namespace

void StartMoveLeft() {
    StartMove(kLeft);
}

void StartMoveRight() {
    StartMove(kRight);
}

void StartMoveUp() {
    StartMove(kUp);
}

void StartMoveDown() {
    StartMove(kDown);
}

void MovementTick(int direction) {
    if (AtBound(direction)) {
        return;
    }
    if (game.moveFresh != 0) {
        DrawPlayer();
        game.moveFresh = 0;
        return;
    }
    TryStep(direction);
    DrawPlayer();
}

void TryStep(int direction) {
    const Direction* d = DirectionOf(direction);
    if (d == nullptr || !CornersFree(*d)) {
        return;
    }
    game.prevPlayerX = game.playerX;
    game.prevPlayerY = game.playerY;
    game.playerX += d->step[0];
    game.playerY += d->step[1];
}
