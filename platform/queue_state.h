// The queue's state (queue.cpp): its three rings of messages, its timers and the order they
// were started in, and whether a quit is asked for; all that a machine image holds of the
// queue. For the queue itself and the tests that look inside it. Not for the game.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image_io.h"
#include "platform/types.h"

struct Timer {
    HWND window;
    std::uintptr_t id = 0;
    std::uint64_t period = 1;
    std::uint64_t due = 0;
    std::uint64_t startOrder = 0;  // breaks ties between timers due at the same time
    bool running = false;
    bool tickWaiting = false;  // a killed timer is kept while its tick waits
};
static_assert(SizeAsVisited<Timer>(48),
              "Timer changed: VisitTimer (queue.cpp) must name each field");

// Messages first in, first out, in one ring that grows to the largest backlog seen and then
// allocates no more.
class MessageRing {
 public:
    using value_type = MSG;

    std::size_t size() const { return count_; }
    MSG& at(std::size_t i) { return data_[(head_ + i) & mask_]; }
    const MSG& at(std::size_t i) const { return data_[(head_ + i) & mask_]; }
    MSG& operator[](std::size_t i) { return at(i); }

    // A new last message, for filling in where it lies: a message made elsewhere and copied
    // in would be read back before its parts have all been written.
    MSG& Append() {
        if (count_ == slots_.size()) {
            Grow();
        }
        ++count_;
        return at(count_ - 1);
    }
    void erase(std::size_t i) {
        if (i == 0) {
            head_ = (head_ + 1) & mask_;
        } else {
            for (; i + 1 < count_; ++i) {
                at(i) = at(i + 1);
            }
        }
        --count_;
    }
    template <typename Drop>
    void erase_if(Drop drop) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            if (!drop(at(i))) {
                at(kept++) = at(i);
            }
        }
        count_ = kept;
    }
    void clear() {
        head_ = 0;
        count_ = 0;
    }
    // The first `count` messages kept, or new empty ones after them.
    void resize(std::size_t count) {
        count_ = std::min(count_, count);
        while (count_ < count) {
            Append() = MSG{};
        }
    }

 private:
    void Grow() {
        std::vector<MSG> bigger(std::max<std::size_t>(16, slots_.size() * 2));
        for (std::size_t i = 0; i < count_; ++i) {
            bigger[i] = at(i);
        }
        slots_.swap(bigger);
        data_ = slots_.data();
        mask_ = slots_.size() - 1;
        head_ = 0;
    }

    std::vector<MSG> slots_;  // a power of two long
    MSG* data_ = nullptr;
    std::size_t mask_ = 0;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

struct QueueState {
    MessageRing posted;  // posted messages, WM_QUIT among them
    MessageRing input;
    MessageRing ticks;
    std::vector<Timer> timers;
    std::uint64_t startCounter = 0;  // the start order of the timer started last
    bool quitQueued = false;
};

// The one thread's queue.
extern QueueState gQueue;
