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
//   start). A close waits for the game's next wait.
// - The player's keys and buttons (QueueKey) take their turn as any input; with the menu keys
//   on, each is routed by them (menu_keys.h) when its turn comes: at a wait, where a menu may
//   take it, or at the end of a pause, where it is the game's.
// - In a replay the player's input is ignored; the script's input enters by the same rules
//   as headless, at real speed; the window's own actions (screenshot, close) still act.
// - A screenshot is taken the moment it is asked for: in the middle of one of the game's
//   pauses it shows what the pause shows (TRY AGAIN, GAME OVER).
// - Every input that enters is recorded (when recording) with the stamp it entered with.
// - The practice tools, when enabled, are the host's and leave the game untouched: a pause
//   stops the logical clock where it is (input still enters, at the frozen instant); a step
//   lets a paused clock on to the next instant something falls due (the next timer, the end
//   of the game's pause); a rewind goes back kRewindMs of game time at the game's next wait
//   at rest, to the very machine of that moment, paused if it was paused, and the recording
//   is cut back to it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "platform/machine.h"
#include "platform/toolkit/clock_pacing.h"
#include "platform/toolkit/host_overlay.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/menu_keys.h"
#include "platform/toolkit/practice_tool.h"
#include "platform/toolkit/rewind_history.h"
#include "platform/toolkit/script_feeder.h"
#include "platform/types.h"

// How far one press of the rewind key goes back, in game time.
constexpr std::uint64_t kRewindMs = 5000;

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
    // Turns them off again: the history goes, a paused game goes on.
    void DisablePractice();
    bool PracticeEnabled() const { return history_ != nullptr; }
    // Their keys (ignored while the tools are off). A step of a running game pauses it.
    void TogglePause();
    void Step();
    void Rewind();
    void Use(PracticeTool tool);
    // Whether the picture should carry the sign of a paused game: paused by the player, or
    // because the window lost the focus.
    bool ShowsPaused() const {
        return pacer_.PausedFor(PauseReason::Player) || pacer_.PausedFor(PauseReason::Unfocused);
    }
    const RewindHistory* History() const { return history_.get(); }
    // A rewind is playing the game on at full speed to the moment gone back to.
    bool RewindUnderWay() const { return catchUp_.has_value(); }

    // The keyboard's and controllers' menus (menu_keys.h): off until turned on.
    void EnableMenuKeys() { menus_.emplace(); }

    // What the host draws over the picture now.
    HostOverlay Overlay() const;
    // In how many real milliseconds the overlay changes by itself (the quit hint goes).
    std::optional<std::uint64_t> MsUntilOverlayChanges() const;
    // An input waits for its turn at the game's wait: the picture shown now would be the one
    // before it.
    bool InputWaiting() const;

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
    // At a wait at rest: a keyframe when one is due, and a rewind when asked for. True when
    // the machine was put back: the game is to look at its queue afresh.
    bool PracticeAtRest();
    bool StartRewind();
    // Playing the game on at full speed from a keyframe to the rewind's moment.
    void CatchUpWait(bool hasDeadline, std::uint64_t deadline);
    void CatchUpSleep(std::uint64_t end);
    void EndCatchUp();
    // A step asked for, taken when the paused clock can go on to the next due instant.
    void TakeStep();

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
    std::optional<MenuKeys> menus_;

    // The practice tools.
    std::unique_ptr<RewindHistory> history_;
    MachineImage scratch_;
    int stepsAsked_ = 0;
    int rewindsAsked_ = 0;
    // A keyframe is being unpacked: a codec may hand the thread to the host meanwhile (the
    // page's does), which may ask to turn the tools off; that waits until it is done.
    bool unpacking_ = false;
    bool disableAsked_ = false;
    std::optional<RewindCatchUp> catchUp_;
};
