#include "tests/soak/random_player.h"

#include <algorithm>
#include <utility>

#include "app/game_state.h"
#include "board/board_model.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace {

constexpr UINT kDirectionKeys[] = {VK_LEFT, VK_UP, VK_DOWN, VK_RIGHT};
constexpr UINT kOtherKeys[] = {0x1B, 0x20, 0x41, 0x5A, 0x10, 0x09};
// The pad's direction buttons, left to right, and its bomb and quit buttons.
constexpr int kDirectionButtonX[] = {0, 26, 51, 76};
constexpr int kBombButtonX = 101;
constexpr int kQuitButtonX = 126;
// The most presses of the rewind key at once.
constexpr int kMostPresses = 8;

}  // namespace

RandomPlayer::RandomPlayer(std::uint64_t seed, std::uint64_t endMs, InputRecorder& recorder,
                           Hooks hooks)
    : state_(seed * 0x9E3779B97F4A7C15ull + 1),
      endMs_(endMs),
      recorder_(recorder),
      hooks_(std::move(hooks)),
      seenFuseTimerId_(GameState{}.fuseTimerId),
      seenScreen_(GameState{}.screenState),
      seenLives_(GameState{}.lives),
      loop_(*this, *this, &recorder, nullptr) {
    loop_.EnablePractice(codec_);
}

// splitmix64: the player's own numbers, apart from the game's Random.
std::uint32_t RandomPlayer::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

std::size_t RandomPlayer::HistoryBytes() const {
    return loop_.PracticeBytes();
}

void RandomPlayer::Quit(int status) {
    if (!quitAsked_) {
        quitAsked_ = true;
        PostQuitMessage(status);
    }
}

void RandomPlayer::Fail(const std::string& problem) {
    if (failure_.empty()) {
        failure_ = problem;
        // The replay plays on to the moment of the failure.
        recorder_.Finish(LogicalNow());
    }
    Quit(1);
}

void RandomPlayer::SleepFor(std::uint32_t ms) {
    if (quitAsked_) {
        return;
    }
    // The game as it stands from now on: a rewind's catch-up plays its pauses again.
    const std::uint64_t now = LogicalNow();
    std::erase_if(pauses_, [now](const Pause& p) { return p.start >= now; });
    pauses_.push_back({now, now + ms});
    loop_.SleepFor(ms);
}

void RandomPlayer::WaitForInput(bool hasDeadline, std::uint64_t deadline) {
    if (quitAsked_) {
        return;
    }
    if (std::string problem = hooks_.check(); !problem.empty()) {
        Fail(problem);
        return;
    }
    const std::uint64_t now = LogicalNow();
    NotePlay(now);
    NotePoint();
    if (now >= endMs_ && !loop_.RewindUnderWay() && (!hasDeadline || deadline > now)) {
        // Time is up, once the ticks due now are handled (as a replay's last `at` has them).
        recorder_.Finish(now);
        Quit(0);
        return;
    }
    // The loop wakes the game at the end of its time too.
    const std::uint64_t end = std::max(endMs_, now);
    waiting_ = true;
    somethingDue_ = hasDeadline && deadline <= end;
    hasDeadline_ = true;
    deadline_ = hasDeadline ? std::min(deadline, end) : end;
    loop_.WaitForInput(hasDeadline_, deadline_);
    waiting_ = false;
}

bool RandomPlayer::InputEntersNow() {
    return !hasDeadline_ || std::max(LogicalNow(), loop_.Pacer().Reached()) < deadline_;
}

bool RandomPlayer::WillAct() const {
    // While the game sleeps only a paused one needs the player: to step or to go on.
    return !quitAsked_ && (waiting_ || PausedByPlayer());
}

void RandomPlayer::WaitForEvent(std::optional<std::uint64_t> timeoutMs) {
    std::optional<std::uint64_t> wake;
    if (timeoutMs) {
        wake = realMs_ + *timeoutMs;
    }
    if (WillAct()) {
        const std::uint64_t act = std::max(realMs_, nextActionMs_);
        wake = wake ? std::min(*wake, act) : act;
    }
    if (!wake) {
        // Nothing would ever come: end the game rather than wait for ever.
        Fail("the game waits for an event that never comes");
        if (PausedByPlayer()) {
            loop_.TogglePause();
        }
        loop_.QueueClose();
        return;
    }
    realMs_ = *wake;  // the loop takes what comes then
}

