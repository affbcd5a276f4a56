// The meeting point of the platform core and a backend (the desktop window, the headless
// runner). The core keeps the queue, timers, windows and surfaces; a backend moves the
// logical clock, brings input from the outside world and shows what the core drew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/resource_catalog.h"
#include "platform/types.h"

class Backend {
 public:
    virtual ~Backend() = default;

    // The thread waits with nothing ready. Move the clock forward (AdvanceClockTo), never
    // past the deadline when there is one, and return: at the deadline, or earlier once
    // one input has been given to the core with PostInput. With no deadline and no input
    // to come, the backend decides (the headless runner ends the program).
    virtual void WaitForInput(bool hasDeadline, std::uint64_t deadline) = 0;

    // Sleep(ms): the core moves the clock by exactly ms once this returns (the clock still
    // shows the pause's start meanwhile). Before returning, give the core the input made
    // during the pause, and any made before it that still waits, in its order, with
    // PostInputAt, each stamped with its own time, before the pause's end: it is handled
    // before the timer ticks that fell due in the pause.
    virtual void SleepFor(std::uint32_t ms) = 0;

    // A top-level window of this process was created or destroyed.
    virtual void WindowCreated(HWND, LPCWSTR /*className*/, LPCWSTR /*title*/) {}
    virtual void WindowDestroyed(HWND) {}

    // Another running copy of the program with a window of that class and title (compared
    // without regard to case): whether one is there, and a request to raise that window.
    // The headless runner knows of none.
    virtual bool OtherCopyRunning(LPCWSTR /*className*/, LPCWSTR /*title*/) { return false; }
    virtual bool RaiseOtherCopy() { return false; }

    // Raise one of this process's windows.
    virtual void RaiseWindow(HWND) {}
};

// Installs the backend the core calls; null for none (tests of the core install their own).
void InstallBackend(Backend* backend);

// The logical clock, in milliseconds since the start.
std::uint64_t LogicalNow();
void AdvanceClockTo(std::uint64_t ms);

// Queues one input message (stylus or key) for a window (null: the main window), stamped
// with the clock, or with the logical time it was made at.
void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostInputAt(std::uint64_t time, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// How many drawings have gone into window and dialog surfaces since the program started: a
// backend that shows the picture compares it with the count it last showed. Counting is all a
// drawing call does for the backend, so that every sprite the game draws costs it nothing more.
std::uint64_t ScreenChanges();

// The first top-level window still alive, or null.
HWND MainWindow();

// The push buttons of the dialog open over the main window (the newest, when there are more),
// in the main window's client pixels, right and bottom exclusive; none when no dialog is open.
std::vector<RECT> OpenDialogButtons();
// The text of each of those buttons, in the same order ("OK"), as ASCII ('?' for the rest).
std::vector<std::string> OpenDialogButtonNames();

// What the main window shows: its framebuffer with any open dialog drawn over it, as
// kClientWidth x kClientHeight pixels 0x00RRGGBB, row-major.
void ComposeScreen(std::uint32_t* out);
// The same picture without a copy when nothing is over the main window: its framebuffer
// itself, valid until the next drawing or window change; else composed into scratch (room for
// kClientWidth x kClientHeight pixels), which is returned.
const std::uint32_t* ScreenPicture(std::uint32_t* scratch);

// The compiled icon of that id, or null.
const IconResource* FindIconResource(int id);

// The icon a window's class was registered with, or null.
const IconResource* WindowIcon(HWND window);

// Whether the window has a running timer of that id.
bool TimerRunning(HWND window, std::uintptr_t id);

// Forgets every window, timer, message and drawing object, sets the clock to 0 and the random
// generator to the sequence of a program that never seeds: a fresh system for the next test
// or run.
void ResetPlatform();
