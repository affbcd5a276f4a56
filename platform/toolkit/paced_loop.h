// The waiting and sleeping of a backend that plays in real time (the desktop window, the web
// page): the logical clock paced by the real one (ClockPacer), the system's input taken into
// the queue by the one rule for input, and a replay fed by the ScriptFeeder. Pure logic over a
// real clock and an event source, so that the tests drive the very loop the window runs.
//
// Promises:
// - Each input is stamped with the logical time the real clock had reached when it was made:
//   when the event source hands it over, or as long before as the source says it was made
//   (the page's events carry their own time); never below the clock, nor below the input
//   before it.
// - While the game waits, one input (or the window's close) enters at a time, by the rule of
//   DecideWait.
// - A Sleep waits until the real clock has reached its end; then every input stamped before
//   the end enters at once, in its order, stamped with its own time (never below the pause's
//   start).
// - A close is done at the game's next wait. Once asked for, nothing waits for the real clock
//   any more, paused or not: the game's pause under way, and any that follows before that
//   wait, ends at once, so that the program ends within moments in every state.
// - The player's keys and buttons (QueueKey) take their turn as any input; with the menu keys
//   on, each is routed by them (menu_keys.h) when its turn comes: at a wait, where a menu may
//   take it, or at the end of a pause, where it is the game's. No picture is shown while an
//   input waits for its turn at a wait (InputWaiting): what shows next is the game's answer.
// - In a replay the player's input is ignored; the script's input enters by the same rules
//   as headless, at real speed; the window's own actions (screenshot, close) still act.
// - A screenshot is taken the moment it is asked for: in the middle of one of the game's
//   pauses it shows what the pause shows (TRY AGAIN, GAME OVER).
// - Every input that enters is recorded (when recording) with the stamp it entered with.
// - The practice tools, when enabled, are the host's and leave the game untouched: a pause
//   stops the logical clock where it is (input still enters, at the frozen instant); a step
//   lets a paused clock on to the next instant at which the picture changes, or to the next
//   instant something falls due (the next timer, the end of the game's pause); a rewind goes
//   back at the game's next wait at rest, to the very machine of that moment, paused if it was
//   paused, and the recording is cut back to it; slow motion runs the logical clock at a
//   fraction of the real one, so that what is recorded is what full speed records; a practice
//   point is a moment kept to come back to, and coming back to it makes the recording that of
//   the game that led there. A replay can be sought, forward and back, to any moment.
// - Every change the tools make to the game is input it is given, recorded as such: every
//   recording plays to the picture shown.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "platform/machine.h"
#include "platform/toolkit/clock_pacing.h"
#include "platform/toolkit/host_overlay.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/menu_keys.h"
#include "platform/toolkit/play_marks.h"
#include "platform/toolkit/practice_readout.h"
#include "platform/toolkit/practice_tool.h"
#include "platform/toolkit/rewind_history.h"
#include "platform/toolkit/script_feeder.h"
#include "platform/types.h"

// How far one press of the rewind key goes back, in game time; with Shift, how far.
constexpr std::uint64_t kRewindMs = 5000;
constexpr std::uint64_t kShortRewindMs = 1000;
// How long before a life lost the tool that goes back to it lands.
constexpr std::uint64_t kBeforeLifeLostMs = 2000;
// How long (real time) the readout stays after the tools were last used, in normal play.
constexpr std::uint64_t kReadoutLingerMs = 2000;
// A step to the next change of the picture goes no further than this in game time.
constexpr std::uint64_t kLongestStepMs = 10000;
// The speeds of slow motion, each press the next: a game millisecond takes this many real ones.
constexpr int kSlowdowns[] = {1, 2, 4};

// The system's side: what the loop waits on.
class EventSource {
 public:
    virtual ~EventSource() = default;
    // Takes every event the system has, without waiting.
    virtual void TakeEvents() = 0;
    // Waits in the system for an event (at most timeoutMs when given) and takes it. May return
    // earlier, e.g. to show the picture.
    virtual void WaitForEvent(std::optional<std::uint64_t> timeoutMs) = 0;
    // F12: writes the picture.
    virtual void TakeScreenshot() = 0;
    // An input has just entered the queue.
    virtual void InputDelivered() {}
    // What the host draws over the picture changed (the sign of a paused game): the picture
    // is to be shown again.
    virtual void OverlayChanged() {}
    // A rewind asked for at game time `from` has put the game back to `to`; the picture is
    // that moment's.
    virtual void Rewound(std::uint64_t /*from*/, std::uint64_t /*to*/) {}
};

// A rewind under way: the game played on at full speed from a keyframe to the moment gone back
// to.
struct RewindCatchUp {
    std::uint64_t from = 0;  // the game time the rewind was asked for at
    std::uint64_t target = 0;
    std::optional<ScriptFeeder> log;  // the inputs to play again, when not a replay
    ScriptFeeder* feeder = nullptr;   // the log, or the replay
    bool feederOver = false;
};

