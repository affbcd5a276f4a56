#include "support/machine_fields.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/backend.h"
#include "platform/gdi_objects.h"
#include "platform/inspect.h"
#include "platform/platform.h"
#include "platform/queue_state.h"
#include "platform/window_table.h"

namespace {

// FNV-1a over a buffer's values: its contents in a few characters.
template <typename T>
std::string Contents(const T* values, std::size_t count) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < count; ++i) {
        hash = (hash ^ static_cast<std::uint64_t>(values[i])) * 1099511628211ull;
    }
    return std::to_string(count) + " values, " + std::to_string(hash);
}

std::string Text(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) {
        out += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c))
                                     : "\\u" + std::to_string(static_cast<unsigned>(c));
    }
    return "\"" + out + "\"";
}

// One line a field, each under the name of the part and element it is in.
class Account {
 public:
    explicit Account(std::ostringstream& out) : out_(out) {}

    void In(const std::string& where) { where_ = where; }
    template <typename T>
    void Add(const char* name, const T& value) {
        out_ << where_ << '.' << name << " = ";
        if constexpr (std::is_same_v<T, bool>) {
            out_ << (value ? "true" : "false");
        } else if constexpr (std::is_enum_v<T>) {
            out_ << static_cast<long long>(value);
        } else if constexpr (std::is_pointer_v<T>) {
            out_ << reinterpret_cast<const void*>(value);
        } else if constexpr (std::is_same_v<T, HWND> || std::is_same_v<T, HICON>) {
            out_ << "handle " << value.id;
        } else if constexpr (std::is_same_v<T, std::wstring>) {
            out_ << Text(value);
        } else if constexpr (std::is_same_v<T, RECT>) {
            out_ << value.left << ' ' << value.top << ' ' << value.right << ' ' << value.bottom;
        } else if constexpr (std::is_same_v<T, POINT>) {
            out_ << value.x << ' ' << value.y;
        } else {
            out_ << value;
        }
        out_ << '\n';
    }

 private:
    std::ostringstream& out_;
    std::string where_;
};

void Describe(Account& a, const MSG& m) {
    const auto& [hwnd, message, wParam, lParam, time, pt] = m;
    a.Add("hwnd", hwnd);
    a.Add("message", message);
    a.Add("wParam", wParam);
    a.Add("lParam", lParam);
    a.Add("time", time);
    a.Add("pt", pt);
}

void Describe(Account& a, const std::string& name, const MessageRing& ring) {
    a.In(name);
    a.Add("size", ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        a.In(name + "[" + std::to_string(i) + "]");
        Describe(a, ring.at(i));
    }
}

void Describe(Account& a, const Timer& t) {
    const auto& [window, id, period, due, startOrder, running, tickWaiting] = t;
    a.Add("window", window);
    a.Add("id", id);
    a.Add("period", period);
    a.Add("due", due);
    a.Add("startOrder", startOrder);
    a.Add("running", running);
    a.Add("tickWaiting", tickWaiting);
}

void DescribeQueue(Account& a) {
    const auto& [posted, input, ticks, timers, startCounter, quitQueued] = gQueue;
    Describe(a, "posted", posted);
    Describe(a, "input", input);
    Describe(a, "ticks", ticks);
    a.In("queue");
    a.Add("timers", timers.size());
    for (std::size_t i = 0; i < timers.size(); ++i) {
        a.In("timers[" + std::to_string(i) + "]");
        Describe(a, timers[i]);
    }
    a.In("queue");
    a.Add("startCounter", startCounter);
    a.Add("quitQueued", quitQueued);
}

void Describe(Account& a, const WindowRecord& w) {
    const auto& [id, role, procedure, dialogProcedure, className, icon, title, style, visible,
                 invalid, destroying, surface, framebuffer, owner, x, y, ended, result, itemKind,
                 controlId, box, iconId] = w;
    a.Add("id", id);
    a.Add("role", role);
    a.Add("procedure", procedure);
    a.Add("dialogProcedure", dialogProcedure);
    a.Add("className", className);
    a.Add("icon", icon);
    a.Add("title", title);
    a.Add("style", style);
    a.Add("visible", visible);
    a.Add("invalid", invalid);
    a.Add("destroying", destroying);
    const auto& [width, height, pixels] = surface;
    a.Add("surface.width", width);
    a.Add("surface.height", height);
    a.Add("surface.pixels", Contents(pixels.data(), pixels.size()));
    const PixelView shown = ViewOf(const_cast<Surface&>(surface));
    a.Add("framebuffer shows the surface", framebuffer.pixels == shown.pixels &&
                                               framebuffer.width == shown.width &&
                                               framebuffer.height == shown.height);
    a.Add("owner", owner);
    a.Add("x", x);
    a.Add("y", y);
    a.Add("ended", ended);
    a.Add("result", result);
    a.Add("itemKind", itemKind);
    a.Add("controlId", controlId);
    a.Add("box", box);
    a.Add("iconId", iconId);
}

