// Times from outside how long a window takes to answer an input: it makes the input as a
// user's (XTest: the server cannot tell it from a mouse's or a keyboard's), then reads a patch
// of the window from the X server again and again until the patch changes. The same yardstick
// for the game and for the bare programs it is measured against (input_delay.sh).
//
//   fuselark_input_delay WINDOW COUNT X Y W H INPUT [INPUT...]
//
// X Y W H: the patch watched, in window pixels. INPUT: click:X,Y (the left button at that
// window pixel) or key:NAME (a key by its X name, as Right); trial i makes the i-th INPUT,
// round the list. The press is timed; the release follows the answer. Prints each delay in
// microseconds on a line of its own; a trial the window does not answer within a second
// prints "none".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// XTest's three calls, from the library xdotool brings (no headers are needed for them).
using FakeButton = int (*)(Display*, unsigned int, Bool, unsigned long);
using FakeKey = int (*)(Display*, unsigned int, Bool, unsigned long);
using FakeMotion = int (*)(Display*, int, int, int, unsigned long);

struct Input {
    bool click = false;
    int x = 0;
    int y = 0;
    unsigned int keycode = 0;
};

std::vector<unsigned char> Patch(Display* display, Window window, int x, int y, int w, int h) {
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    std::vector<unsigned char> bytes;
    if (image) {
        const auto* data = reinterpret_cast<const unsigned char*>(image->data);
        bytes.assign(data, data + static_cast<std::size_t>(image->bytes_per_line) * h);
        XDestroyImage(image);
    }
    return bytes;
}

double NowUs() {
    using namespace std::chrono;
    return static_cast<double>(
               duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count()) /
           1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: fuselark_input_delay WINDOW COUNT X Y W H INPUT...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
    if (!display || !xtest) {
        std::fprintf(stderr, "fuselark_input_delay: no display or no libXtst.so.6\n");
        return 3;
    }
    auto fakeButton = reinterpret_cast<FakeButton>(dlsym(xtest, "XTestFakeButtonEvent"));
    auto fakeKey = reinterpret_cast<FakeKey>(dlsym(xtest, "XTestFakeKeyEvent"));
    auto fakeMotion = reinterpret_cast<FakeMotion>(dlsym(xtest, "XTestFakeMotionEvent"));
    const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const int count = std::atoi(argv[2]);
    const int px = std::atoi(argv[3]);
    const int py = std::atoi(argv[4]);
    const int pw = std::atoi(argv[5]);
    const int ph = std::atoi(argv[6]);
    std::vector<Input> inputs;
    for (int i = 7; i < argc; ++i) {
        Input input;
        if (std::strncmp(argv[i], "click:", 6) == 0 &&
            std::sscanf(argv[i] + 6, "%d,%d", &input.x, &input.y) == 2) {
            input.click = true;
        } else if (std::strncmp(argv[i], "key:", 4) == 0) {
            input.keycode = XKeysymToKeycode(display, XStringToKeysym(argv[i] + 4));
        }
        if (!input.click && input.keycode == 0) {
            std::fprintf(stderr, "fuselark_input_delay: not an input: %s\n", argv[i]);
            return 2;
        }
        inputs.push_back(input);
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    for (int trial = 0; trial < count; ++trial) {
        const Input& input = inputs[static_cast<std::size_t>(trial) % inputs.size()];
        if (input.click) {
            int rootX = 0;
            int rootY = 0;
            Window child = 0;
            XTranslateCoordinates(display, window, DefaultRootWindow(display), input.x, input.y,
                                  &rootX, &rootY, &child);
            fakeMotion(display, -1, rootX, rootY, CurrentTime);
        }
        XSync(display, False);
        // All settled, and a pause of a random length: an input comes at any moment of the
        // window's own rhythm (its timers, its presents), not always as long after the last
        // answer.
        std::this_thread::sleep_for(std::chrono::microseconds(150'000 + random() % 50'000));
        const std::vector<unsigned char> before = Patch(display, window, px, py, pw, ph);
        const double start = NowUs();
        if (input.click) {
            fakeButton(display, 1, True, CurrentTime);
        } else {
            fakeKey(display, input.keycode, True, CurrentTime);
        }
        XSync(display, False);
        double answered = -1;
        while (NowUs() - start < 1e6) {
            if (Patch(display, window, px, py, pw, ph) != before) {
                answered = NowUs() - start;
                break;
            }
        }
        if (input.click) {
            fakeButton(display, 1, False, CurrentTime);
        } else {
            fakeKey(display, input.keycode, False, CurrentTime);
        }
        XSync(display, False);
        if (answered < 0) {
            std::printf("none\n");
        } else {
            std::printf("%.0f\n", answered);
        }
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
