// The window table shared by the window manager, the dialogs, the queue and the backend's
// side of the core: the classes, and every window's record, looked up by its handle. Not for
// the game.
//
// Window ids are handed out from 1 upwards and never reused until ResetPlatform, so a stale
// handle finds no record. Records of destroyed windows are dropped at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixels.h"
#include "platform/resource_catalog.h"
#include "platform/types.h"

struct WindowClass {
    std::wstring name;
    WNDPROC procedure = nullptr;
    HICON icon;
};

enum class WindowRole { TopLevel, Dialog, Control };

struct WindowRecord {
    std::uint32_t id = 0;
    WindowRole role = WindowRole::TopLevel;
    WNDPROC procedure = nullptr;        // top-level windows
    DLGPROC dialogProcedure = nullptr;  // dialogs
    std::wstring className;
    HICON icon;          // the class's
    std::wstring title;  // a control's text
    DWORD style = 0;
    bool visible = false;
    bool invalid = false;
    bool destroying = false;  // WM_DESTROY is being sent
    Surface surface;          // framebuffer of a top-level window or a dialog
    // The surface's pixels as ViewOf checked them when the surface was made or put back: what
    // GetDC gives its context to draw on. ShowSurface sets it.
    PixelView framebuffer;
    HWND owner;  // a dialog's owner, a control's dialog

    // Dialogs: place on the owner's client area in pixels, and the modal loop's state.
    int x = 0;
    int y = 0;
    bool ended = false;
    std::intptr_t result = 0;

    // Controls: kind, id and box in pixels relative to the dialog; an icon's resource id.
    DialogItemKind itemKind = DialogItemKind::Static;
    int controlId = -1;
    RECT box;
    int iconId = 0;
};

// The handle FindWindowW gives for the window of another running copy of the program.
constexpr std::uint32_t kOtherCopyWindowId = 0xFFFFFFFFu;

namespace window_table {
// The classes registered, in order (window.cpp).
extern std::vector<WindowClass> gClasses;
// Every record by id - 1; null once destroyed (window.cpp).
extern std::vector<std::unique_ptr<WindowRecord>> gRecordsById;
}  // namespace window_table

// The live record of a handle, or null for a null, stale or other-copy handle. Looked up on
// every drawing call and message, so here in full.
inline WindowRecord* FindWindowRecord(HWND window) {
    const std::uint32_t index = window.id - 1u;  // the null handle wraps round to the largest
    const auto& records = window_table::gRecordsById;
    return index < records.size() ? records[index].get() : nullptr;
}

// Checks the record's surface and keeps the view of it that GetDC gives; after the surface is
// made or put back.
inline void ShowSurface(WindowRecord& record) {
    record.framebuffer = ViewOf(record.surface);
}

// The framebuffer of a top-level window or a dialog; null for anything else.
inline Surface* WindowSurface(HWND window) {
    WindowRecord* w = FindWindowRecord(window);
    return w != nullptr && w->role != WindowRole::Control ? &w->surface : nullptr;
}
// The same as the checked view a device context draws on.
inline const PixelView* WindowFramebuffer(HWND window) {
    const WindowRecord* w = FindWindowRecord(window);
    return w != nullptr && w->role != WindowRole::Control ? &w->framebuffer : nullptr;
}

// Live records in creation order; destroyed ones are gone.
const std::vector<WindowRecord*>& LiveWindows();
// Adds a record (its id is set here) and returns it. The pointer stays valid until the
// window is destroyed.
WindowRecord* AddWindowRecord(WindowRecord record);
// Drops a record without sending anything (the window's timers go with it).
void RemoveWindowRecord(HWND window);
// Forgets every window and class (ResetPlatform).
void ForgetWindows();
// A window or dialog procedure is running (the thread is inside a handler).
bool ProcedureRunning();
// A dialog is open: its modal loop is running.
bool DialogOpen();
// The window has been painted (BeginPaint).
void ValidateWindow(HWND window);
