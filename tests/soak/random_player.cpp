#include "tests/soak/random_player.h"

#include <algorithm>
#include <utility>

#include "app/game_state.h"
#include "board/board_model.h"
#include "platform/platform.h"

namespace {

constexpr UINT kDirectionKeys[] = {VK_LEFT, VK_UP, VK_DOWN, VK_RIGHT};
constexpr UINT kOtherKeys[] = {0x1B, 0x20, 0x41, 0x5A, 0x10, 0x09};
// The pad's direction buttons, left to right, and its bomb and quit buttons.
constexpr int kDirectionButtonX[] = {0, 26, 51, 76};
constexpr int kBombButtonX = 101;
constexpr int kQuitButtonX = 126;

}  // namespace

RandomPlayer::RandomPlayer(std::uint64_t seed, std::uint64_t endMs, std::ostream& script,
                           std::function<std::string()> check)
    : state_(seed * 0x9E3779B97F4A7C15ull + 1),
      endMs_(endMs),
      script_(script),
      check_(std::move(check)) {}

// splitmix64: the player's own numbers, apart from the game's Random.
std::uint32_t RandomPlayer::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

void RandomPlayer::Fail(const std::string& problem) {
    if (failure_.empty()) {
        failure_ = problem;
        // The replay plays on to the moment of the failure.
        script_ << "at " << LogicalNow() << "\n";
        script_.flush();
    }
    if (!quitAsked_) {
        quitAsked_ = true;
        PostQuitMessage(1);
    }
}

void RandomPlayer::SleepFor(std::uint32_t ms) {
    AdvanceClockTo(LogicalNow() + ms);
}

void RandomPlayer::WaitForInput(bool hasDeadline, std::uint64_t deadline) {
    if (quitAsked_) {
        return;
    }
    if (std::string problem = check_(); !problem.empty()) {
        Fail(problem);
        return;
    }
    PutEnemyInTheBlast();
    const std::uint64_t now = LogicalNow();
    const std::uint64_t target = std::min(std::max(now, nextActionMs_), endMs_);
    if (hasDeadline && deadline <= target) {
        AdvanceClockTo(deadline);
        return;
    }
    AdvanceClockTo(target);
    if (target >= endMs_) {
        script_ << "at " << endMs_ << "\n";
        script_.flush();
        quitAsked_ = true;
        PostQuitMessage(0);
        return;
    }
    Act();
}

void RandomPlayer::Give(const std::string& line, UINT message, WPARAM wParam, LPARAM lParam) {
    script_ << "at " << LogicalNow() << "\n" << line << "\n";
    script_.flush();
    ++inputs_;
    PostInput(MainWindow(), message, wParam, lParam);
}

void RandomPlayer::Press(int x, int y) {
    lastX_ = x;
    lastY_ = y;
    Give("press " + std::to_string(x) + " " + std::to_string(y), WM_LBUTTONDOWN, MK_LBUTTON,
         MAKELPARAM(x, y));
}

void RandomPlayer::Release() {
    Give("release", WM_LBUTTONUP, 0, MAKELPARAM(lastX_, lastY_));
}

void RandomPlayer::Tap(int x, int y) {
    Press(x, y);
    tapReleasePending_ = true;
}

void RandomPlayer::Key(UINT key, bool down) {
    Give(std::string(down ? "keydown " : "keyup ") + std::to_string(key),
         down ? WM_KEYDOWN : WM_KEYUP, key, 0);
}

void RandomPlayer::Set(const char* field, int value) {
    script_ << "at " << LogicalNow() << "\nset " << field << " " << value << "\n";
    script_.flush();
}

void RandomPlayer::HoldLater(int minMs, int maxMs) {
    nextActionMs_ = LogicalNow() + static_cast<std::uint64_t>(minMs + Below(maxMs - minMs + 1));
}

// A burning bomb about to go off: now and then an enemy is put in its right-hand band (when that
// tile is free), so that blasts destroy enemies far more often than a random player manages.
bool RandomPlayer::PutEnemyInTheBlast() {
    if (game.screenState != kScreenPlaying || game.bombReady != 0 || game.fuseCount != 10 ||
        triedBlastAt_ == game.bombX * 1000 + game.bombY + 1 || !Chance(50)) {
        return false;
    }
    triedBlastAt_ = game.bombX * 1000 + game.bombY + 1;
    const int slot = Below(3);
    const int x = game.bombX + 20;
    const int y = game.bombY;
    if (game.enemyX[slot] == 1000 || x > 200 || game.grid[y / 2][x / 2] != 0) {
        return false;
    }
    SetEnemy(slot, x, y);
    return true;
}

void RandomPlayer::SetEnemy(int slot, int x, int y) {
    const std::string index = "[" + std::to_string(slot) + "]";
    Set(("enemyX" + index).c_str(), x);
    Set(("enemyY" + index).c_str(), y);
    game.enemyX[slot] = x;
    game.enemyY[slot] = y;
}

