#include "bench/floors.h"

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr std::size_t kFramePixels = static_cast<std::size_t>(kClientWidth) * kClientHeight;
constexpr int kSprite = 20;

}  // namespace

SpriteCopyFloor::SpriteCopyFloor() : sprite_(kSprite * kSprite), frame_(kFramePixels) {
    for (std::size_t i = 0; i < sprite_.size(); ++i) {
        sprite_[i] = static_cast<std::uint32_t>(i * 0x010203u) & 0x00FFFFFFu;
    }
}

void SpriteCopyFloor::Copy(int x, int y) {
    for (int row = 0; row < kSprite; ++row) {
        std::memcpy(&frame_[static_cast<std::size_t>(y + row) * kClientWidth + x],
                    &sprite_[static_cast<std::size_t>(row) * kSprite],
                    kSprite * sizeof(std::uint32_t));
    }
}

BlendFloor::BlendFloor(const std::vector<std::uint32_t>& inked)
    : frame_(kFramePixels, 0x0066FF66u) {
    for (std::size_t i = 0; i < inked.size() && i < kFramePixels; ++i) {
        std::uint32_t coverage = (inked[i] >> 16) & 0xFFu;
        if (coverage != 0) {
            inked_.push_back({static_cast<std::uint32_t>(i), coverage});
        }
    }
}

void BlendFloor::Blend(std::uint32_t rgb) {
    for (const Inked& pixel : inked_) {
        if (pixel.coverage == 255) {
            frame_[pixel.offset] = rgb;
            continue;
        }
        std::uint32_t below = frame_[pixel.offset];
        std::uint32_t mixed = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            unsigned b = (below >> shift) & 0xFFu;
            unsigned t = (rgb >> shift) & 0xFFu;
            mixed |= ((b * (255 - pixel.coverage) + t * pixel.coverage + 127) / 255) << shift;
        }
        frame_[pixel.offset] = mixed;
    }
}

QueueFloor::QueueFloor()
    : ring_(16),
      procedure_([](QueueFloor& self, const Message& m) { self.handled_ += m.message; }) {}

void QueueFloor::RoundTrip(std::uint32_t message) {
    ring_[(head_ + count_) & (ring_.size() - 1)] = Message{1, message, 0, 0};
    ++count_;
    Message taken = ring_[head_];
    head_ = (head_ + 1) & (ring_.size() - 1);
    --count_;
    procedure_(*this, taken);
}
