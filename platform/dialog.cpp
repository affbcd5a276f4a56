// Modal dialogs built from templates: icons, static texts and push buttons on a white face,
// drawn on the dialog's own surface and shown over the owner.
//
// The modal loop takes every message: input goes to the dialog (a press on a push button,
// Enter for IDOK; anything else is dropped), all other messages are dispatched as usual, so
// the owner's timers, posted messages and repaints go on while the dialog is open. Press
// positions are the owner's client coordinates, as the input comes to the owner.
#include "platform/dialog.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/dialog_redraw.h"
#include "platform/installed_backend.h"
#include "platform/queue.h"
#include "platform/queue_hooks.h"
#include "platform/resource_lookup.h"
#include "platform/surface_drawing.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform/window_table.h"

namespace {

// These are surface pixels, 0x00RRGGBB. The greys here read the same in COLORREF order, but a
// tinted colour would not.
constexpr std::uint32_t kFaceColour = 0xFFFFFF;
constexpr std::uint32_t kFrameColour = 0x000000;
constexpr std::uint32_t kInnerFrameColour = 0x404040;
constexpr std::uint32_t kTextColour = 0x000000;
constexpr std::uint32_t kButtonFace = 0xC0C0C0;
constexpr std::uint32_t kButtonLight = 0xFFFFFF;
constexpr std::uint32_t kButtonShadow = 0x808080;

// The handheld's dialog font measures 6 x 12; its metrics lay a dialog out even when the
// program was built without fonts (its texts are then not drawn).
constexpr int kFallbackAverageWidth = 6;
constexpr int kFallbackHeight = 12;

// Converts template units to pixels: four units span the average character width and eight the
// font height. With the 6 x 12 fallback, 40 units across give 40 * 6 / 4 = 60 pixels and 14 down
// give 14 * 12 / 8 = 21. The product is taken before the division, so only the final result is
// truncated.
struct DialogUnits {
    int averageWidth;
    int height;

