// The one thread's message queue and timers on the logical clock.
//
// Three queues, taken in this order: posted messages (WM_QUIT among them), input, then timer
// ticks; WM_PAINT is made up on the spot for an invalid window between input and ticks. A
// timer has at most one tick waiting; the ticks are appended when the queue is examined.
#include "platform/queue.h"

#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/installed_backend.h"
#include "platform/machine_parts.h"
#include "platform/queue_hooks.h"
#include "platform/queue_state.h"
#include "platform/window.h"
#include "platform/window_table.h"

QueueState gQueue;

namespace {

struct Filter {
    HWND window;
    UINT min = 0;
    UINT max = 0;

    bool TakesAll() const { return !window && min == 0 && max == 0; }
    bool Matches(const MSG& m) const {
        if (window && m.hwnd != window) {
            return false;
        }
        return (min == 0 && max == 0) || (m.message >= min && m.message <= max);
    }
};

std::vector<Timer*> dueScratch;  // kept to avoid an allocation per examination
bool waitingForInput = false;

// The earliest time a running timer without a waiting tick falls due, worked out again only
// after the timers changed: the queue is examined several times for every message.
bool earliestKnown = false;
bool anyDue = false;
std::uint64_t earliestDue = 0;

void TimersChanged() {
    earliestKnown = false;
}

// Works out the earliest due time again.
[[gnu::noinline]] void FindEarliestDue() {
    anyDue = false;
    for (const Timer& t : gQueue.timers) {
        if (t.running && !t.tickWaiting && (!anyDue || t.due < earliestDue)) {
            earliestDue = t.due;
            anyDue = true;
        }
    }
    earliestKnown = true;
}

// When the next tick can come: false when no timer can tick.
bool NextDueTime(std::uint64_t* due) {
    if (!earliestKnown) {
        FindEarliestDue();
    }
    *due = earliestDue;
    return anyDue;
}

void FillMessage(MSG& m, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<DWORD>(LogicalNow());
    m.pt = POINT{};
}

// Field by field: a message queued a moment ago was written so, and is read back fastest so.
void CopyMessage(MSG* out, const MSG& m) {
    out->hwnd = m.hwnd;
    out->message = m.message;
    out->wParam = m.wParam;
    out->lParam = m.lParam;
    out->time = m.time;
    out->pt.x = m.pt.x;
    out->pt.y = m.pt.y;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m;
    FillMessage(m, window, message, wParam, lParam);
    return m;
}

Timer* FindTimer(HWND window, std::uintptr_t id) {
    for (Timer& t : gQueue.timers) {
        if (t.window == window && t.id == id) {
            return &t;
        }
    }
    return nullptr;
}

// Appends one tick for every running timer that is due and has none waiting; the earliest
// due time of the others is known after it.
[[gnu::noinline]] void AppendDueTicks(std::uint64_t now) {
    dueScratch.clear();
    anyDue = false;
    for (Timer& t : gQueue.timers) {
        if (!t.running || t.tickWaiting) {
            continue;
        }
        if (t.due <= now) {
            dueScratch.push_back(&t);
        } else if (!anyDue || t.due < earliestDue) {
            earliestDue = t.due;
            anyDue = true;
        }
    }
    if (dueScratch.size() > 1) {
        std::sort(dueScratch.begin(), dueScratch.end(), [](const Timer* a, const Timer* b) {
            return a->due != b->due ? a->due < b->due : a->startOrder < b->startOrder;
        });
    }
    for (Timer* t : dueScratch) {
        FillMessage(gQueue.ticks.Append(), t->window, WM_TIMER, t->id, 0);
        t->tickWaiting = true;
        const std::uint64_t next = t->due + t->period;
        t->due = next <= now ? now + t->period : next;  // never two ticks for one instant
    }
}

void ExamineTimers() {
    const std::uint64_t now = LogicalNow();
    std::uint64_t due = 0;
    if (NextDueTime(&due) && due <= now) {
        AppendDueTicks(now);
    }
}

void TickTaken(const MSG& tick) {
    for (auto it = gQueue.timers.begin(); it != gQueue.timers.end(); ++it) {
        if (it->window == tick.hwnd && it->id == tick.wParam) {
            it->tickWaiting = false;
            if (!it->running) {
                gQueue.timers.erase(it);
            } else if (earliestKnown && (!anyDue || it->due < earliestDue)) {
                earliestDue = it->due;  // it can tick again
                anyDue = true;
            }
            return;
        }
    }
}

[[gnu::always_inline]] inline bool TakeFrom(MessageRing& queue, const Filter& filter, bool remove,
                                            MSG* out) {
    if (filter.TakesAll()) {
        CopyMessage(out, queue.at(0));
        if (remove) {
            queue.erase(0);
        }
        return true;
    }
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (filter.Matches(queue.at(i))) {
            CopyMessage(out, queue.at(i));
            if (remove) {
                queue.erase(i);
            }
            return true;
        }
    }
    return false;
}

