// A backend that, while the About dialog is open, notes what it shows and presses its OK
// button the first time the dialog waits for input.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/window_table.h"
#include "support/fake_backend.h"

struct AboutWatcher : FakeBackend {
    void WaitForInput(bool hasDeadline, std::uint64_t deadline) override {
        for (const WindowRecord* w : LiveWindows()) {
            if (w->role == WindowRole::Dialog && !w->ended) {
                ++dialogWaits;
                dialog = *w;
            }
            if (w->role == WindowRole::Control && w->controlId == 1007) {
                versionLine = w->title;
            }
            if (w->role == WindowRole::Control && w->controlId == IDOK) {
                okShown = w->visible;
                okBox = w->box;
            }
        }
        if (dialogWaits == 1) {
            TapAt(LogicalNow(), dialog.x + (okBox.left + okBox.right) / 2,
                  dialog.y + (okBox.top + okBox.bottom) / 2);
        }
        FakeBackend::WaitForInput(hasDeadline, deadline);
    }
    int dialogWaits = 0;
    WindowRecord dialog;
    std::wstring versionLine;
    bool okShown = false;
    RECT okBox;
};