    int X(int du) const { return du * averageWidth / 4; }
    int Y(int du) const { return du * height / 8; }
};

DialogUnits CurrentDialogUnits() {
    if (const FontResource* font = DialogFont()) {
        return {font->averageWidth, font->height};
    }
    return {kFallbackAverageWidth, kFallbackHeight};
}

// Each range also takes in the message between its ends: WM_KEYUP in the first, WM_LBUTTONDOWN in
// the second. WM_TIMER and WM_PAINT lie outside both, so the modal loop still dispatches them.
bool IsInput(UINT message) {
    return (message >= WM_KEYDOWN && message <= WM_CHAR) ||
           (message >= WM_MOUSEMOVE && message <= WM_LBUTTONUP);
}

bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A rectangle narrower than twice the inset comes out inverted; DrawOutline draws nothing for such
// a one.
RECT Inset(const RECT& r, int by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// A 1-pixel outline just inside the rectangle, top and left in one colour, bottom and right
// in another.
void DrawOutline(Surface& s, const RECT& r, std::uint32_t topLeft, std::uint32_t bottomRight) {
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    FillSurfaceRect(s, RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
    FillSurfaceRect(s, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
    // Drawn after the top and left edges, so the bottom-left and top-right corners take the
    // bottomRight colour.
    FillSurfaceRect(s, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    FillSurfaceRect(s, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// Prefers a 32 x 32 image and otherwise falls back to the first one; null when the icon holds no
// images.
const IconImage* PickIconImage(const IconResource& icon) {
    for (int i = 0; i < icon.imageCount; ++i) {
        if (icon.images[i].width == 32 && icon.images[i].height == 32) {
            return &icon.images[i];
        }
    }
    return icon.imageCount > 0 ? &icon.images[0] : nullptr;
}

// The icon scaled to fit the box, keeping its shape, centred.
void DrawIconControl(Surface& s, const WindowRecord& control) {
    const IconResource* icon = FindIconResource(control.iconId);
    const IconImage* image = icon ? PickIconImage(*icon) : nullptr;
    if (!image || image->width <= 0 || image->height <= 0) {
        return;
    }
    const RECT& box = control.box;
    const int boxWidth = box.right - box.left;
    const int boxHeight = box.bottom - box.top;
    // Tries the full box width first, then falls back to the full height if the result is too
    // tall. A 32 x 32 image in a 30 x 24 box first gives 30 x 30, then 24 x 24, which is drawn 3
    // pixels in from the left.
    int width = boxWidth;
    int height = image->height * boxWidth / image->width;
    if (height > boxHeight) {
        height = boxHeight;
        width = image->width * boxHeight / image->height;
    }
    DrawSurfaceIcon(s, *image, box.left + (boxWidth - width) / 2,
                    box.top + (boxHeight - height) / 2, width, height);
}

void DrawButtonControl(Surface& s, const WindowRecord& control, const FontResource* font) {
    const RECT& box = control.box;
    FillSurfaceRect(s, box, kButtonFace);
    DrawOutline(s, box, kFrameColour, kFrameColour);
    // Light above and dark below, one pixel inside the black frame, make the button look raised.
    DrawOutline(s, Inset(box, 1), kButtonLight, kButtonShadow);
    if (font) {
        RECT text = box;
        // Centres the text line vertically: a 21-pixel box and a 12-pixel font move it down by 4.
        // A font taller than the box starts at the top edge instead of above it.
        text.top += std::max(0, (box.bottom - box.top - font->height) / 2);
        DrawSurfaceText(s, *font, control.title.c_str(), text, DT_CENTER, kTextColour);
    }
}

// Control ids are matched within one dialog only, so two open dialogs may use the same id. If a
// dialog repeats an id, the first match in LiveWindows order is taken.
WindowRecord* FindControl(HWND dialog, int id) {
    for (WindowRecord* w : LiveWindows()) {
        if (w->role == WindowRole::Control && w->owner == dialog && w->controlId == id) {
            return w;
        }
    }
    return nullptr;
}

// x and y are the owner's client coordinates, while control boxes are relative to the dialog, so
// its position is subtracted. A press at (70, 90) on a dialog at (20, 60) is tested as (50, 30).
const WindowRecord* ButtonAt(const WindowRecord& dialog, int x, int y) {
    for (const WindowRecord* w : LiveWindows()) {
        if (w->role == WindowRole::Control && w->owner == HWND(dialog.id) && w->visible &&
            w->itemKind == DialogItemKind::Button && Inside(w->box, x - dialog.x, y - dialog.y)) {
            return w;
        }
    }
    return nullptr;
}

// Registers the dialog before its controls, because each control stores the dialog's handle as its
// owner. That owner field is the sole link between them, and FindControl, ButtonAt, RedrawDialog
// and RemoveDialog all search by it.
HWND BuildDialog(LPCDLGTEMPLATEW tmpl, HWND owner, DLGPROC procedure) {
    const DialogUnits units = CurrentDialogUnits();
    WindowRecord dialog;
    dialog.role = WindowRole::Dialog;
    dialog.dialogProcedure = procedure;
    dialog.title = tmpl->caption ? tmpl->caption : L"";
    dialog.style = tmpl->style;
    dialog.visible = true;
    dialog.owner = owner;
    dialog.x = units.X(tmpl->x);
    dialog.y = units.Y(tmpl->y);
    dialog.surface.width = std::max(0, units.X(tmpl->cx));
    dialog.surface.height = std::max(0, units.Y(tmpl->cy));
    dialog.surface.pixels.assign(
        static_cast<std::size_t>(dialog.surface.width) * dialog.surface.height, kFaceColour);
    // The local record is moved from here, so later steps go through the added record and its
    // handle.
    WindowRecord* added = AddWindowRecord(std::move(dialog));
    ShowSurface(*added);
    const HWND handle(added->id);

    // A template without an item array gives a dialog with no controls.
    for (int i = 0; tmpl->items && i < tmpl->itemCount; ++i) {
        const DialogItemResource& item = tmpl->items[i];
        WindowRecord control;
        control.role = WindowRole::Control;
        control.owner = handle;
        control.visible = true;
        control.itemKind = item.kind;
        control.controlId = item.id;
        control.title = item.text ? item.text : L"";
        control.iconId = item.iconId;
        // Position and size are converted separately, so controls of equal cx get equal pixel
        // widths wherever they stand. At 6 pixels per character, x = 1 and cx = 1 give a right
        // edge of 1 + 1 = 2, where converting the sum of 2 units would give 3.
        control.box = RECT{units.X(item.x), units.Y(item.y), units.X(item.x) + units.X(item.cx),
                           units.Y(item.y) + units.Y(item.cy)};
        AddWindowRecord(std::move(control));
    }
    return handle;
}

void RemoveDialog(HWND dialog) {
    // Handles are gathered first, so that no record is removed while LiveWindows is being walked.
    std::vector<HWND> controls;
    for (const WindowRecord* w : LiveWindows()) {
        if (w->role == WindowRole::Control && w->owner == dialog) {
            controls.push_back(HWND(w->id));
        }
    }
    for (HWND control : controls) {
        RemoveWindowRecord(control);
    }
    RemoveWindowRecord(dialog);
}

// Input while the dialog is open: a press on a push button or Enter becomes a command.
void RouteInput(HWND dialog, const MSG& m) {
    const WindowRecord* record = FindWindowRecord(dialog);
    if (!record) {
        return;
    }
    if (m.message == WM_LBUTTONDOWN) {
        // The press position is packed into lParam, x in the low word and y in the high word.
        const int x = LOWORD(static_cast<std::uintptr_t>(m.lParam));
        const int y = HIWORD(static_cast<std::uintptr_t>(m.lParam));
        if (const WindowRecord* button = ButtonAt(*record, x, y)) {
            // The command carries the button's id in wParam and its handle value in lParam, so the
            // procedure can tell a press from Enter, which sends 0 there.
            SendMessageW(dialog, WM_COMMAND, static_cast<WORD>(button->controlId),
                         static_cast<LPARAM>(button->id));
        }
    } else if (m.message == WM_KEYDOWN && m.wParam == VK_RETURN) {
        // Sent whether or not the dialog has a button with the id IDOK.
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
}

// The visible push buttons of the dialog open over the main window (the newest), and that
// dialog; none when no dialog is open.
std::vector<const WindowRecord*> OpenDialogButtonRecords(const WindowRecord** dialog) {
    *dialog = nullptr;
    for (const WindowRecord* w : LiveWindows()) {
        if (w->role == WindowRole::Dialog && w->visible) {
            *dialog = w;
        }
    }
    std::vector<const WindowRecord*> buttons;
    if (*dialog == nullptr) {
        return buttons;
    }
    for (const WindowRecord* w : LiveWindows()) {
        if (w->role == WindowRole::Control && w->owner == HWND((*dialog)->id) && w->visible &&
            w->itemKind == DialogItemKind::Button) {
            buttons.push_back(w);
        }
    }
    return buttons;
}

}  // namespace

std::vector<RECT> OpenDialogButtons() {
    const WindowRecord* dialog = nullptr;
    std::vector<RECT> boxes;
    for (const WindowRecord* w : OpenDialogButtonRecords(&dialog)) {
        boxes.push_back(RECT{w->box.left + dialog->x, w->box.top + dialog->y,
                             w->box.right + dialog->x, w->box.bottom + dialog->y});
    }
    return boxes;
}

std::vector<std::string> OpenDialogButtonNames() {
    const WindowRecord* dialog = nullptr;
    std::vector<std::string> names;
    for (const WindowRecord* w : OpenDialogButtonRecords(&dialog)) {
        std::string name;
        for (const wchar_t c : w->title) {
            name += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
        }
        names.push_back(name);
    }
    return names;
}

// Repaints the whole surface from the records, background first and then the controls in list
// order, so a later control covers an earlier one where they overlap.
void RedrawDialog(WindowRecord& dialog) {
    Surface& s = dialog.surface;
    if (s.width <= 0 || s.height <= 0) {
        return;
    }
    const RECT whole{0, 0, s.width, s.height};
    FillSurfaceRect(s, whole, kFaceColour);
    DrawOutline(s, whole, kFrameColour, kFrameColour);
    if (dialog.style & DS_MODALFRAME) {
        // An inset of 2 leaves one pixel of white face between the outer frame and this one.
        DrawOutline(s, Inset(whole, 2), kInnerFrameColour, kInnerFrameColour);
    }
    const FontResource* font = DialogFont();
    for (const WindowRecord* w : LiveWindows()) {
        if (w->role != WindowRole::Control || w->owner != HWND(dialog.id) || !w->visible) {
            continue;
        }
        switch (w->itemKind) {
            case DialogItemKind::Icon:
                DrawIconControl(s, *w);
                break;
            case DialogItemKind::Static:
                // Without a font static texts are skipped, while buttons are still drawn, only
                // without their captions.
                if (font) {
                    DrawSurfaceText(s, *font, w->title.c_str(), w->box, DT_LEFT | DT_TOP,
                                    kTextColour);
                }
                break;
            case DialogItemKind::Button:
                DrawButtonControl(s, *w, font);
                break;
        }
    }
    NotifyScreenChanged();
}

// Ends with EndDialog's result, or -1 when the template or procedure is missing, when a
// WM_QUIT arrives (it is posted again for the outer loop) or when no message can ever come.
std::intptr_t DialogBoxIndirectParamW(HINSTANCE, LPCDLGTEMPLATEW tmpl, HWND owner,
                                      DLGPROC procedure, LPARAM param) {
    // Checked before anything is built, so this return has no dialog to remove.
    if (!tmpl || !procedure) {
        return -1;
    }
    const HWND dialog = BuildDialog(tmpl, owner, procedure);
    if (WindowRecord* record = FindWindowRecord(dialog)) {
        // Drawn once before WM_INITDIALOG; a text that the procedure then changes with
        // SetDlgItemTextW is redrawn by that call.
        RedrawDialog(*record);
    }
    SendMessageW(dialog, WM_INITDIALOG, 0, param);

    std::intptr_t result = -1;
    for (;;) {
        // Looked up afresh on each pass, because a handler run by the previous message may have
        // removed the record.
        const WindowRecord* record = FindWindowRecord(dialog);
        if (!record) {
            return -1;  // the platform was reset under the dialog
        }
        // Tested before waiting, so a procedure that calls EndDialog during WM_INITDIALOG closes
        // the dialog without needing another message.
        if (record->ended) {
            result = record->result;
            break;
        }
        MSG m;
        const WaitResult waited = WaitForMessage(&m);
        if (waited == WaitResult::Quit) {
            PostQuitMessage(static_cast<int>(m.wParam));
            // Leaves result at -1 and still passes through the clean-up below.
            break;
        }
        if (waited == WaitResult::NothingCanCome) {
            break;
        }
        if (IsInput(m.message)) {
            RouteInput(dialog, m);
        } else {
            DispatchMessageW(&m);
        }
    }

    RemoveDialog(dialog);
    // The owner may have been destroyed while the dialog was open, in which case the main window
    // is repainted instead.
    const HWND repaint = FindWindowRecord(owner) ? owner : MainWindow();
    InvalidateRect(repaint, nullptr, FALSE);
    NotifyScreenChanged();
    return result;
}

// Only marks the record; the modal loop removes the dialog once the current handler has returned,
// so the handle stays usable until then. A second call returns FALSE and the first result stands.
BOOL EndDialog(HWND dialog, std::intptr_t result) {
    WindowRecord* record = FindWindowRecord(dialog);
    if (!record || record->role != WindowRole::Dialog || record->ended) {
        return FALSE;
    }
    record->ended = true;
    record->result = result;
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    const WindowRecord* control = FindControl(dialog, id);
    return control ? HWND(control->id) : nullptr;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    WindowRecord* control = FindControl(dialog, id);
    WindowRecord* record = FindWindowRecord(dialog);
    if (!control || !record) {
        return FALSE;
    }
    control->title = text ? text : L"";
    // The whole dialog is redrawn, since painting the new text over the old would leave the old
    // letters showing.
    RedrawDialog(*record);
    return TRUE;
}
