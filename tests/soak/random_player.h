// A seeded random player for long unattended games: whenever the game waits, it may press,
// release, tap or type, steered a little by the screen it sees (it starts games from the title,
// plays on the pad, answers the continue prompt), and writes every input it gives as a script
// line, so that the game it played can be replayed by the headless runner. To reach more of the
// game than chance does, it now and then writes the record as a script's `set` does (recorded
// too): an enemy into a bomb's blast, the level's end brought near, a level chosen on the title.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "platform/backend.h"

class RandomPlayer : public Backend {
 public:
    // Plays until the clock reaches endMs, then asks the program to quit. `check` runs at every
    // wait; a non-empty result stops the game and is kept as the failure.
    RandomPlayer(std::uint64_t seed, std::uint64_t endMs, std::ostream& script,
                 std::function<std::string()> check);

    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override;
    void SleepFor(std::uint32_t ms) override;

    const std::string& Failure() const { return failure_; }
    void Fail(const std::string& problem);
    std::uint64_t Inputs() const { return inputs_; }

 private:
    std::uint32_t Next();
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    // Decides what to do at this moment and gives the game one input (or none).
    void Act();
    void Give(const std::string& line, UINT message, WPARAM wParam, LPARAM lParam);
    void Press(int x, int y);
    void Release();
    void Tap(int x, int y);
    void Key(UINT key, bool down);
    void Set(const char* field, int value);
    void PlayOnThePad();
    bool PutEnemyInTheBlast();
    void SetEnemy(int slot, int x, int y);
    void StandOnTheDoor();
    void HoldLater(int minMs, int maxMs);

    std::uint64_t state_;
    std::uint64_t endMs_;
    std::ostream& script_;
    std::function<std::string()> check_;
    std::string failure_;
    std::uint64_t nextActionMs_ = 0;
    std::uint64_t inputs_ = 0;
    bool quitAsked_ = false;

    // What is held and still to be let go of, and when.
    enum class Held { Nothing, Stylus, Key } held_ = Held::Nothing;
    UINT heldKey_ = 0;
    bool tapReleasePending_ = false;
    bool aboutOpen_ = false;
    bool walkAwayPending_ = false;
    int triedBlastAt_ = 0;  // the bomb whose blast was last given an enemy
    int lastX_ = 0;
    int lastY_ = 0;
};
