// The window manager: classes, top-level windows, their procedures and repaint state.
//
// Every top-level window has a 240 x 294 framebuffer, black at first. Dialogs and their
// controls live in the same table (dialog.cpp builds them); a dialog's procedure answers
// messages sent to it, a control has no procedure.
#include "platform/window.h"

#include <algorithm>
#include <memory>

#include "platform/dialog_redraw.h"
#include "platform/gdi_objects.h"
#include "platform/installed_backend.h"
#include "platform/machine_parts.h"
#include "platform/queue_hooks.h"
#include "platform/window_table.h"

namespace window_table {
std::vector<WindowClass> gClasses;
// Held through unique_ptr so that a record keeps its address when the vector grows; liveRecords
// and callers of AddWindowRecord rely on that.
std::vector<std::unique_ptr<WindowRecord>> gRecordsById;
}  // namespace window_table

using window_table::gClasses;
using window_table::gRecordsById;

namespace {

// Borrowed pointers in creation order; gRecordsById owns the records, so a pointer has to leave
// this list before its record is freed.
std::vector<WindowRecord*> liveRecords;

// Window and dialog procedures running now, one inside another.
int proceduresRunning = 0;

// Counts by scope, so every way out of SendMessageW takes its own count back. A procedure that
// sends another message makes it 2, and it returns to 1 when the inner one ends.
struct ProcedureRuns {
    ProcedureRuns() { ++proceduresRunning; }
    ~ProcedureRuns() { --proceduresRunning; }
    ProcedureRuns(const ProcedureRuns&) = delete;
    ProcedureRuns& operator=(const ProcedureRuns&) = delete;
};

// Only A to Z are folded; any other letter has to match exactly.
wchar_t FoldAscii(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c;
}

bool SameIgnoringCase(const std::wstring& a, LPCWSTR b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    // Both strings must end together: "Game" against "Games" leaves the loop at i = 4, where b
    // still has an 's', and so differs.
    return i == a.size() && b[i] == 0;
}

const WindowClass* FindClass(LPCWSTR name) {
    for (const WindowClass& c : gClasses) {
        if (SameIgnoringCase(c.name, name)) {
            return &c;
        }
    }
    return nullptr;
}

// The dialog a dialog or control belongs to.
WindowRecord* DialogOf(WindowRecord* w) {
    if (w->role == WindowRole::Dialog) {
        return w;
    }
    // A control's owner field holds its dialog's handle, so one lookup is enough; a top-level
    // window falls through to null.
    if (w->role == WindowRole::Control) {
        return FindWindowRecord(w->owner);
    }
    return nullptr;
}

}  // namespace

const std::vector<WindowRecord*>& LiveWindows() {
    return liveRecords;
}

WindowRecord* AddWindowRecord(WindowRecord record) {
    // The id is the new slot's index plus one: with three slots in use, destroyed ones included,
    // the next window gets id 4 at index 3.
    record.id = static_cast<std::uint32_t>(gRecordsById.size() + 1);
    gRecordsById.push_back(std::make_unique<WindowRecord>(std::move(record)));
    liveRecords.push_back(gRecordsById.back().get());
    return liveRecords.back();
}

void RemoveWindowRecord(HWND window) {
    WindowRecord* w = FindWindowRecord(window);
    if (!w) {
        return;
    }
    // The timers and the surface are let go while the handle still finds its record. Then the
    // pointer leaves liveRecords, and only then is the record freed; its empty slot stays so that
    // the id is not handed out again.
    ForgetWindowTimers(window);
    ForgetSurfaceOf(window);
    std::erase(liveRecords, w);
    gRecordsById[window.id - 1].reset();
}

void ForgetWindows() {
    for (const WindowRecord* w : liveRecords) {
        ForgetSurfaceOf(HWND(w->id));
    }
    liveRecords.clear();
    gRecordsById.clear();
    gClasses.clear();
    proceduresRunning = 0;
}

namespace {

void VisitClass(ImageIo& io, WindowClass& c) {
    io.Text(c.name);
    io.Field(c.procedure);
    io.Field(c.icon);
}
static_assert(SizeAsVisited<WindowClass>(48), "WindowClass changed: VisitClass must name it all");

void VisitSurface(ImageIo& io, Surface& surface) {
    io.Field(surface.width);
    io.Field(surface.height);
    io.Vector(surface.pixels);
}
static_assert(SizeAsVisited<Surface>(32), "Surface changed: VisitSurface must name each field");

// A record's fields, its pixels among them; its id is the place it is at. At rest only
// top-level windows are open: a dialog and its controls live inside the dialog's modal loop,
// so every field of theirs is at its default.
void VisitRecord(ImageIo& io, WindowRecord& w) {
    io.Fixed(w.role, WindowRole::TopLevel);
    io.Field(w.procedure);
    io.Fixed(w.dialogProcedure, DLGPROC{nullptr});
    io.Text(w.className);
    io.Field(w.icon);
    io.Text(w.title);
    io.Field(w.style);
    io.Field(w.visible);
    io.Field(w.invalid);
    io.Fixed(w.destroying, false);  // only while WM_DESTROY is sent, inside a procedure
    VisitSurface(io, w.surface);
    // framebuffer: the surface's view, taken again after a restore
    io.Fixed(w.owner, HWND{});
    io.Fixed(w.x, 0);
    io.Fixed(w.y, 0);
    io.Fixed(w.ended, false);
    io.Fixed(w.result, std::intptr_t{0});
    io.Fixed(w.itemKind, DialogItemKind::Static);
    io.Fixed(w.controlId, -1);
    io.Fixed(w.box, RECT{});
    io.Fixed(w.iconId, 0);
}
static_assert(SizeAsVisited<WindowRecord>(208),
              "WindowRecord changed: VisitRecord must name each field");

}  // namespace

