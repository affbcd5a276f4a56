// The rewind history's own rules, without a game: when a keyframe falls due, which one a
// rewind starts from, and that one which does not unpack is none.
#include "platform/toolkit/rewind_history.h"

#include <gtest/gtest.h>

namespace {

KeyframeLoop At(std::uint64_t clock, std::size_t inputs = 0) {
    KeyframeLoop loop;
    loop.clock = clock;
    loop.inputs = inputs;
    return loop;
}

// A keyframe is due at the first wait at rest kKeyframeEveryMs after the one before: at that
// very millisecond, not one later.
TEST(RewindHistory, AKeyframeFallsDueExactlyItsIntervalAfterTheLast) {
    PlainCodec codec;
    RewindHistory history(codec);
    EXPECT_TRUE(history.KeyframeDue(0)) << "the first at once";
    history.Keep(At(1000), MachineImage{1});
    EXPECT_FALSE(history.KeyframeDue(1000));
    EXPECT_FALSE(history.KeyframeDue(1000 + kKeyframeEveryMs - 1));
    EXPECT_TRUE(history.KeyframeDue(1000 + kKeyframeEveryMs));
    history.Keep(At(1000 + kKeyframeEveryMs), MachineImage{2});
    EXPECT_FALSE(history.KeyframeDue(1000 + 2 * kKeyframeEveryMs - 1));
    EXPECT_TRUE(history.KeyframeDue(1000 + 2 * kKeyframeEveryMs));
}

// A rewind starts from the latest keyframe at or before its target, with the inputs after it.
TEST(RewindHistory, ARewindStartsFromTheLatestKeyframeAtOrBeforeItsTarget) {
    PlainCodec codec;
    RewindHistory history(codec);
    history.Keep(At(0, 0), MachineImage{10});
    history.Delivered(ScriptInput{.time = 100});
    history.Keep(At(kKeyframeEveryMs, 1), MachineImage{20});
    history.Delivered(ScriptInput{.time = kKeyframeEveryMs + 100});
    RewindHistory::Start start;
    ASSERT_TRUE(history.GoBack(kKeyframeEveryMs, &start));
    EXPECT_EQ(start.image, MachineImage{20}) << "the one at the target itself";
    ASSERT_EQ(start.inputs.size(), 1u);
    EXPECT_EQ(start.inputs[0].time, kKeyframeEveryMs + 100);
    ASSERT_TRUE(history.GoBack(kKeyframeEveryMs - 1, &start));
    EXPECT_EQ(start.image, MachineImage{10});
    EXPECT_EQ(start.inputs.size(), 2u);
}

// A keyframe that does not unpack is no start: the history says so, rather than handing on
// what the codec left in the image.
TEST(RewindHistory, AKeyframeThatDoesNotUnpackIsNoStart) {
    class Refusing final : public KeyframeCodec {
     public:
        void Pack(const MachineImage& image, std::vector<std::uint8_t>* packed) override {
            *packed = image;
        }
        bool Unpack(const std::vector<std::uint8_t>& packed, MachineImage* image) override {
            *image = packed;  // as a read that failed half-way may leave it: like an image
            return false;
        }
    } codec;
    RewindHistory history(codec);
    history.Keep(At(0), MachineImage{10});
    RewindHistory::Start start;
    EXPECT_FALSE(history.GoBack(0, &start));
}

}  // namespace