void RandomPlayer::TakeEvents() {
    if (quitAsked_) {
        return;
    }
    // A write goes out just before an input that enters at this very wait, so that no keyframe
    // comes between them: a rewind to a keyframe before it cuts both from the recording, and
    // one after it keeps both.
    writesAllowed_ = waiting_ && MachineAtRest() && !PausedByPlayer() && InputEntersNow();
    if (writesAllowed_ && PutEnemyInTheBlast()) {
        ActGivingInput();
        return;
    }
    if (realMs_ < nextActionMs_ || !WillAct() || (waiting_ && !InputEntersNow())) {
        return;  // at a wait, a tick due first is handled first
    }
    NoteLosses();
    if (PausedByPlayer()) {
        PlayPaused();
    } else if (!PressATool()) {
        Act();
    }
}

void RandomPlayer::Rewound(std::uint64_t from, std::uint64_t to) {
    if (const std::string problem = MisplacedRewind(from, to); !problem.empty()) {
        Fail(problem);
    }
    presses_ = 0;
    backMs_ = 0;
    if (std::exchange(goingToPoint_, false)) {
        // The game is the point's now, as it stood there.
        pauses_ = pointPauses_;
        plays_ = pointPlays_;
        writes_ = pointWrites_;
        lowestLanding_ = UINT64_MAX;
    }
    lowestLanding_ = std::min(lowestLanding_, to);
    std::erase_if(writes_, [to](std::uint64_t at) { return at > to; });
    std::erase_if(pauses_, [to](const Pause& p) { return p.start > to; });
    ++tools_.rewinds;
    seenFuseTimerId_ = game.fuseTimerId;
    seenScreen_ = game.screenState;
    seenLives_ = game.lives;
    if (hooks_.rewound) {
        hooks_.rewound(from, to);
    }
}

// A player practising goes back, now and then, just after losing a life or a game.
void RandomPlayer::NoteLosses() {
    if (game.fuseTimerId != seenFuseTimerId_ && Chance(10)) {
        rewindAfterLoss_ = 1 + Below(3);
    }
    if (seenScreen_ == kScreenPlaying && game.screenState == kScreenTitle && game.lives == 3 &&
        seenLives_ != 3 && Chance(45)) {
        rewindAfterLoss_ = 2 + Below(3);
    }
    seenFuseTimerId_ = game.fuseTimerId;
    seenScreen_ = game.screenState;
    seenLives_ = game.lives;
}

// A rewind may not land after one of the player's writes when it starts from a keyframe taken
// before it: played on from there, the game lacks the write (and so does the recording, cut
// back with it), while the keyframes taken after the write, still kept, have it. So the player
// goes back further, over the write, or not at all.
int RandomPlayer::PressesClearOfWrites(int presses, std::uint64_t pressMs) const {
    const std::uint64_t now = LogicalNow();
    // Pressed elsewhere, it acts at the next wait at rest, later but before any further write.
    const bool actsNow = waiting_ && MachineAtRest();
    for (; presses <= kMostPresses; ++presses) {
        const std::uint64_t back = backMs_ + pressMs * static_cast<std::uint64_t>(presses);
        const std::uint64_t target = now > back ? now - back : 0;
        const std::optional<std::uint64_t> from = loop_.History()->StartOf(target);
        if (!from) {
            return 0;
        }
        const std::uint64_t until = actsNow ? target : now;
        if (std::none_of(writes_.begin(), writes_.end(),
                         [&](std::uint64_t at) { return at >= *from && at <= until; })) {
            return presses;
        }
        if (target == 0) {
            return 0;
        }
    }
    return 0;
}

// Whether the game is in play, noted at each wait (a rewind's catch-up plays it again).
void RandomPlayer::NotePlay(std::uint64_t now) {
    std::erase_if(plays_, [now](const std::pair<std::uint64_t, bool>& p) { return p.first > now; });
    const bool inPlay = game.screenState == kScreenPlaying;
    if (plays_.back().second != inPlay) {
        plays_.emplace_back(now, inPlay);
    }
}

