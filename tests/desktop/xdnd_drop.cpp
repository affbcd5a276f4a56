// Drops a file on an X window as a file manager would, by the XDND protocol (version 5): the
// tests' way of dropping a recording on the game's window under Xvfb.
//   fuselark_xdnd_drop WINDOW_ID PATH
// Exits 0 once the window has taken the drop (XdndFinished), 1 when it refused or did not
// answer within 10 seconds.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

Display* display = nullptr;
Window source = 0;
Window target = 0;

Atom Named(const char* name) {
    return XInternAtom(display, name, False);
}

void Send(const char* type, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = Named(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// The next event for the source (a ClientMessage of that type, or a SelectionRequest), at
// most until the deadline.
bool NextEvent(XEvent* event, std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
        if (XPending(display) > 0) {
            XNextEvent(display, event);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Hands the dropped file's address to the window that asked for it.
void AnswerSelection(const XSelectionRequestEvent& request, const std::string& uris) {
    XEvent answer{};
    answer.xselection.type = SelectionNotify;
    answer.xselection.requestor = request.requestor;
    answer.xselection.selection = request.selection;
    answer.xselection.target = request.target;
    answer.xselection.time = request.time;
    answer.xselection.property = None;
    if (request.target == Named("text/uri-list")) {
        XChangeProperty(display, request.requestor, request.property, request.target, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(uris.data()),
                        static_cast<int>(uris.size()));
        answer.xselection.property = request.property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &answer);
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW_ID PATH\n", argv[0]);
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    target = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const std::string uris = std::string("file://") + argv[2] + "\r\n";
    source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, Named("XdndSelection"), source, CurrentTime);

    // Over the middle of the window, copying one file.
    XWindowAttributes attributes;
    XGetWindowAttributes(display, target, &attributes);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2,
                          attributes.height / 2, &x, &y, &child);
    constexpr long kVersion = 5;
    Send("XdndEnter", kVersion << 24, static_cast<long>(Named("text/uri-list")), 0, 0);
    Send("XdndPosition", 0, (static_cast<long>(x) << 16) | y, CurrentTime,
         static_cast<long>(Named("XdndActionCopy")));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    XEvent event;
    bool dropped = false;
    while (NextEvent(&event, deadline)) {
        if (event.type == SelectionRequest) {
            AnswerSelection(event.xselectionrequest, uris);
        } else if (event.type == ClientMessage &&
                   event.xclient.message_type == Named("XdndStatus")) {
            if ((event.xclient.data.l[1] & 1) == 0) {
                std::fprintf(stderr, "the window does not take the drop\n");
                return 1;
            }
            if (!dropped) {
                dropped = true;
                Send("XdndDrop", 0, CurrentTime, 0, 0);
            }
        } else if (event.type == ClientMessage &&
                   event.xclient.message_type == Named("XdndFinished")) {
            XCloseDisplay(display);
            return 0;
        }
    }
    std::fprintf(stderr, "the window did not answer the drop\n");
    return 1;
}
