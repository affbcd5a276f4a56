// A seeded random player for long unattended games. It plays through the paced loop of the
// real-time backends with the practice tools on, as the system under it: its clock jumps to the
// next moment it wants to act (or to the loop's timeout), and when its time comes at a wait it
// may press, release, tap or type, steered a little by the screen it sees (it starts games from
// the title, plays on the pad, answers the continue prompt), and now and then it pauses, steps
// a few times and goes on, slows the game down, goes back a few seconds (more often just after
// a life or a game is lost), or keeps a practice point and goes back to it. The loop records
// each input it delivers, so that the game the player ends with can be replayed by the
// headless runner. To reach more of the game than chance does, the player now and then writes
// the record as a script's `set` does (recorded too): an enemy into a bomb's blast, the
// level's end brought near, a level chosen on the title. A rewind plays the game again from a
// keyframe by its inputs alone, so the player keeps its writes where that stays true: each
// goes out with an input that enters at once, and no rewind of its lands after a write while
// starting from a keyframe taken before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/toolkit/clock_pacing.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/paced_loop.h"
#include "platform/toolkit/rewind_history.h"

class RandomPlayer : public Backend, public RealClock, public EventSource {
 public:
    struct Hooks {
        // Runs at every wait; a non-empty result stops the game and is kept as the failure.
        std::function<std::string()> check;
        // A rewind asked for at game time `from` has put the game back to `to`.
        std::function<void(std::uint64_t from, std::uint64_t to)> rewound;
    };
    // Plays until the clock reaches endMs, then asks the program to quit; the recorder, started,
    // is finished then.
    RandomPlayer(std::uint64_t seed, std::uint64_t endMs, InputRecorder& recorder, Hooks hooks);

    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override;
    void SleepFor(std::uint32_t ms) override;

    std::uint64_t NowMs() override { return realMs_; }

    void TakeEvents() override;
    void WaitForEvent(std::optional<std::uint64_t> timeoutMs) override;
    void TakeScreenshot() override {}
    void Rewound(std::uint64_t from, std::uint64_t to) override;

    const std::string& Failure() const { return failure_; }
    void Fail(const std::string& problem);
    // The inputs the player gave, those gone back over included.
    std::uint64_t Inputs() const { return inputs_; }

    // How often each tool was used: pauses, steps taken while paused, rewinds done.
    struct ToolUse {
        int pauses = 0;
        int steps = 0;
        int rewinds = 0;
        int points = 0;  // of the rewinds, those to the practice point
    };
    const ToolUse& Tools() const { return tools_; }
    bool RewindUnderWay() const { return loop_.RewindUnderWay(); }
    // What the practice tools hold (the rewind history, the point), which grows with the game
    // by design.
    std::size_t HistoryBytes() const;

 private:
    std::uint32_t Next();
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    // Whether the player acts when its time comes, where the game is now.
    bool WillAct() const;
    // Whether an input queued now enters at this very wait, so that a write made just before
    // it goes out with it: no keyframe can come between them.
    bool InputEntersNow();
    bool PausedByPlayer() const { return loop_.Pacer().PausedFor(PauseReason::Player); }

    // Decides what to do at this moment and gives the game one input (or none).
    void Act();
    void ActGivingInput();
    // The tools: true when one was pressed.
    bool PressATool();
    void PlayPaused();
    void GoBack(int presses);
    int PressesClearOfWrites(int presses, std::uint64_t pressMs) const;
    void NotePoint();
    void GoToThePoint();
    // Empty, or how a rewind from `from` missed its moment.
    std::string MisplacedRewind(std::uint64_t from, std::uint64_t to) const;
    void NoteLosses();

    void Give(UINT message, WPARAM wParam, LPARAM lParam);
    void Press(int x, int y);
    void Release();
    void Tap(int x, int y);
    void Key(UINT key, bool down);
    void Set(const std::string& field, int value);
    void PlayOnThePad();
    void ChooseALevel();
    bool PutEnemyInTheBlast();
    void SetEnemy(int slot, int x, int y);
    void StandOnTheDoor();
    void HoldLater(int minMs, int maxMs);
    void NotePlay(std::uint64_t now);
    void Quit(int status);

    std::uint64_t state_;
    std::uint64_t endMs_;
    InputRecorder& recorder_;
    Hooks hooks_;
    std::string failure_;
    std::uint64_t realMs_ = 0;
    std::uint64_t nextActionMs_ = 0;  // on the real clock
    std::uint64_t inputs_ = 0;
    bool quitAsked_ = false;

    // The wait the game is in, if any.
    bool waiting_ = false;
    bool hasDeadline_ = false;
    std::uint64_t deadline_ = 0;  // the game's own, or the end of the player's time
    bool somethingDue_ = false;   // the game has a timer due before the end
    // Writing the record is allowed in this action: its input enters at once.
    bool writesAllowed_ = false;

    // What is held and still to be let go of, and when.
    enum class Held { Nothing, Stylus, Key } held_ = Held::Nothing;
    UINT heldKey_ = 0;
    bool tapReleasePending_ = false;
    bool aboutOpen_ = false;
    bool walkAwayPending_ = false;
    int triedBlastAt_ = 0;  // the bomb whose blast was last given an enemy
    int lastX_ = 0;
    int lastY_ = 0;

    // The tools.
    ToolUse tools_;
    int stepsLeft_ = 0;        // steps still to take in a row
    int rewindAfterLoss_ = 0;  // presses planned for just after a life or a game lost
    int seenFuseTimerId_;      // changes as a life is lost
    int seenScreen_;
    int seenLives_;
    std::vector<std::uint64_t> writes_;  // when the game as it stands was written
    // The game's pauses as it stands, in their order.
    struct Pause {
        std::uint64_t start;
        std::uint64_t end;
    };
    std::vector<Pause> pauses_;
    // From each of these times on the game was in play, or was not, as it stands.
    std::vector<std::pair<std::uint64_t, bool>> plays_ = {{0, false}};
    int presses_ = 0;           // of the rewind key, not acted on yet
    std::uint64_t backMs_ = 0;  // and how far back they go
    bool pressedInPlay_ = false;
    // The practice point: asked to be kept, where it was kept and the game as it stood there,
    // the earliest moment a rewind has landed on since, and whether the player is going to it.
    bool pointAsked_ = false;
    std::optional<std::uint64_t> pointAt_;
    std::vector<Pause> pointPauses_;
    std::vector<std::pair<std::uint64_t, bool>> pointPlays_;
    std::vector<std::uint64_t> pointWrites_;
    std::uint64_t lowestLanding_ = UINT64_MAX;
    bool goingToPoint_ = false;

    PlainCodec codec_;
    PacedLoop loop_;  // last: it reads the clock as it is made
};
