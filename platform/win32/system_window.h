// The Windows edition's meeting point with the real system: a window of the system's own, its
// input, the clock and the waiting, one copy per user, the user's folders. The files that
// implement it (win32_*.cpp) include <windows.h> and no header of the game's platform, whose
// handles and calls have the same names; the backend (win32_backend.*) includes the
// platform's headers and this one, never <windows.h>. Only plain C++ types cross here.
//
// Promises:
// - Events come in the order the system gave them; a pointer's place is already in the
//   game's screen pixels (none for a press on the bars around the picture).
// - Nothing waits but Wait, which sleeps in the system (a high-resolution waitable timer and
//   the window's messages), never spinning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A controller's buttons, numbered as the desktop edition's controllers number them, so that
// one settings file means the same buttons on both systems.
enum class PadButton {
    South,  // A
    East,   // B
    West,   // X
    North,  // Y
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};

struct WindowEvent {
    enum class Kind {
        Close,       // the close button, Alt+F4, the system menu's Close
        StylusDown,  // the left button, a pen or a finger pressed on the picture
        StylusUp,
        KeyDown,
        KeyUp,
        PadDown,
        PadUp,
        Focus,       // focused: whether the window has the focus now
        Shown,       // visible: whether the window shows (false: minimized)
        RaiseAsked,  // a second start asked this copy to come to the front
        Exposed,     // the picture must be drawn again
    };
    Kind kind = Kind::Close;
    int x = 0;  // StylusDown: the game's screen pixel
    int y = 0;
    int scancode = 0;     // keys: where the key sits, by USB usage (the desktop's scancodes)
    unsigned vk = 0;      // keys: the system's virtual key, as the layout means it
    bool repeat = false;  // a held key's repeat
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    PadButton button = PadButton::South;  // PadDown, PadUp
    bool on = false;                      // Focus, Shown
};

// UTF-16 text of the system (a window's class or title) as UTF-8.
std::string Utf8FromWide(const wchar_t* text);

// Milliseconds of the system's high-resolution clock from some fixed start.
std::uint64_t SystemNowMs();

struct WindowSpec {
    std::string className;  // the game's window class: how a second start finds this one
    std::string title;
    int width = 0;  // the game's screen, in pixels
    int height = 0;
    int scale = 0;  // asked for; 0: the largest that fits, at most kDefaultLargestScale
    bool fullscreen = false;
};

class SystemWindow {
 public:
    SystemWindow();
    ~SystemWindow();
    SystemWindow(const SystemWindow&) = delete;
    SystemWindow& operator=(const SystemWindow&) = delete;

    // Opens and shows the window (the program's icon, the scale that fits the monitor's work
    // area). False with *error (one line) when it cannot.
    bool Open(const WindowSpec& spec, std::string* error);
    void Close();
    bool IsOpen() const;

    // The scale the window opened at, and what it asked (when the monitor is too small).
    int Scale() const { return scale_; }
    bool Fullscreen() const { return fullscreen_; }
    void ToggleFullscreen();
    void SetTitle(const std::string& title);
    void Raise();

    // Shows a width x height picture of 0x00RRGGBB pixels at the window's scale, nearest
    // pixels, centred on black in full screen.
    void Present(const std::uint32_t* pixels);

    // Takes every event the system has, without waiting.
    void TakeEvents(std::vector<WindowEvent>* events);
    // Sleeps until the system has something for the window, or timeoutMs have passed.
    void Wait(std::optional<std::uint64_t> timeoutMs);

 private:
    struct Parts;
    Parts* parts_;
    int scale_ = 1;
    bool fullscreen_ = false;
};

// One copy per user: the first start holds a named mutex in the user's session; a later one
// finds the first's window by its class and brings it to the front.
class SingleCopy {
 public:
    SingleCopy() = default;
    ~SingleCopy();
    SingleCopy(const SingleCopy&) = delete;
    SingleCopy& operator=(const SingleCopy&) = delete;
    // Whether another copy holds the mutex for this class (this one holds it otherwise).
    bool OtherCopyRunning(const std::string& className);
    // Brings the other copy's window to the front: whether it was found.
    bool RaiseOtherCopy(const std::string& className);

 private:
    void* mutex_ = nullptr;
};

// The user's Pictures folder (FOLDERID_Pictures), UTF-8; empty when the system has none.
std::string PicturesFolder();
// The folder of the program's settings: %APPDATA%\Fuselark; empty when there is none.
std::string SettingsFolder();
// Writes text to path through a temporary file of its own in the same folder (made with the
// folder when it is missing), flushed, then moved over the old one (MoveFileExW, replacing,
// through to the disk): two copies saving at once never share one. False with *error.
bool WriteFileReplacing(const std::string& path, const std::string& text, std::string* error);
// Reads the file, at most `most` bytes of it: false when it cannot (*missing when it is not
// there), with *error one line naming it.
bool ReadWholeFile(const std::string& path, std::size_t most, std::string* text, bool* missing,
                   std::string* error);
