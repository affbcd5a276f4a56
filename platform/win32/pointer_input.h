// How the Windows edition's window turns the mouse, pens and fingers into the one stylus, and
// where the picture sits in the window: the decisions, apart from the system's messages
// (win32_window.cpp reads those), so that they are plain C++ and tested without it.
//
// As in the Linux edition: the first contact on the picture is the stylus, pressed at the
// game's pixel under it; while it is down, other contacts (a second finger, the mouse beside
// a pen) do nothing, and its release is the stylus's release. The game takes presses and
// releases only: moves and a pen hovering over the window tell it nothing. A stylus whose
// release the window may never get (its contact left the window, the window lost its capture
// or the focus, the system cancelled the contact) is released then, so it never sticks.
#pragma once

#include <optional>

// Where the picture is shown in the window's client area: the largest whole scale that fits,
// centred (bars around it in full screen).
struct PictureLayout {
    int width = 1;  // the game's screen, in pixels
    int height = 1;
    int scale = 1;
    int offsetX = 0;  // the picture's top left corner in the client area
    int offsetY = 0;
};

PictureLayout LayoutInClient(int width, int height, int clientWidth, int clientHeight);

struct ScreenPixel {
    int x = 0;
    int y = 0;
};

// The game's pixel under client point (x, y); none on the bars or outside.
std::optional<ScreenPixel> PixelAt(const PictureLayout& layout, int x, int y);

// A message of a pointer, as the window got it.
struct PointerMessage {
    enum class Kind {
        Down,         // WM_POINTERDOWN; the mouse's WM_LBUTTONDOWN
        Update,       // WM_POINTERUPDATE: a move, a hover, a contact's end without its up
        Up,           // WM_POINTERUP; the mouse's WM_LBUTTONUP
        Leave,        // WM_POINTERLEAVE: the pointer left the window
        CaptureLost,  // WM_POINTERCAPTURECHANGED for it; WM_CAPTURECHANGED for the mouse
        FocusLost,    // the window lost the focus: every pointer
    };
    enum class Device { Mouse, Pen, Touch };
    Kind kind = Kind::Down;
    Device device = Device::Mouse;
    // The system's pointer id (the mouse's left button has none). A pointer's later messages
    // (its leaving, its capture lost) may come when the system no longer knows its device:
    // they are told as a pen's or a finger's, by the id.
    unsigned id = 0;
    bool inContact = true;  // a pen or a finger touches the screen
    bool canceled = false;  // the system took the contact back (POINTER_FLAG_CANCELED)
    int x = 0;              // client pixels
    int y = 0;
};

// What a message does to the stylus.
struct StylusChange {
    enum class Kind { None, Press, Release };
    Kind kind = StylusChange::Kind::None;
    ScreenPixel at;  // Press: the game's pixel
};

class PointerStylus {
 public:
    StylusChange Take(const PointerMessage& message, const PictureLayout& layout);
    bool Down() const { return down_; }
    // Which device holds the stylus (while Down).
    PointerMessage::Device Device() const { return device_; }

 private:
    bool IsTheStylus(const PointerMessage& message) const;

    bool down_ = false;
    PointerMessage::Device device_ = PointerMessage::Device::Mouse;
    unsigned id_ = 0;
};
