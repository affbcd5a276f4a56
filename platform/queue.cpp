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
#include "platform/window.h"
#include "platform/window_table.h"

namespace {

struct Timer {
    HWND window;
    std::uintptr_t id = 0;
    std::uint64_t period = 1;
    std::uint64_t due = 0;
    std::uint64_t startOrder = 0;  // breaks ties between timers due at the same time
    bool running = false;
    bool tickWaiting = false;  // a killed timer is kept while its tick waits
};

// Messages first in, first out, in one ring that grows to the largest backlog seen and then
// allocates no more.
class MessageRing {
 public:
    std::size_t size() const { return count_; }
    MSG& at(std::size_t i) { return data_[(head_ + i) & mask_]; }

    // A new last message, for filling in where it lies: a message made elsewhere and copied
    // in would be read back before its parts have all been written.
    MSG& Append() {
        if (count_ == slots_.size()) {
            Grow();
        }
        ++count_;
        return at(count_ - 1);
    }
    void erase(std::size_t i) {
        if (i == 0) {
            head_ = (head_ + 1) & mask_;
        } else {
            for (; i + 1 < count_; ++i) {
                at(i) = at(i + 1);
            }
        }
        --count_;
    }
    template <typename Drop>
    void erase_if(Drop drop) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            if (!drop(at(i))) {
                at(kept++) = at(i);
            }
        }
        count_ = kept;
    }
    void clear() {
        head_ = 0;
        count_ = 0;
    }

    // Field by field: an image holds no padding, so the same queue gives the same bytes.
    void Write(ImageWriter& out) {
        out.Value(static_cast<std::uint64_t>(count_));
        for (std::size_t i = 0; i < count_; ++i) {
            const MSG& m = at(i);
            out.Value(m.hwnd);
            out.Value(m.message);
            out.Value(m.wParam);
            out.Value(m.lParam);
            out.Value(m.time);
            out.Value(m.pt);
        }
    }
    void Read(ImageReader& in) {
        clear();
        constexpr std::size_t kWritten = sizeof(HWND) + sizeof(UINT) + sizeof(WPARAM) +
                                         sizeof(LPARAM) + sizeof(DWORD) + sizeof(POINT);
        for (std::size_t i = in.Count(kWritten, SIZE_MAX); i > 0; --i) {
            MSG& m = Append();
            m.hwnd = in.Value<HWND>();
            m.message = in.Value<UINT>();
            m.wParam = in.Value<WPARAM>();
            m.lParam = in.Value<LPARAM>();
            m.time = in.Value<DWORD>();
            m.pt = in.Value<POINT>();
        }
    }

 private:
    void Grow() {
        std::vector<MSG> bigger(std::max<std::size_t>(16, slots_.size() * 2));
        for (std::size_t i = 0; i < count_; ++i) {
            bigger[i] = at(i);
        }
        slots_.swap(bigger);
        data_ = slots_.data();
        mask_ = slots_.size() - 1;
        head_ = 0;
    }

    std::vector<MSG> slots_;  // a power of two long
    MSG* data_ = nullptr;
    std::size_t mask_ = 0;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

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

MessageRing posted;
MessageRing input;
MessageRing ticks;
std::vector<Timer> timers;
std::vector<Timer*> dueScratch;  // kept to avoid an allocation per examination
std::uint64_t startCounter = 0;
bool quitQueued = false;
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
    for (const Timer& t : timers) {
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
    for (Timer& t : timers) {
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
    for (Timer& t : timers) {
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
        FillMessage(ticks.Append(), t->window, WM_TIMER, t->id, 0);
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
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->window == tick.hwnd && it->id == tick.wParam) {
            it->tickWaiting = false;
            if (!it->running) {
                timers.erase(it);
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
    if (posted.size() != 0 && TakeFrom(posted, filter, remove, out)) {
        if (remove && out->message == WM_QUIT && !out->hwnd) {
            quitQueued = false;
        }
        return true;
    }
    if (input.size() != 0 && TakeFrom(input, filter, remove, out)) {
        return true;
    }
    if (TakePaint(filter, out)) {
        return true;  // stays until the window is validated
    }
    if (ticks.size() != 0 && TakeFrom(ticks, filter, remove, out)) {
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
    FillMessage(posted.Append(), window, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    if (quitQueued) {
        return;
    }
    quitQueued = true;
    FillMessage(posted.Append(), nullptr, WM_QUIT,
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
    MSG& m = input.Append();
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
        timers.push_back(Timer{window, id});
        t = &timers.back();
    }
    t->period = std::max<std::uint64_t>(periodMs, 1);
    t->due = LogicalNow() + t->period;
    t->startOrder = ++startCounter;
    t->running = true;
    TimersChanged();
    return id;
}

BOOL KillTimer(HWND window, std::uintptr_t id) {
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->window == window && it->id == id && it->running) {
            it->running = false;
            TimersChanged();
            if (!it->tickWaiting) {
                timers.erase(it);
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
    std::erase_if(timers, [window](const Timer& t) { return t.window == window; });
    TimersChanged();
    ticks.erase_if([window](const MSG& m) { return m.hwnd == window; });
}

bool WaitingForInput() {
    return waitingForInput;
}

void WriteQueue(ImageWriter& out) {
    posted.Write(out);
    input.Write(out);
    ticks.Write(out);
    out.Value(static_cast<std::uint64_t>(timers.size()));
    for (const Timer& t : timers) {
        out.Value(t.window);
        out.Value(t.id);
        out.Value(t.period);
        out.Value(t.due);
        out.Value(t.startOrder);
        out.Value(t.running);
        out.Value(t.tickWaiting);
    }
    out.Value(startCounter);
    out.Value(quitQueued);
}

void ReadQueue(ImageReader& in) {
    posted.Read(in);
    input.Read(in);
    ticks.Read(in);
    constexpr std::size_t kWritten =
        sizeof(HWND) + sizeof(std::uintptr_t) + 3 * sizeof(std::uint64_t) + 2 * sizeof(bool);
    timers.resize(in.Count(kWritten, SIZE_MAX));
    for (Timer& t : timers) {
        t.window = in.Value<HWND>();
        t.id = in.Value<std::uintptr_t>();
        t.period = in.Value<std::uint64_t>();
        t.due = in.Value<std::uint64_t>();
        t.startOrder = in.Value<std::uint64_t>();
        t.running = in.Value<bool>();
        t.tickWaiting = in.Value<bool>();
    }
    startCounter = in.Value<std::uint64_t>();
    quitQueued = in.Value<bool>();
    TimersChanged();
}

void ForgetMessages() {
    posted.clear();
    input.clear();
    ticks.clear();
    timers.clear();
    dueScratch.clear();
    startCounter = 0;
    quitQueued = false;
    waitingForInput = false;
    TimersChanged();
}
