// The meeting point of the program and the page's script. The page calls the Web*
// functions while the game waits or sleeps (never while a handler runs: there is one thread).
#include "platform/web/page_bridge.h"

#include <emscripten.h>
#include <string>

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

void TellPageGameEnded(int status) {
    PageGameEnded(status);
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void WebStylusDown(int x, int y) {
    if (WebBackend* backend = RunningBackend()) {
        backend->StylusDown(x, y);
    }
}

EMSCRIPTEN_KEEPALIVE void WebStylusUp() {
    if (WebBackend* backend = RunningBackend()) {
        backend->StylusUp();
    }
}

EMSCRIPTEN_KEEPALIVE void WebKey(int down, int virtualKey) {
    if (WebBackend* backend = RunningBackend()) {
        backend->Key(down != 0, static_cast<UINT>(virtualKey));
    }
}

// The practice tools turned on or off by the page's switch.
EMSCRIPTEN_KEEPALIVE void WebPractice(int on) {
    if (WebBackend* backend = RunningBackend()) {
        backend->SetPractice(on != 0);
    }
}

// One of the practice tools: 0 pause (and go on), 1 step, 2 rewind.
EMSCRIPTEN_KEEPALIVE void WebTool(int tool) {
    WebBackend* backend = RunningBackend();
    if (backend && tool >= 0 && tool <= 2) {
        backend->UseTool(static_cast<PracticeTool>(tool));
    }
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
