// What the practice tools show of themselves over the picture: the game time in seconds and
// milliseconds and a thin timeline of the game a rewind can reach (a replay: of its whole
// recording), from its start to its end, with the present, the moments a life was lost and the
// practice points on it. Drawn at the top of the picture, left of the paused sign, onto the copy
// that is shown only (host_overlay.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

struct PracticeReadout {
    std::uint64_t now = 0;    // the game time
    std::uint64_t start = 0;  // the timeline's ends, in game time
    std::uint64_t end = 0;
    std::vector<std::uint64_t> livesLost;  // where a life was lost
    std::vector<std::uint64_t> points;     // where the practice points stand
    int slowdown = 1;                      // the game runs at 1/slowdown of real time

    friend bool operator==(const PracticeReadout&, const PracticeReadout&) = default;
};

// The readout's box, and the timeline's stretch in it (right and bottom exclusive): a press
// anywhere in the box above or below the line counts as on it.
constexpr RECT kReadoutBox = {3, 3, 219, 19};
constexpr int kTimelineLeft = 88;
constexpr int kTimelineRight = 215;
// The marks across the line: where a life was lost, where a practice point stands, the present.
constexpr std::uint32_t kLifeLostMarkColour = 0xFF4040;
constexpr std::uint32_t kPointMarkColour = 0x40E0FF;
constexpr std::uint32_t kPresentMarkColour = 0xFFFFFF;

// Draws the readout onto `picture` (kClientWidth x kClientHeight pixels 0x00RRGGBB).
void DrawReadout(std::uint32_t* picture, const PracticeReadout& readout);

// The game time a press at the client pixel (x, y) stands for on the readout's timeline; none
// off it.
std::optional<std::uint64_t> TimelineTimeAt(const PracticeReadout& readout, int x, int y);

// The column of the timeline that stands for a game time (clamped to its ends).
int TimelineColumnOf(const PracticeReadout& readout, std::uint64_t time);
