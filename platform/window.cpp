// The window manager: classes, top-level windows, their procedures and repaint state.
//
// Every top-level window has a 240 x 294 framebuffer, black at first. Dialogs and their
// controls live in the same table (dialog.cpp builds them); a dialog's procedure answers
// messages sent to it, a control has no procedure.
#include "platform/window.h"

#include <memory>

#include "platform/dialog_redraw.h"
#include "platform/gdi_objects.h"
#include "platform/installed_backend.h"
#include "platform/machine_parts.h"
#include "platform/queue_hooks.h"
#include "platform/window_table.h"

namespace {

struct WindowClass {
    std::wstring name;
    WNDPROC procedure = nullptr;
    HICON icon;
};

std::vector<WindowClass> classes;
std::vector<WindowRecord*> liveRecords;

// Window and dialog procedures running now, one inside another.
int proceduresRunning = 0;

struct ProcedureRuns {
    ProcedureRuns() { ++proceduresRunning; }
    ~ProcedureRuns() { --proceduresRunning; }
    ProcedureRuns(const ProcedureRuns&) = delete;
    ProcedureRuns& operator=(const ProcedureRuns&) = delete;
};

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
    return i == a.size() && b[i] == 0;
}

const WindowClass* FindClass(LPCWSTR name) {
    for (const WindowClass& c : classes) {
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
    if (w->role == WindowRole::Control) {
        return FindWindowRecord(w->owner);
    }
    return nullptr;
}

}  // namespace

namespace window_table {
std::vector<std::unique_ptr<WindowRecord>> gRecordsById;
}  // namespace window_table

using window_table::gRecordsById;

const std::vector<WindowRecord*>& LiveWindows() {
    return liveRecords;
}

WindowRecord* AddWindowRecord(WindowRecord record) {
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
    classes.clear();
    proceduresRunning = 0;
}

namespace {

// A record's fields, its pixels among them; the id is the place it is written at.
void WriteRecord(ImageWriter& out, const WindowRecord& w) {
    out.Value(w.role);
    out.Value(w.procedure);
    out.Value(w.dialogProcedure);
    out.Text(w.className);
    out.Text(w.title);
    out.Value(w.icon);
    out.Value(w.style);
    out.Value(w.visible);
    out.Value(w.invalid);
    out.Value(w.destroying);
    out.Value(w.surface.width);
    out.Value(w.surface.height);
    out.Values(w.surface.pixels.data(), w.surface.pixels.size());
    out.Value(w.owner);
    out.Value(w.x);
    out.Value(w.y);
    out.Value(w.ended);
    out.Value(w.result);
    out.Value(w.itemKind);
    out.Value(w.controlId);
    out.Value(w.box);
    out.Value(w.iconId);
}

// Into the record as it is, so that its surface keeps its buffer when the size is the same.
void ReadRecord(ImageReader& in, WindowRecord& w) {
    w.role = in.Value<WindowRole>();
    w.procedure = in.Value<WNDPROC>();
    w.dialogProcedure = in.Value<DLGPROC>();
    in.Text(&w.className);
    in.Text(&w.title);
    w.icon = in.Value<HICON>();
    w.style = in.Value<DWORD>();
    w.visible = in.Value<bool>();
    w.invalid = in.Value<bool>();
    w.destroying = in.Value<bool>();
    w.surface.width = in.Value<int>();
    w.surface.height = in.Value<int>();
    in.Values(&w.surface.pixels, SIZE_MAX);
    ShowSurface(w);
    w.owner = in.Value<HWND>();
    w.x = in.Value<int>();
    w.y = in.Value<int>();
    w.ended = in.Value<bool>();
    w.result = in.Value<std::intptr_t>();
    w.itemKind = in.Value<DialogItemKind>();
    w.controlId = in.Value<int>();
    w.box = in.Value<RECT>();
    w.iconId = in.Value<int>();
}

}  // namespace