class PacedLoop {
 public:
    // recorder and replay may be null.
    PacedLoop(RealClock& real, EventSource& events, InputRecorder* recorder, ScriptFeeder* replay);

    // The Backend's two calls.
    void WaitForInput(bool hasDeadline, std::uint64_t deadline);
    void SleepFor(std::uint32_t ms);

    // What the event source finds: the stylus (or an input that goes past the menus), and the
    // player's keys and buttons; ageMs: how long before now it was made, by the system's own
    // stamp of the event.
    void QueueInput(UINT message, WPARAM wParam, LPARAM lParam, std::uint64_t ageMs = 0);
    void QueueKey(const PlayerKey& key, std::uint64_t ageMs = 0);
    // F12: the picture as it is now, also in the middle of one of the game's pauses.
    void Screenshot();
    void QueueClose();

    // The practice tools: off until enabled, with the codec that packs their keyframes.
    void EnablePractice(KeyframeCodec& codec);
    // Turns them off again: the history and the points go, a paused game goes on at full
    // speed. A replay keeps them (seeking is its own).
    void DisablePractice();
    bool PracticeEnabled() const { return history_ != nullptr; }
    // Their keys (ignored while the tools are off). A step of a running game pauses it.
    void TogglePause();
    void Step(bool toTheNextChange = true);
    void Rewind(std::uint64_t ms = kRewindMs);
    // Back to kBeforeLifeLostMs before the last life lost; pressed again, the one before.
    void BackToLifeLost();
    // Full speed, half, a quarter, and full again.
    void CycleSlowMotion();
    void SavePoint(int slot);
    void GoToPoint(int slot);
    void Use(PracticeTool tool, int slot = 0);
    // A replay: to that moment of the recording (clamped to it), forward or back; by ms from
    // where it stands (or from where the seek asked for before goes).
    void SeekTo(std::uint64_t target);
    void SeekBy(std::int64_t ms);
    // The readout is to show for a moment.
    void ShowReadoutAWhile();
    // A press on the picture at a client pixel, in a replay (false otherwise: the press is the
    // game's): on the readout's timeline it seeks to the moment there; elsewhere it shows the
    // readout.
    bool PressInReplay(int x, int y);

    // Whether the picture should carry the sign of a paused game: paused by the player, or
    // because the window lost the focus.
    bool ShowsPaused() const {
        return pacer_.PausedFor(PauseReason::Player) || pacer_.PausedFor(PauseReason::Unfocused);
    }
    // The readout to draw now: while the tools are on and paused, stepping, going back or
    // seeking, and for a moment after; none otherwise.
    std::optional<PracticeReadout> Readout() const;
    // In how many real milliseconds the readout goes by itself; none when it will not.
    std::optional<std::uint64_t> ReadoutGoesInMs() const;

    // Where the point of a slot stands, in game time; none while the slot is empty.
    std::optional<std::uint64_t> PointTime(int slot) const {
        if (slot < 0 || slot >= kPracticePoints || !points_[slot]) {
            return std::nullopt;
        }
        return points_[slot]->loop.clock;
    }
    const RewindHistory* History() const { return history_.get(); }
    // The bytes the tools hold, which grow with the game: the history, the inputs since the
    // tools were turned on, the points.
    std::size_t PracticeBytes() const;
    const PlayMarks* Marks() const { return marks_ ? &*marks_ : nullptr; }
    // A rewind is playing the game on at full speed to the moment gone back to.
    bool RewindUnderWay() const { return catchUp_.has_value(); }
    // The replay's length: the game time its recording ends at; none without a replay.
    std::optional<std::uint64_t> ReplayEnd() const { return replayEnd_; }

    // The keyboard's and controllers' menus (menu_keys.h): off until turned on.
    void EnableMenuKeys() { menus_.emplace(); }

    // What the host draws over the picture now.
    HostOverlay Overlay() const;
    // In how many real milliseconds the overlay changes by itself (the quit hint or the
    // readout goes).
    std::optional<std::uint64_t> MsUntilOverlayChanges() const;
    // An input waits for its turn at the game's wait: the picture shown now would be the one
    // before it.
    bool InputWaiting() const;
    // In how many real milliseconds the game wakes by itself (its next timer, the end of its
    // pause); none while nothing is due or the clock is paused.
    std::optional<std::uint64_t> MsUntilDue() const {
        return nextDue_ ? pacer_.WaitUntil(*nextDue_) : std::nullopt;
    }

    ClockPacer& Pacer() { return pacer_; }
    const ClockPacer& Pacer() const { return pacer_; }

 private:
    struct Pending {
        enum class Kind { Input, Key, Close };
        Kind kind = Kind::Input;
        ScriptInput input;  // time: when it came
        PlayerKey key;      // a Key's
    };