// Several presses at once go back further, as a held key does; now and then they are Shift's
// short ones.
// The point kept, once the loop has kept it: the game as it stood there, to stand so again
// when the player goes back to it.
void RandomPlayer::NotePoint() {
    const std::optional<std::uint64_t> at = loop_.PointTime(0);
    if (!pointAsked_ || !at || at == pointAt_) {
        return;
    }
    pointAsked_ = false;
    pointAt_ = at;
    pointPauses_ = pauses_;
    std::erase_if(pointPauses_, [at](const Pause& p) { return p.start > *at; });
    pointPlays_ = plays_;
    std::erase_if(pointPlays_,
                  [at](const std::pair<std::uint64_t, bool>& p) { return p.first > *at; });
    pointWrites_ = writes_;
    std::erase_if(pointWrites_, [at](std::uint64_t w) { return w > *at; });
    lowestLanding_ = UINT64_MAX;
}

// Back (or on) to the point, unless a rewind has since cut away a stretch of the point's game
// that holds one of the player's writes: going there writes the stretch's inputs again, not the
// writes, and the recording would not hold the game.
void RandomPlayer::GoToThePoint() {
    if (!pointAt_ || goingToPoint_) {
        return;
    }
    const std::uint64_t parted = std::min(lowestLanding_, *pointAt_ + 1);
    if (std::all_of(pointWrites_.begin(), pointWrites_.end(),
                    [parted](std::uint64_t w) { return w < parted; })) {
        goingToPoint_ = true;
        loop_.GoToPoint(0);
        ++tools_.points;
    }
}

void RandomPlayer::GoBack(int presses) {
    if (backMs_ == 0 && !goingToPoint_) {
        pressedInPlay_ = game.screenState == kScreenPlaying;
    }
    const std::uint64_t pressMs = Chance(25) ? kShortRewindMs : kRewindMs;
    for (int i = PressesClearOfWrites(presses, pressMs); i > 0; --i) {
        loop_.Rewind(pressMs);
        backMs_ += pressMs;
        ++presses_;
    }
    HoldLater(0, 500);
}

// Each press goes back kRewindMs from where the rewind acts, to the millisecond, or, when that
// falls in one of the game's pauses, to its end (or the end of a pause right after it); pressed
// in play, never to a menu: on to where play began again.
std::string RandomPlayer::MisplacedRewind(std::uint64_t from, std::uint64_t to) const {
    if (goingToPoint_) {
        return to == *loop_.PointTime(0)
                   ? ""
                   : "going to the point at " + std::to_string(*loop_.PointTime(0)) +
                         " ms went to " + std::to_string(to) + " ms";
    }
    const std::uint64_t back = backMs_;
    std::uint64_t target = from > back ? from - back : 0;
    const auto then = std::upper_bound(
        plays_.begin(), plays_.end(), target,
        [](std::uint64_t t, const std::pair<std::uint64_t, bool>& p) { return t < p.first; });
    if (pressedInPlay_ && !std::prev(then)->second) {
        const auto began = std::find_if(
            then, plays_.end(), [](const std::pair<std::uint64_t, bool>& p) { return p.second; });
        if (began != plays_.end()) {
            target = began->first;
        }
    }
    // No further back than the oldest keyframe.
    target = std::max(target, loop_.History()->StartOf(target).value_or(0));
    const auto in = std::find_if(pauses_.begin(), pauses_.end(), [target](const Pause& p) {
        return p.start <= target && target < p.end;
    });
    const bool landed =
        in == pauses_.end()
            ? to == target
            : std::any_of(in, pauses_.end(), [to](const Pause& p) { return p.end == to; });
    if (landed) {
        return {};
    }
    return "a rewind (" + std::to_string(presses_) + " presses, " + std::to_string(back) +
           " ms) at " + std::to_string(from) + " ms went back to " + std::to_string(to) +
           " ms, not to " + std::to_string(target) +
           (in == pauses_.end() ? "" : " or the end of the pause it falls in");
}