bool TakePaint(const Filter& filter, MSG* out) {
    for (WindowRecord* w : LiveWindows()) {
        if (!w->invalid) {
            continue;
        }
        MSG paint = MakeMessage(HWND(w->id), WM_PAINT, 0, 0);
        if (filter.Matches(paint)) {
            *out = paint;
            return true;
        }
    }
    return false;
}

// One look at the queue: the first ready message that passes the filter.
[[gnu::always_inline]] inline bool TakeReady(const Filter& filter, bool remove, MSG* out) {
    ExamineTimers();
    if (gQueue.posted.size() != 0 && TakeFrom(gQueue.posted, filter, remove, out)) {
        if (remove && out->message == WM_QUIT && !out->hwnd) {
            gQueue.quitQueued = false;
        }
        return true;
    }
    if (gQueue.input.size() != 0 && TakeFrom(gQueue.input, filter, remove, out)) {
        return true;
    }
    if (TakePaint(filter, out)) {
        return true;  // stays until the window is validated
    }
    if (gQueue.ticks.size() != 0 && TakeFrom(gQueue.ticks, filter, remove, out)) {
        if (remove) {
            TickTaken(*out);
        }
        return true;
    }
    return false;
}

// Waits until a message passing the filter is ready. False when none can ever come.
bool WaitFor(const Filter& filter, MSG* out) {
    for (;;) {
        if (TakeReady(filter, true, out)) {
            return true;
        }
        std::uint64_t deadline = 0;
        const bool hasDeadline = NextDueTime(&deadline);
        if (Backend* backend = InstalledBackend()) {
            waitingForInput = true;
            backend->WaitForInput(hasDeadline, deadline);
            waitingForInput = false;
        } else if (hasDeadline) {
            AdvanceClockTo(deadline);
        } else {
            return false;
        }
    }
}

}  // namespace

BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    if (!message) {
        return FALSE;
    }
    if (!WaitFor(Filter{window, filterMin, filterMax}, message)) {
        *message = MakeMessage(nullptr, WM_QUIT, 0, 0);
        return FALSE;
    }
    return message->message == WM_QUIT ? FALSE : TRUE;
}

WaitResult WaitForMessage(MSG* message) {
    if (!WaitFor(Filter{}, message)) {
        return WaitResult::NothingCanCome;
    }
    return message->message == WM_QUIT ? WaitResult::Quit : WaitResult::Message;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    if (!message) {
        return FALSE;
    }
    return TakeReady(Filter{window, filterMin, filterMax}, (remove & PM_REMOVE) != 0, message)
               ? TRUE
               : FALSE;
}

LRESULT DispatchMessageW(const MSG* message) {
    if (!message) {
        return 0;
    }
    // Messages of destroyed windows and thread messages are dropped.
    if (!FindWindowRecord(message->hwnd)) {
        return 0;
    }
    return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !FindWindowRecord(window)) {
        return FALSE;
    }
    FillMessage(gQueue.posted.Append(), window, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    if (gQueue.quitQueued) {
        return;
    }
    gQueue.quitQueued = true;
    FillMessage(gQueue.posted.Append(), nullptr, WM_QUIT,
                static_cast<WPARAM>(static_cast<std::intptr_t>(exitCode)), 0);
}

void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PostInputAt(LogicalNow(), window, message, wParam, lParam);
}

