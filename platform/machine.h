// The whole machine the game runs on, as one image: the game's record, the logical clock, the
// queue with its rings and timers, every window with its fields and pixels, the drawing tables
// with their generations and free ring, and the random generator. Putting an image back gives
// exactly the machine that was captured, so that the game runs on from there as it ran the
// first time (the practice tools' rewind, the tests' round trips).
//
// Promises:
// - An image is plain bytes, valid in the run of the program that made it (it holds the
//   addresses of procedures and of the compiled resources) and nowhere else.
// - Capture and restore only at rest: the game waiting for a message at the top of its loop
//   (MachineAtRest). Elsewhere a handler, a Sleep, a drawing sequence or a dialog is in the
//   middle of its work, and its state lives on the thread's stack, which no image holds.
// - After a restore, the handles the next calls give, the order of the timers' ticks and the
//   random numbers are those that followed the capture.
#pragma once

#include <cstdint>
#include <vector>

using MachineImage = std::vector<std::uint8_t>;

// The game waits at the top of its message loop: no window procedure is running.
bool MachineAtRest();

// Fills the image (its capacity is kept from one capture to the next).
void CaptureMachine(MachineImage* image);

// Puts an image back. False when it is not one this program captured in this run (nothing is
// changed then), or when it was damaged (the machine is then reset to a fresh one).
bool RestoreMachine(const MachineImage& image);