void WriteWindows(ImageWriter& out) {
    out.Value(static_cast<std::uint64_t>(classes.size()));
    for (const WindowClass& c : classes) {
        out.Text(c.name);
        out.Value(c.procedure);
        out.Value(c.icon);
    }
    // Every id handed out, the destroyed ones as gaps: the next window gets the same id.
    out.Value(static_cast<std::uint64_t>(gRecordsById.size()));
    for (const auto& record : gRecordsById) {
        out.Value(record != nullptr);
        if (record) {
            WriteRecord(out, *record);
        }
    }
    out.Value(static_cast<std::uint64_t>(liveRecords.size()));
    for (const WindowRecord* w : liveRecords) {
        out.Value(w->id);
    }
}

void ReadWindows(ImageReader& in) {
    classes.resize(in.Count(1, SIZE_MAX));
    for (WindowClass& c : classes) {
        in.Text(&c.name);
        c.procedure = in.Value<WNDPROC>();
        c.icon = in.Value<HICON>();
    }
    const std::size_t ids = in.Count(1, SIZE_MAX);
    gRecordsById.resize(ids);
    for (std::size_t i = 0; i < ids; ++i) {
        auto& record = gRecordsById[i];
        if (!in.Value<bool>()) {
            record.reset();
            continue;
        }
        if (!record) {
            record = std::make_unique<WindowRecord>();
        }
        record->id = static_cast<std::uint32_t>(i + 1);
        ReadRecord(in, *record);
    }
    liveRecords.clear();
    for (std::size_t n = in.Count(sizeof(std::uint32_t), SIZE_MAX); n > 0; --n) {
        if (WindowRecord* w = FindWindowRecord(HWND(in.Value<std::uint32_t>()))) {
            liveRecords.push_back(w);
        }
    }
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
    classes.push_back(
        WindowClass{windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->hIcon});
    return static_cast<WORD>(classes.size());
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
    WindowRecord* added = AddWindowRecord(std::move(record));
    ShowSurface(*added);
    const HWND window(added->id);
    if (Backend* backend = InstalledBackend()) {
        backend->WindowCreated(window, windowClass->name.c_str(), title ? title : L"");
    }
    const LRESULT created = SendMessageW(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(param));
    if (!FindWindowRecord(window)) {
        return nullptr;  // the procedure destroyed it
    }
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
    if (!w || w->role != WindowRole::TopLevel || w->destroying) {
        return FALSE;
    }
    w->destroying = true;
    SendMessageW(window, WM_DESTROY, 0, 0);
    RemoveWindowRecord(window);
    if (Backend* backend = InstalledBackend()) {
        backend->WindowDestroyed(window);
    }
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return FindWindowRecord(window) || window.id == kOtherCopyWindowId ? TRUE : FALSE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_PAINT:
            ValidateWindow(window);
            return 0;
        default:
            return 0;
    }
}

HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
    for (const WindowRecord* w : liveRecords) {
        if (w->role == WindowRole::TopLevel &&
            (!className || SameIgnoringCase(w->className, className)) &&
            (!title || SameIgnoringCase(w->title, title))) {
            return HWND(w->id);
        }
    }
    Backend* backend = InstalledBackend();
    if (backend && className && title && backend->OtherCopyRunning(className, title)) {
        return HWND(kOtherCopyWindowId);
    }
    return nullptr;
}

BOOL SetForegroundWindow(HWND window) {
    Backend* backend = InstalledBackend();
    if (window.id == kOtherCopyWindowId) {
        return backend && backend->RaiseOtherCopy() ? TRUE : FALSE;
    }
    WindowRecord* w = FindWindowRecord(window);
    if (!w) {
        return FALSE;
    }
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
    w->visible = command != SW_HIDE;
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
        SendMessageW(window, WM_PAINT, 0, 0);
    }
    return TRUE;
}

bool ProcedureRunning() {
    return proceduresRunning != 0;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = FindWindowRecord(window);
    if (!w) {
        return 0;
    }
    const ProcedureRuns runs;
    switch (w->role) {
        case WindowRole::TopLevel:
            return w->procedure(window, message, wParam, lParam);
        case WindowRole::Dialog:
            return w->dialogProcedure ? w->dialogProcedure(window, message, wParam, lParam) : 0;
        case WindowRole::Control:
            return 0;
    }
    return 0;
}
