// The bare work a benchmark of the game is measured against: the same pixels moved or the same
// messages passed, with nothing of the platform around them (no handles, no lookups, no
// clipping). Each works on a frame of its own.
#pragma once

#include <cstdint>
#include <vector>

// Twenty rows of twenty pixels from a 20 x 20 picture into a frame of the window's size, with
// the widest moves the processor has, as the game's own sprite copies.
class SpriteCopyFloor {
 public:
    SpriteCopyFloor();
    void Copy(int x, int y);

 private:
    std::vector<std::uint32_t> sprite_;
    std::vector<std::uint32_t> frame_;
};

// One colour blended over a frame at every pixel a text inks, with that pixel's coverage: the
// red of `inked`, a frame-sized picture of the text in white on black. Full coverage is
// a plain store.
class BlendFloor {
 public:
    explicit BlendFloor(const std::vector<std::uint32_t>& inked);
    void Blend(std::uint32_t rgb);

 private:
    struct Inked {
        std::uint32_t offset;
        std::uint32_t coverage;
    };
    std::vector<Inked> inked_;
    std::vector<std::uint32_t> frame_;
};

// A message through a first-in, first-out ring of a fixed size and into a procedure called
// through a pointer: what posting and dispatching one message costs at the least.
class QueueFloor {
 public:
    QueueFloor();
    // Posts one message, takes it out and calls the procedure with it.
    void RoundTrip(std::uint32_t message);
    std::uint64_t Handled() const { return handled_; }

 private:
    struct Message {
        std::uint32_t window;
        std::uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    std::vector<Message> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::uint64_t handled_ = 0;
    void (*procedure_)(QueueFloor&, const Message&);
};