void DescribeWindows(Account& a) {
    for (std::size_t i = 0; i < window_table::gClasses.size(); ++i) {
        const auto& [name, procedure, icon] = window_table::gClasses[i];
        a.In("classes[" + std::to_string(i) + "]");
        a.Add("name", name);
        a.Add("procedure", procedure);
        a.Add("icon", icon);
    }
    const auto& records = window_table::gRecordsById;
    for (std::size_t i = 0; i < records.size(); ++i) {
        a.In("windows[" + std::to_string(i) + "]");
        a.Add("open", records[i] != nullptr);
        if (records[i]) {
            Describe(a, *records[i]);
        }
    }
    a.In("windows");
    for (const WindowRecord* w : LiveWindows()) {
        a.Add("live", w->id);
    }
}

// What a bitmap reads: its own copy, or the catalogue's pixels at their address. The room of
// its buffer is the buffer's, and not the object's.
void Describe(Account& a, const DrawingObject& object) {
    const auto& [id, selections, kind, stock, deleted, systemFont, ownsPixels, color, penWidth,
                 ownCapacity, pixels, font, ownPixels] = object;
    a.Add("id", id);
    a.Add("selections", selections);
    a.Add("kind", kind);
    a.Add("stock", stock);
    a.Add("deleted", deleted);
    a.Add("systemFont", systemFont);
    a.Add("ownsPixels", ownsPixels);
    a.Add("color", color);
    a.Add("penWidth", penWidth);
    a.Add("pixels.width", pixels.width);
    a.Add("pixels.height", pixels.height);
    if (ownsPixels) {
        a.Add("pixels are its own", pixels.pixels == ownPixels.get());
        a.Add("ownPixels", Contents(ownPixels.get(), static_cast<std::size_t>(pixels.width) *
                                                         static_cast<std::size_t>(pixels.height)));
    } else {
        a.Add("pixels", pixels.pixels);
    }
    a.Add("font", font);
}

// What a window context draws on is its window's framebuffer; a memory context's, nothing.
void Describe(Account& a, const DeviceContext& dc) {
    const auto& [view, kind, id, window, selected, textColor, backgroundColor, backgroundMode] = dc;
    const PixelView* framebuffer = kind == DcKind::Window ? WindowFramebuffer(window) : nullptr;
    a.Add("view shows its window", framebuffer != nullptr ? view.pixels == framebuffer->pixels &&
                                                                view.width == framebuffer->width &&
                                                                view.height == framebuffer->height
                                                          : view.pixels == nullptr);
    a.Add("kind", kind);
    a.Add("id", id);
    a.Add("window", window);
    const auto& [pen, brush, font, bitmap] = selected;
    a.Add("selected.pen", pen);
    a.Add("selected.brush", brush);
    a.Add("selected.font", font);
    a.Add("selected.bitmap", bitmap);
    a.Add("textColor", textColor);
    a.Add("backgroundColor", backgroundColor);
    a.Add("backgroundMode", backgroundMode);
}

template <typename Table>
void DescribeTable(Account& a, const std::string& name, const Table& table) {
    a.In(name);
    a.Add("made", table.Made());
    table.ForEachFree([&](std::uint32_t id) { a.Add("free", id); });
    table.ForEachInUse([&](int slot) {
        a.In(name + "[" + std::to_string(slot) + "]");
        Describe(a, table.At(slot));
    });
}

}  // namespace

std::string EveryFieldOfTheMachine() {
    std::ostringstream out;
    Account a(out);
    const RecordBytes record = GameRecord();
    a.In("game");
    a.Add("record", Contents(static_cast<const std::uint8_t*>(record.address), record.size));
    a.In("clock");
    a.Add("now", LogicalNow());
    a.In("random");
    for (int i = 0; i < 4; ++i) {
        a.Add("next", Random());
    }
    DescribeQueue(a);
    DescribeWindows(a);
    DescribeTable(a, "objects", drawing_tables::T().objects);
    DescribeTable(a, "dcs", drawing_tables::T().dcs);
    return out.str();
}

void FillWithAnotherMachine() {
    ResetPlatform();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"ANOTHER";
    windowClass.hIcon = HICON(77);
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, L"ANOTHER", L"Another machine", 0, 0, 0, 240, 320,
                                        nullptr, nullptr, HINSTANCE(), nullptr);
    SetTimer(window, 99, 5, nullptr);
    AdvanceClockTo(LogicalNow() + 12'345);
    MSG peeked;
    PeekMessageW(&peeked, window, WM_TIMER, WM_TIMER, PM_NOREMOVE);  // its tick waits
    PostMessageW(window, WM_USER + 5, 6, 7);
    PostInput(window, WM_KEYDOWN, VK_LEFT, 0);
    PostQuitMessage(8);
    const HDC dc = GetDC(window);
    SelectObject(dc, CreateSolidBrush(RGB(1, 2, 3)));
    SetTextColor(dc, RGB(4, 5, 6));
    SeedRandom(99);
    const RecordBytes record = GameRecord();
    std::memset(record.address, 0x5A, record.size);
}