bool RandomPlayer::PressATool() {
    if (rewindAfterLoss_ > 0) {
        GoBack(std::exchange(rewindAfterLoss_, 0));
        return true;
    }
    const int r = Below(1000);
    if (r < 10) {
        loop_.TogglePause();
        ++tools_.pauses;
    } else if (r < 14) {
        loop_.Step();  // which pauses a running game
        ++tools_.pauses;
    } else if (r < 17) {
        GoBack(Chance(70) ? 1 : 2 + Below(4));
        return true;
    } else if (r < 19) {
        loop_.CycleSlowMotion();
    } else if (r < 21) {
        loop_.SavePoint(0);
        pointAsked_ = true;
    } else if (r < 23) {
        GoToThePoint();
    } else {
        return false;
    }
    HoldLater(0, 1500);
    return true;
}

// Paused: steps, a few in a row, input at the frozen instant, a rewind (the game stays paused),
// or on again.
void RandomPlayer::PlayPaused() {
    // A step goes on to the next instant something falls due; the end of the player's time
    // is not one.
    if (waiting_ && !somethingDue_) {
        stepsLeft_ = 0;
    }
    if (stepsLeft_ > 0) {
        --stepsLeft_;
        loop_.Step(!Chance(30));  // to the next change of the picture, or to the next instant
        ++tools_.steps;
        HoldLater(0, 400);
        return;
    }
    const int r = Below(100);
    if (r < 45 && (!waiting_ || somethingDue_)) {
        stepsLeft_ = 2 + Below(6);
        HoldLater(0, 300);
    } else if (r < 65 && waiting_) {
        Act();
    } else if (r < 72 && waiting_) {
        GoBack(1 + Below(2));
    } else {
        loop_.TogglePause();
        HoldLater(0, 300);
    }
}

void RandomPlayer::Give(UINT message, WPARAM wParam, LPARAM lParam) {
    ++inputs_;
    loop_.QueueInput(message, wParam, lParam);
}

void RandomPlayer::Press(int x, int y) {
    lastX_ = x;
    lastY_ = y;
    Give(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}

void RandomPlayer::Release() {
    Give(WM_LBUTTONUP, 0, MAKELPARAM(lastX_, lastY_));
}

void RandomPlayer::Tap(int x, int y) {
    Press(x, y);
    tapReleasePending_ = true;
}

void RandomPlayer::Key(UINT key, bool down) {
    Give(down ? WM_KEYDOWN : WM_KEYUP, key, 0);
}

void RandomPlayer::Set(const std::string& field, int value) {
    recorder_.RecordLine(LogicalNow(), "set " + field + " " + std::to_string(value));
    if (writes_.empty() || writes_.back() != LogicalNow()) {
        writes_.push_back(LogicalNow());
    }
}

void RandomPlayer::HoldLater(int minMs, int maxMs) {
    nextActionMs_ = realMs_ + static_cast<std::uint64_t>(minMs + Below(maxMs - minMs + 1));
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
    Set("enemyX" + index, x);
    Set("enemyY" + index, y);
    game.enemyX[slot] = x;
    game.enemyY[slot] = y;
}

// Now and then the level's end is brought near: the first three enemies gone and the player
// on the uncovered door, so that the next panel redraw completes the level.
void RandomPlayer::StandOnTheDoor() {
    for (int slot = 0; slot < 3; ++slot) {
        const std::string index = "[" + std::to_string(slot) + "]";
        Set("enemyX" + index, 1000);
        Set("placements[" + std::to_string(kEnemyEntry + slot) + "]", 0);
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

void RandomPlayer::ChooseALevel() {
    const int level = 1 + Below(3);
    Set("level", level);
    Set("enemyInterval", level == 1 ? 11 : 3);
    game.level = level;
    game.enemyInterval = static_cast<std::uint16_t>(level == 1 ? 11 : 3);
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
    if (writesAllowed_ && Chance(1)) {
        StandOnTheDoor();
        Release();  // letting go of the pad there: the writes go out with an input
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

// What the player does next, brought forward, until it gives an input.
void RandomPlayer::ActGivingInput() {
    const std::uint64_t before = inputs_;
    while (inputs_ == before) {
        Act();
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
            if (r < 6 && writesAllowed_) {
                ChooseALevel();
                Tap(7 + Below(53), 235 + Below(23));  // and start it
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