// Not in the image: the live records in creation order, which is the order of their ids.
void VisitWindows(ImageIo& io) {
    io.Sequence(gClasses, VisitClass);
    // Every id handed out, the destroyed ones as gaps: the next window gets the same id.
    io.Sequence(gRecordsById, [](ImageIo& each, std::unique_ptr<WindowRecord>& record) {
        each.Owned(record, VisitRecord);
    });
    io.Rest(proceduresRunning == 0);
}

void WindowsRestored() {
    liveRecords.clear();
    for (std::size_t i = 0; i < gRecordsById.size(); ++i) {
        if (WindowRecord* w = gRecordsById[i].get()) {
            w->id = static_cast<std::uint32_t>(i + 1);
            ShowSurface(*w);
            liveRecords.push_back(w);
        }
    }
}

bool DialogOpen() {
    return std::any_of(liveRecords.begin(), liveRecords.end(),
                       [](const WindowRecord* w) { return w->role == WindowRole::Dialog; });
}

void ValidateWindow(HWND window) {
    if (WindowRecord* w = FindWindowRecord(window)) {
        w->invalid = false;
    }
}

WORD RegisterClassW(const WNDCLASSW* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc ||
        windowClass->lpszClassName[0] == 0 || FindClass(windowClass->lpszClassName)) {
        return 0;
    }
    gClasses.push_back(
        WindowClass{windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->hIcon});
    return static_cast<WORD>(gClasses.size());
}

// The size and place asked for are ignored: every window gets the handheld's client area.
// WM_CREATE carries the creation parameter in lParam.
HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR title, DWORD style, int, int, int, int, HWND,
                     HMENU, HINSTANCE, void* param) {
    const WindowClass* windowClass = className ? FindClass(className) : nullptr;
    if (!windowClass) {
        return nullptr;
    }
    WindowRecord record;
    record.role = WindowRole::TopLevel;
    record.procedure = windowClass->procedure;
    record.className = windowClass->name;
    record.icon = windowClass->icon;
    record.title = title ? title : L"";
    record.style = style;
    record.visible = (style & WS_VISIBLE) != 0;
    record.invalid = true;
    record.surface.width = kClientWidth;
    record.surface.height = kClientHeight;
    record.surface.pixels.assign(kClientWidth * kClientHeight, 0u);
    // The local record has been moved from, so everything below works on the stored one.
    WindowRecord* added = AddWindowRecord(std::move(record));
    ShowSurface(*added);
    // Kept by value because the procedure may destroy the window during WM_CREATE, which frees the
    // record behind the added pointer. That is why the handle is looked up again after the
    // message.
    const HWND window(added->id);
    // The backend hears of the window before its procedure does, so whatever WM_CREATE sets off
    // concerns a window already announced.
    if (Backend* backend = InstalledBackend()) {
        backend->WindowCreated(window, windowClass->name.c_str(), title ? title : L"");
    }
    const LRESULT created = SendMessageW(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(param));
    if (!FindWindowRecord(window)) {
        return nullptr;  // the procedure destroyed it
    }
    // A procedure refuses the window by returning -1. It goes through DestroyWindow, so it still
    // receives WM_DESTROY and the backend is told that the window is gone.
    if (created == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

// Dialogs end with EndDialog and controls with their dialog; only top-level windows are
// destroyed here.
BOOL DestroyWindow(HWND window) {
    WindowRecord* w = FindWindowRecord(window);
    // The destroying flag stops a procedure that calls DestroyWindow again from within WM_DESTROY:
    // the inner call returns FALSE instead of sending the message once more.
    if (!w || w->role != WindowRole::TopLevel || w->destroying) {
        return FALSE;
    }
    w->destroying = true;
    // The record is still in place here, so the procedure can use its handle while it cleans up.
    // The backend is told last, when the handle no longer finds anything.
    SendMessageW(window, WM_DESTROY, 0, 0);
    RemoveWindowRecord(window);
    if (Backend* backend = InstalledBackend()) {
        backend->WindowDestroyed(window);
    }
    return TRUE;
}

BOOL IsWindow(HWND window) {
    // The other copy's window has no record in this table, so its reserved id is tested
    // separately.
    return FindWindowRecord(window) || window.id == kOtherCopyWindowId ? TRUE : FALSE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_PAINT:
            // Without this, a procedure that passes WM_PAINT on would leave its window invalid and
            // be asked to paint again.
            ValidateWindow(window);
            return 0;
        default:
            return 0;
    }
}

HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
    // This process's windows come first, the oldest match winning; a null class or title matches
    // any. Dialogs and controls are not found.
    for (const WindowRecord* w : liveRecords) {
        if (w->role == WindowRole::TopLevel &&
            (!className || SameIgnoringCase(w->className, className)) &&
            (!title || SameIgnoringCase(w->title, title))) {
            return HWND(w->id);
        }
    }
    Backend* backend = InstalledBackend();
    // The other copy is looked for only when nothing here matched and both names are given.
    if (backend && className && title && backend->OtherCopyRunning(className, title)) {
        return HWND(kOtherCopyWindowId);
    }
    return nullptr;
}

