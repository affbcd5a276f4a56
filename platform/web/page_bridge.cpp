// The meeting point of the program and the page's script. The page calls the Web*
// functions while the game waits or sleeps (never while a handler runs: there is one thread).
#include "platform/web/page_bridge.h"

#include <emscripten.h>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/inspect.h"
#include "platform/toolkit/state_dump.h"
#include "platform/web/web_main.h"

// clang-format off
EM_ASYNC_JS(void, PageWait, (double timeoutMs), {
    await new Promise((resolve) => {
        let timer = 0;
        const wake = () => {
            clearTimeout(timer);
            Module["wakeGame"] = null;
            resolve();
        };
        Module["wakeGame"] = wake;
        if (timeoutMs >= 0) {
            timer = setTimeout(wake, timeoutMs);
        }
    });
});

EM_JS(void, PageWake, (), {
    if (Module["wakeGame"]) {
        Module["wakeGame"]();
    }
});

EM_JS(void, PageRequestFrame, (), {
    Module["requestFrame"]();
});

EM_JS(int, PageHiddenNow, (), {
    return document.visibilityState === "hidden" ? 1 : 0;
});

EM_JS(void, PageMenuFocus, (const char* name), {
    Module["menuFocus"](UTF8ToString(name));
});

EM_JS(void, PageGameEnded, (int status), {
    Module["gameEnded"](status);
});
// clang-format on

void WaitForPage(std::optional<std::uint64_t> timeoutMs) {
    PageWait(timeoutMs ? static_cast<double>(*timeoutMs) : -1.0);
}

void WakeGame() {
    PageWake();
}

void RequestFrame() {
    PageRequestFrame();
}

bool PageHidden() {
    return PageHiddenNow() != 0;
}

void TellPageMenuFocus(const std::string& name) {
    PageMenuFocus(name.c_str());
}

void TellPageGameEnded(int status) {
    PageGameEnded(status);
}

namespace {

std::uint64_t Age(int ageMs) {
    return ageMs > 0 ? static_cast<std::uint64_t>(ageMs) : 0;
}

}  // namespace

extern "C" {

// Each input comes with its age: how many milliseconds ago the page's event was made.
EMSCRIPTEN_KEEPALIVE void WebStylusDown(int x, int y, int ageMs) {
    if (WebBackend* backend = RunningBackend()) {
        backend->StylusDown(x, y, Age(ageMs));
    }
}

EMSCRIPTEN_KEEPALIVE void WebStylusUp(int ageMs) {
    if (WebBackend* backend = RunningBackend()) {
        backend->StylusUp(Age(ageMs));
    }
}

// A key of the page's or a button of a controller (controller 1): one of the five game keys,
// or Escape, the keyboard's or a controller's way back, which the game never gets (the page
// hands it the five keys only): it works the menus and quits from play.
EMSCRIPTEN_KEEPALIVE void WebKey(int down, int virtualKey, int ageMs, int controller) {
    if (WebBackend* backend = RunningBackend()) {
        const auto key = static_cast<UINT>(virtualKey);
        backend->Key(key == VK_ESCAPE ? KeyForMenus(down != 0, MenuKey::Back, controller != 0)
                                      : KeyForGame(down != 0, key, controller != 0),
                     Age(ageMs));
    }
}

// Whether a tap at the client pixel lands on a button of what shows now: the open dialog's
// push buttons, else the regions of the game's screen. The page takes such a touch for the
// game at once, never waiting to see whether it starts a gesture.
EMSCRIPTEN_KEEPALIVE int WebTapRegionAt(int x, int y) {
    const auto inside = [x, y](int left, int top, int right, int bottom) {
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    const std::vector<RECT> dialog = OpenDialogButtons();
    if (!dialog.empty()) {
        for (const RECT& r : dialog) {
            if (inside(r.left, r.top, r.right - 1, r.bottom - 1)) {
                return 1;
            }
        }
        return 0;
    }
    const TapRegionTable& regions = GameTapRegions();
    for (int i = 0; i < regions.count; ++i) {
        const TapRegionInfo& r = regions.regions[i];
        if (r.screen == *regions.screen && inside(r.left, r.top, r.right, r.bottom)) {
            return 1;
        }
    }
    return 0;
}

// The game's control-pad buttons, for the page's thumb pad: their names and centres in client
// pixels, as JSON: [{"name": "Left", "x": 12, "y": 277}, ...].
EMSCRIPTEN_KEEPALIVE const char* WebPadButtons() {
    static std::string json;
    json = "[";
    const TapRegionTable& regions = GameTapRegions();
    for (int i = 0; i < regions.count; ++i) {
        const TapRegionInfo& r = regions.regions[i];
        if (r.pad) {
            json += (json.size() > 1 ? ", " : "") + std::string("{\"name\": \"") + r.name +
                    "\", \"x\": " + std::to_string((r.left + r.right) / 2) +
                    ", \"y\": " + std::to_string((r.top + r.bottom) / 2) + "}";
        }
    }
    json += "]";
    return json.c_str();
}

// Whether the screen showing now has the control pad, with no dialog over it.
EMSCRIPTEN_KEEPALIVE int WebPadShown() {
    if (!OpenDialogButtons().empty()) {
        return 0;
    }
    const TapRegionTable& regions = GameTapRegions();
    for (int i = 0; i < regions.count; ++i) {
        if (regions.regions[i].pad && regions.regions[i].screen == *regions.screen) {
            return 1;
        }
    }
    return 0;
}

// The practice tools turned on or off by the page's switch.
EMSCRIPTEN_KEEPALIVE void WebPractice(int on) {
    if (WebBackend* backend = RunningBackend()) {
        backend->SetPractice(on != 0);
    }
}

// A button of the practice tools pressed (down 1) or let go (0): the tool by its number
// (practice_tool.h), and for a point its slot.
EMSCRIPTEN_KEEPALIVE void WebToolButton(int down, int tool, int slot) {
    WebBackend* backend = RunningBackend();
    if (backend && tool >= 0 && tool <= static_cast<int>(PracticeTool::GoToPoint)) {
        backend->ToolButton(down != 0, {static_cast<PracticeTool>(tool), slot});
    }
}

// A key pressed or let go, by its place (its USB usage): 1 when the practice tools took it.
EMSCRIPTEN_KEEPALIVE int WebPracticeKey(int down, int usage, int shift, int repeat) {
    WebBackend* backend = RunningBackend();
    return backend && backend->PracticeKey(down != 0, usage, shift != 0, repeat != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void WebPageVisible(int visible) {
    if (WebBackend* backend = RunningBackend()) {
        backend->PageVisible(visible != 0);
    }
}

// The RGBA picture to show, or 0 when it has not changed.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* WebFrame() {
    WebBackend* backend = RunningBackend();
    return backend ? backend->TakeFrame() : nullptr;
}

// The game time, in milliseconds.
EMSCRIPTEN_KEEPALIVE double WebGameMs() {
    return static_cast<double>(LogicalNow());
}

// The game's whole record as the headless runner's JSON dump.
EMSCRIPTEN_KEEPALIVE const char* WebStateJson() {
    static std::string json;
    json = StateDumpJson(GameFields());
    return json.c_str();
}

}  // extern "C"
