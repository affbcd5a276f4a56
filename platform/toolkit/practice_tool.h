// The practice tools a host's keys, buttons or page hand to its paced loop. The first three
// are the page's numbers 0, 1 and 2 as well; the page's numbers go on in this order.
#pragma once

// How many practice points can be kept at once: the slots 0 to 3.
constexpr int kPracticePoints = 4;

enum class PracticeTool {
    Pause,           // pause, and go on
    Step,            // while paused: on to the next instant the picture changes
    Rewind,          // back kRewindMs
    StepToDue,       // while paused: on to the next instant something falls due
    RewindShort,     // back kShortRewindMs
    BackToLifeLost,  // to kBeforeLifeLostMs before the last life lost (again: the one before)
    SlowMotion,      // full speed, half, a quarter, and full again
    SavePoint,       // keep the present as the point of a slot
    GoToPoint,       // back (or on) to the point of a slot
};