BOOL SetForegroundWindow(HWND window) {
    Backend* backend = InstalledBackend();
    // Tested before the table lookup, which finds no record for this id.
    if (window.id == kOtherCopyWindowId) {
        return backend && backend->RaiseOtherCopy() ? TRUE : FALSE;
    }
    WindowRecord* w = FindWindowRecord(window);
    if (!w) {
        return FALSE;
    }
    // A dialog or control counts as success, but the backend is not asked to raise it.
    if (backend && w->role == WindowRole::TopLevel) {
        backend->RaiseWindow(window);
    }
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    WindowRecord* w = FindWindowRecord(window);
    if (!w || !rect) {
        return FALSE;
    }
    // A control's box is relative to its dialog, so only its size is reported: a box from (10, 20)
    // to (50, 35) gives 0, 0, 40, 15.
    if (w->role == WindowRole::Control) {
        *rect = RECT{0, 0, w->box.right - w->box.left, w->box.bottom - w->box.top};
    } else {
        *rect = RECT{0, 0, w->surface.width, w->surface.height};
    }
    return TRUE;
}

// The whole window is marked: the rectangle is not kept. Dialogs are redrawn by the platform
// itself and so never wait for WM_PAINT.
BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
    WindowRecord* w = FindWindowRecord(window);
    if (!w) {
        return FALSE;
    }
    // A control is drawn as part of its dialog's surface, so a change to one redraws the whole
    // dialog.
    if (WindowRecord* dialog = DialogOf(w)) {
        RedrawDialog(*dialog);
    } else {
        w->invalid = true;
    }
    return TRUE;
}

// Returns whether the window was visible before.
BOOL ShowWindow(HWND window, int command) {
    WindowRecord* w = FindWindowRecord(window);
    if (!w) {
        return FALSE;
    }
    const bool wasVisible = w->visible;
    // Any command but SW_HIDE shows the window.
    w->visible = command != SW_HIDE;
    // Nothing is redrawn when the state stays the same. A top-level window keeps its pixels and
    // its invalid flag either way; only the screen change is counted.
    if (wasVisible != w->visible) {
        if (WindowRecord* dialog = DialogOf(w)) {
            RedrawDialog(*dialog);
        } else {
            NotifyScreenChanged();
        }
    }
    return wasVisible ? TRUE : FALSE;
}

// A dialog or control: redraws the dialog. A top-level window: paints it now if invalid.
BOOL UpdateWindow(HWND window) {
    WindowRecord* w = FindWindowRecord(window);
    if (!w) {
        return FALSE;
    }
    if (WindowRecord* dialog = DialogOf(w)) {
        RedrawDialog(*dialog);
    } else if (w->invalid) {
        // Goes straight to the procedure, past the queue. The flag is not cleared here: the window
        // stays invalid unless the handler validates it, by BeginPaint or DefWindowProcW.
        SendMessageW(window, WM_PAINT, 0, 0);
    }
    return TRUE;
}

bool ProcedureRunning() {
    return proceduresRunning != 0;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A stale or null handle gives 0, the same as a procedure that returns 0, so callers that need
    // the difference look the handle up themselves.
    WindowRecord* w = FindWindowRecord(window);
    if (!w) {
        return 0;
    }
    const ProcedureRuns runs;
    switch (w->role) {
        case WindowRole::TopLevel:
            // The procedure may destroy its own window, so w must not be used once this call
            // returns.
            return w->procedure(window, message, wParam, lParam);
        case WindowRole::Dialog:
            return w->dialogProcedure ? w->dialogProcedure(window, message, wParam, lParam) : 0;
        case WindowRole::Control:
            return 0;
    }
    return 0;
}