void PostInputAt(std::uint64_t time, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) {
        window = MainWindow();
    }
    if (!FindWindowRecord(window)) {
        return;
    }
    MSG& m = gQueue.input.Append();
    FillMessage(m, window, message, wParam, lParam);
    m.time = static_cast<DWORD>(time);
    m.pt.x = LOWORD(static_cast<std::uintptr_t>(lParam));
    m.pt.y = HIWORD(static_cast<std::uintptr_t>(lParam));
}

std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT periodMs, TIMERPROC) {
    // Only window timers: a tick always goes to the window's procedure.
    if (!FindWindowRecord(window)) {
        return 0;
    }
    Timer* t = FindTimer(window, id);
    if (!t) {
        gQueue.timers.push_back(Timer{window, id});
        t = &gQueue.timers.back();
    }
    t->period = std::max<std::uint64_t>(periodMs, 1);
    t->due = LogicalNow() + t->period;
    t->startOrder = ++gQueue.startCounter;
    t->running = true;
    TimersChanged();
    return id;
}

BOOL KillTimer(HWND window, std::uintptr_t id) {
    for (auto it = gQueue.timers.begin(); it != gQueue.timers.end(); ++it) {
        if (it->window == window && it->id == id && it->running) {
            it->running = false;
            TimersChanged();
            if (!it->tickWaiting) {
                gQueue.timers.erase(it);
            }
            return TRUE;
        }
    }
    return FALSE;
}

bool TimerRunning(HWND window, std::uintptr_t id) {
    const Timer* t = FindTimer(window, id);
    return t && t->running;
}

// The backend hands over the input made during the pause before the clock moves on, so
// that it comes before the ticks that fell due meanwhile.
void Sleep(DWORD ms) {
    const std::uint64_t until = LogicalNow() + ms;
    if (Backend* backend = InstalledBackend()) {
        backend->SleepFor(ms);
    }
    AdvanceClockTo(until);
}

DWORD GetTickCount() {
    return static_cast<DWORD>(LogicalNow());
}

void ForgetWindowTimers(HWND window) {
    std::erase_if(gQueue.timers, [window](const Timer& t) { return t.window == window; });
    TimersChanged();
    gQueue.ticks.erase_if([window](const MSG& m) { return m.hwnd == window; });
}

bool WaitingForInput() {
    return waitingForInput;
}

namespace {

// Field by field: an image holds no padding, so the same queue gives the same bytes.
void VisitMessage(ImageIo& io, MSG& m) {
    io.Field(m.hwnd);
    io.Field(m.message);
    io.Field(m.wParam);
    io.Field(m.lParam);
    io.Field(m.time);
    io.Field(m.pt);
}
static_assert(SizeAsVisited<MSG>(40), "MSG changed: VisitMessage must name each field");

void VisitTimer(ImageIo& io, Timer& t) {
    io.Field(t.window);
    io.Field(t.id);
    io.Field(t.period);
    io.Field(t.due);
    io.Field(t.startOrder);
    io.Field(t.running);
    io.Field(t.tickWaiting);
}

}  // namespace

static_assert(SizeAsVisited<QueueState>(208),
              "QueueState changed: VisitQueue and ForgetMessages must name each field");

// Not in the image: whether the thread waits in the backend (the thread's own, as its stack
// is), the scratch list of due timers, and the earliest due time, worked out again.
void VisitQueue(ImageIo& io) {
    io.Sequence(gQueue.posted, VisitMessage);
    io.Sequence(gQueue.input, VisitMessage);
    io.Sequence(gQueue.ticks, VisitMessage);
    io.Sequence(gQueue.timers, VisitTimer);
    io.Field(gQueue.startCounter);
    io.Field(gQueue.quitQueued);
}

void QueueRestored() {
    dueScratch.clear();
    TimersChanged();
}

void ForgetMessages() {
    gQueue.posted.clear();
    gQueue.input.clear();
    gQueue.ticks.clear();
    gQueue.timers.clear();
    dueScratch.clear();
    gQueue.startCounter = 0;
    gQueue.quitQueued = false;
    waitingForInput = false;
    TimersChanged();
}