// Now and then the level's end is brought near: the first three enemies gone and the player
// on the uncovered door, so that the next panel redraw completes the level.
void RandomPlayer::StandOnTheDoor() {
    for (int slot = 0; slot < 3; ++slot) {
        const std::string index = "[" + std::to_string(slot) + "]";
        Set(("enemyX" + index).c_str(), 1000);
        Set(("placements[" + std::to_string(kEnemyEntry + slot) + "]").c_str(), 0);
        game.enemyX[slot] = 1000;
        game.placements[kEnemyEntry + slot] = 0;
    }
    const PixelPos door = TilePixel(game.placements[kDoorEntry]);
    const int x = door.x;
    const int y = door.y;
    Set("doorRevealed", 1);
    Set("doorX", x);
    Set("doorY", y);
    Set("playerX", x);
    Set("playerY", y);
    game.doorRevealed = 1;
    game.doorX = static_cast<std::int16_t>(x);
    game.doorY = static_cast<std::int16_t>(y);
    game.playerX = x;
    game.playerY = y;
}

void RandomPlayer::PlayOnThePad() {
    if (walkAwayPending_) {
        // Away from the bomb just laid, as a player would.
        walkAwayPending_ = false;
        heldKey_ = kDirectionKeys[Below(4)];
        Key(heldKey_, true);
        held_ = Held::Key;
        HoldLater(300, 1000);
        return;
    }
    if (Chance(1)) {
        StandOnTheDoor();
        HoldLater(0, 3000);
        return;
    }
    const int r = Below(100);
    if (r < 30) {
        Press(kDirectionButtonX[Below(4)] + Below(25), 261 + Below(33));
        held_ = Held::Stylus;
        HoldLater(20, 1500);
    } else if (r < 55) {
        heldKey_ = kDirectionKeys[Below(4)];
        Key(heldKey_, true);
        held_ = Held::Key;
        HoldLater(20, 1500);
    } else if (r < 70) {
        walkAwayPending_ = Chance(70);
        if (Chance(50)) {
            Tap(kBombButtonX + Below(25), 261 + Below(33));
        } else {
            heldKey_ = VK_RETURN;
            Key(heldKey_, true);
            held_ = Held::Key;
            HoldLater(0, 100);
        }
    } else if (r < 75) {
        heldKey_ = kOtherKeys[Below(6)];
        Key(heldKey_, true);
        held_ = Held::Key;
        HoldLater(0, 300);
    } else if (r < 77) {
        Tap(kQuitButtonX + Below(25), 261 + Below(33));
    } else if (r < 85) {
        Tap(Below(240), Below(294));
    } else if (r < 90) {
        HoldLater(1000, 20000);
    } else {
        HoldLater(0, 200);
    }
}

void RandomPlayer::Act() {
    if (tapReleasePending_) {
        tapReleasePending_ = false;
        Release();
        HoldLater(0, 300);
        return;
    }
    if (held_ == Held::Stylus) {
        held_ = Held::Nothing;
        Release();
        HoldLater(0, 300);
        return;
    }
    if (held_ == Held::Key) {
        held_ = Held::Nothing;
        Key(heldKey_, false);
        HoldLater(0, 300);
        return;
    }
    if (aboutOpen_) {
        // Enter is the dialog's OK; its release reaches the game underneath.
        aboutOpen_ = false;
        heldKey_ = VK_RETURN;
        Key(heldKey_, true);
        held_ = Held::Key;
        HoldLater(0, 50);
        return;
    }
    const int r = Below(100);
    switch (game.screenState) {
        case kScreenTitle:
            if (r < 6) {
                const int level = 1 + Below(3);
                Set("level", level);
                Set("enemyInterval", level == 1 ? 11 : 3);
                game.level = level;
                game.enemyInterval = static_cast<std::uint16_t>(level == 1 ? 11 : 3);
                HoldLater(0, 100);
            } else if (r < 70) {
                Tap(7 + Below(53), 235 + Below(23));
            } else if (r < 80) {
                Tap(175 + Below(50), 264 + Below(14));
            } else if (r < 88) {
                Tap(30, 270);
                aboutOpen_ = true;
            } else if (r < 92) {
                heldKey_ = kDirectionKeys[Below(4)];
                Key(heldKey_, true);
                held_ = Held::Key;
                HoldLater(0, 200);
            } else {
                Tap(Below(240), Below(294));
            }
            break;
        case kScreenHelp1:
            r < 60 ? Tap(208 + Below(15), 252 + Below(25)) : Tap(Below(240), Below(294));
            break;
        case kScreenHelp2:
            if (r < 40) {
                Tap(85 + Below(55), 213 + Below(23));
            } else if (r < 70) {
                Tap(9 + Below(15), 260 + Below(23));
            } else {
                Tap(Below(240), Below(294));
            }
            break;
        case kScreenContinue:
            if (r < 80) {
                Tap(62 + Below(41), 190 + Below(26));
            } else if (r < 83) {
                Tap(135 + Below(58), 171 + Below(43));
            } else {
                PlayOnThePad();
            }
            break;
        default:
            PlayOnThePad();
            break;
    }
}
