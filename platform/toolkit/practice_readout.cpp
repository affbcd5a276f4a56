#include "platform/toolkit/practice_readout.h"

#include <algorithm>
#include <string>

#include "platform/toolkit/host_overlay.h"
#include "platform/toolkit/overlay_text.h"
#include "platform/window.h"

namespace {

constexpr std::uint32_t kTextColour = 0xFFFFFF;
constexpr std::uint32_t kLineColour = 0x404850;  // the timeline's whole stretch
constexpr std::uint32_t kKeptColour = 0x9098A0;  // up to the present

constexpr int kTextLeft = kReadoutBox.left + 3;
constexpr int kTextTop = kReadoutBox.top + 4;
// The line of the timeline, and the marks across it.
constexpr int kLineTop = kReadoutBox.top + 7;
constexpr int kLineBottom = kLineTop + 3;
constexpr int kMarkTop = kReadoutBox.top + 4;
constexpr int kMarkBottom = kReadoutBox.bottom - 4;

void Put(std::uint32_t* picture, int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < kClientWidth && y < kClientHeight) {
        picture[y * kClientWidth + x] = colour;
    }
}

void FillBox(std::uint32_t* picture, int left, int top, int right, int bottom,
             std::uint32_t colour) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            Put(picture, x, y, colour);
        }
    }
}

// "754.031", and the speed when it is not full: "754.031 1/4".
std::string TimeText(const PracticeReadout& readout) {
    std::string millis = std::to_string(readout.now % 1000);
    millis.insert(0, 3 - millis.size(), '0');
    std::string text = std::to_string(readout.now / 1000) + "." + millis;
    if (readout.slowdown > 1) {
        text += " 1/" + std::to_string(readout.slowdown);
    }
    return text;
}

void DrawMark(std::uint32_t* picture, int column, int top, int bottom, std::uint32_t colour) {
    FillBox(picture, column, top, column + 1, bottom, colour);
}

}  // namespace

int TimelineColumnOf(const PracticeReadout& readout, std::uint64_t time) {
    const std::uint64_t span = readout.end > readout.start ? readout.end - readout.start : 0;
    const std::uint64_t at = std::clamp(time, readout.start, std::max(readout.start, readout.end));
    constexpr int kLast = kTimelineRight - 1 - kTimelineLeft;
    if (span == 0) {
        return kTimelineLeft + kLast;
    }
    return kTimelineLeft + static_cast<int>((at - readout.start) * kLast / span);
}

std::optional<std::uint64_t> TimelineTimeAt(const PracticeReadout& readout, int x, int y) {
    if (y < kReadoutBox.top || y >= kReadoutBox.bottom || x < kTimelineLeft - 2 ||
        x >= kTimelineRight + 2) {
        return std::nullopt;
    }
    constexpr int kLast = kTimelineRight - 1 - kTimelineLeft;
    const std::uint64_t column =
        static_cast<std::uint64_t>(std::clamp(x - kTimelineLeft, 0, kLast));
    const std::uint64_t span = readout.end > readout.start ? readout.end - readout.start : 0;
    return readout.start + (span * column + kLast / 2) / kLast;
}

void DrawReadout(std::uint32_t* picture, const PracticeReadout& readout) {
    ShadeBox(picture, kReadoutBox);
    DrawOverlayText(picture, TimeText(readout), kTextLeft, kTextTop, kTextColour);
    const int present = TimelineColumnOf(readout, readout.now);
    FillBox(picture, kTimelineLeft, kLineTop, kTimelineRight, kLineBottom, kLineColour);
    FillBox(picture, kTimelineLeft, kLineTop, present + 1, kLineBottom, kKeptColour);
    for (std::uint64_t lost : readout.livesLost) {
        DrawMark(picture, TimelineColumnOf(readout, lost), kMarkTop + 1, kMarkBottom - 1,
                 kLifeLostMarkColour);
    }
    for (std::uint64_t point : readout.points) {
        DrawMark(picture, TimelineColumnOf(readout, point), kMarkTop, kMarkBottom,
                 kPointMarkColour);
    }
    FillBox(picture, present - 1, kMarkTop, present + 1, kMarkBottom, kPresentMarkColour);
}
