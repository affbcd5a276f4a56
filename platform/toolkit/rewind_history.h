// What a rewind goes back through: keyframes of the whole machine, one every few seconds of
// game time, each packed small by a codec, and every input since the oldest of them. A moment
// between two keyframes is reached again by putting the earlier one back and playing the
// inputs that followed it at full speed: the game's determinism makes that exact.
//
// Promises:
// - Keyframes are kept for at least the last kKeptHistoryMs of game time; older ones, and the
//   inputs before the oldest kept, are let go (but the first, when asked to keep it: a replay
//   is sought from it).
// - A game played without the practice tools has no history: nothing is kept, nothing costs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/machine.h"
#include "platform/toolkit/script_feeder.h"

// Packs machine images for keeping, and unpacks them again.
class KeyframeCodec {
 public:
    virtual ~KeyframeCodec() = default;
    virtual void Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) = 0;
    // False when the bytes are not one packed image.
    virtual bool Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) = 0;
    // The history lets a packed image go (a codec that keeps images elsewhere lets go too).
    virtual void Drop(const std::vector<std::uint8_t>& /*packed*/) {}
};

// Keeps images as they are.
class PlainCodec final : public KeyframeCodec {
 public:
    void Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) override {
        *packed = image;
    }
    bool Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) override {
        *image = packed;
        return true;
    }
};

// A keyframe is taken at the first wait at rest this long after the one before.
constexpr std::uint64_t kKeyframeEveryMs = 4000;
// How much game time the history reaches back at least.
constexpr std::uint64_t kKeptHistoryMs = 12 * 60 * 1000;

// The loop's own state at a keyframe, beside the machine's.
struct KeyframeLoop {
    std::uint64_t clock = 0;
    std::size_t inputs = 0;  // inputs delivered before it, since the game started
    LPARAM lastPress = 0;    // where the last press was: the next release is its release
    std::uint64_t lastStamp = 0;
    std::optional<ScriptFeeder::Position> replay;  // where a replay stood
};

class RewindHistory {
 public:
    // `firstInput`: the number of the first input it will be told of (inputs delivered before
    // the history began).
    explicit RewindHistory(KeyframeCodec& codec, std::size_t firstInput = 0,
                           bool keepsFirst = false)
        : codec_(codec), firstInput_(firstInput), keepsFirst_(keepsFirst) {}
    ~RewindHistory();
    RewindHistory(const RewindHistory&) = delete;
    RewindHistory& operator=(const RewindHistory&) = delete;

    // Whether a keyframe is due at a wait at rest at this time: none is kept from
    // kKeyframeEveryMs before it up to it.
    bool KeyframeDue(std::uint64_t now) const;
    // Keeps a keyframe, in its place by time among those kept.
    void Keep(const KeyframeLoop& loop, const MachineImage& image);

    // An input has entered the game.
    void Delivered(const ScriptInput& input) { inputs_.push_back(input); }
    // Inputs delivered since the game started.
    std::size_t InputCount() const { return firstInput_ + inputs_.size(); }

    // Where a rewind to `target` starts: the latest keyframe at or before it (else the
    // oldest), unpacked, and the inputs delivered after it. False when there is no keyframe.
    struct Start {
        KeyframeLoop loop;
        MachineImage image;
        std::vector<ScriptInput> inputs;
    };
    bool GoBack(std::uint64_t target, Start* start) const;
    // The game time of the keyframe a rewind to `target` starts from; none without keyframes.
    std::optional<std::uint64_t> StartOf(std::uint64_t target) const;
    // The machine went back to a keyframe: the inputs after it are forgotten (they are
    // delivered again as the game is played on to where the rewind goes).
    void ForgetInputsFrom(std::size_t inputs);
    // The rewind has reached its moment: keyframes of what came after are forgotten.
    void ForgetKeyframesAfter(std::uint64_t clock, std::size_t inputs);

    // The game took another branch at input number `common`: of the keyframes, those the
    // branch also passed through stay (at most `common` inputs before them, and, with
    // `common` just, before `until`: when the branch's next input came); the inputs after
    // `common` are `after`'s; and the branch's moment `loop`, `image` is kept.
    void TakeBranch(std::size_t common, std::uint64_t until, const std::vector<ScriptInput>& after,
                    const KeyframeLoop& loop, const MachineImage& image);

    // The game time of the oldest keyframe kept.
    std::optional<std::uint64_t> OldestClock() const;

    // The bytes the history holds.
    std::size_t Bytes() const;
    std::size_t KeyframeCount() const { return keyframes_.size(); }

 private:
    // How many of the inputs kept came before input number `inputs`.
    std::size_t KeptBefore(std::size_t inputs) const;

    struct Kept {
        KeyframeLoop loop;
        std::vector<std::uint8_t> packed;
    };
    // The keyframe a rewind to `target` starts from; there must be one.
    const Kept& KeyframeFor(std::uint64_t target) const;

    KeyframeCodec& codec_;
    std::deque<Kept> keyframes_;
    std::size_t packedBytes_ = 0;
    std::deque<ScriptInput> inputs_;
    std::size_t firstInput_ = 0;  // the number of the first input kept
    bool keepsFirst_ = false;
};
