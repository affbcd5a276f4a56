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
//   middle of its work, and its state lives on the thread's stack, which no image holds. An
//   image captured where a window procedure runs or a dialog is open is never put back.
// - After a restore, the handles the next calls give, the order of the timers' ticks and the
//   random numbers are those that followed the capture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using MachineImage = std::vector<std::uint8_t>;

// The game waits at the top of its message loop: no window procedure is running and no dialog
// is open.
bool MachineAtRest();

// Fills the image (its capacity is kept from one capture to the next).
void CaptureMachine(MachineImage* image);

// Puts an image back. False, with nothing of the machine changed, when it is not one this
// program captured in this run, when it was captured where the machine was not at rest, or
// when it was damaged: every part is checked to read back whole before any is put back. Then
// *error, when given, says why: for a damaged image, which part did not read back.
bool RestoreMachine(const MachineImage& image, std::string* error = nullptr);