    void WaitForReplayInput(bool hasDeadline, std::uint64_t deadline);
    // Waits until the real clock reaches a logical time. With hostActions (the game waits),
    // screenshots are taken meanwhile, and a close or a rewind ends the wait early.
    enum class RealWait { Reached, Closed, RewindAsked };
    RealWait WaitRealTime(std::uint64_t logicalTarget, bool hostActions);
    void EnterInputOfSleep(std::uint64_t start, std::uint64_t end);
    // A key's turn: what enters for it (made an Input, a tap's press with its release next in
    // line), or false when nothing does.
    bool RouteKey(Pending* pending, bool gameWaits);
    // The stamp of an input made ageMs ago: never below the clock, nor the input before it.
    std::uint64_t MadeAt(std::uint64_t ageMs);
    // Returns true when WaitForInput must return.
    bool Perform(const Pending& pending, std::uint64_t stamp);
    void Deliver(const ScriptInput& input);
    // The script is over, failed or the player closed the window: the game is closed.
    void EndReplay();

    // paced_loop_practice.cpp: the practice tools.
    // The game, looked at as it waits or pauses: where lives are lost and play begins.
    void LookAtGame(bool waiting);
    // At a wait at rest: a keyframe when one is due, a jump or a point when asked for. True
    // when the machine was put back: the game is to look at its queue afresh.
    bool PracticeAtRest();
    void KeepKeyframeIfDue();
    KeyframeLoop LoopNow() const;
    // A jump (a rewind, back to a life lost, a seek) asked for; false when none can be made.
    bool JumpAsked() const;
    bool StartJump();
    // To `target`: from the keyframe at or before it, or, forward in a replay with none
    // nearer, from here.
    bool JumpTo(std::uint64_t target);
    // The machine has been put back to a keyframe or a point: the loop as it was then.
    void PutBack(const KeyframeLoop& loop);
    // Playing the game on at full speed from a keyframe to the rewind's moment.
    void CatchUpWait(bool hasDeadline, std::uint64_t deadline);
    void CatchUpSleep(std::uint64_t end);
    void EndCatchUp();
    // A step asked for, taken when the paused clock can go on to the next due instant.
    void TakeStep();
    bool PictureChangedSinceStep();
    void Linger();

    // paced_loop_points.cpp: practice points.
    struct Point {
        KeyframeLoop loop;
        std::vector<std::uint8_t> packed;
        std::vector<ScriptInput> branch;  // the inputs since practice began that led there
        PlayMarks marks;
    };
    void KeepPoint(int slot);
    bool GoToKeptPoint(int slot);
    void DropPoints();

    RealClock& real_;
    EventSource& events_;
    InputRecorder* recorder_;
    ScriptFeeder* replay_;
    bool replayOver_ = false;
    ClockPacer pacer_;
    std::deque<Pending> pending_;
    std::uint64_t lastStamp_ = 0;
    LPARAM lastPress_ = 0;
    std::optional<std::uint64_t> nextDue_;  // when the current wait or pause ends by itself
    bool waiting_ = false;                  // the game waits for input (not in a pause)
    bool closing_ = false;                  // a close was asked for
    std::optional<MenuKeys> menus_;

    std::optional<std::uint64_t> replayEnd_;
    std::size_t inputsDelivered_ = 0;  // since the game started

    // The practice tools.
    KeyframeCodec* codec_ = nullptr;
    std::unique_ptr<RewindHistory> history_;
    std::optional<PlayMarks> marks_;
    bool inHandlerSleeps_ = false;    // the game sleeps in a handler that began at
    std::uint64_t handlerBegan_ = 0;  // this time
    MachineImage scratch_;
    // Steps asked for, and the one under way: from what picture, and whether to its change.
    int stepsAsked_ = 0;
    bool stepToChange_ = true;
    bool stepUnderWay_ = false;
    std::uint64_t stepFrom_ = 0;
    std::uint64_t stepChanges_ = 0;
    std::vector<std::uint32_t> stepPicture_;
    std::vector<std::uint32_t> scratchPicture_;
    // Jumps asked for: milliseconds back, lives lost back, or a moment of the replay; and
    // whether the game was in play when asked.
    std::uint64_t backAskedMs_ = 0;
    int livesBackAsked_ = 0;
    std::optional<std::uint64_t> seekAsked_;
    bool askedInPlay_ = false;
    // Practice points: the kept ones, those asked to be kept or gone to, and the inputs that
    // led to the present since practice began (the branch played now).
    std::array<std::optional<Point>, kPracticePoints> points_;
    int keepPointAsked_ = -1;
    int goToPointAsked_ = -1;
    std::vector<ScriptInput> branch_;
    std::size_t branchBase_ = 0;      // the number of its first input
    std::uint64_t readoutUntil_ = 0;  // real time
    // A keyframe is being unpacked: a codec may hand the thread to the host meanwhile (the
    // page's does), which may ask to turn the tools off; that waits until it is done.
    bool unpacking_ = false;
    bool disableAsked_ = false;
    std::optional<RewindCatchUp> catchUp_;
};
