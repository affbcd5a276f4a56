// Starts a program that opens a window and measures it: how long until its window named NAME
// is mapped, then, once it has settled, its resident size, its threads and the CPU it uses
// while idle. Runs on the X display of DISPLAY (desktop_vs_bare_sdl.sh gives it a private one).
//
//   fuselark_window_start NAME IDLE_SECONDS PROGRAM [ARGS...]
//
// Prints one line: "mapped_ms R resident_kb K threads T idle_cpu_percent C".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool Named(Display* display, Window window, const char* name) {
    char* title = nullptr;
    bool same = XFetchName(display, window, &title) && title && std::strcmp(title, name) == 0;
    if (title) {
        XFree(title);
    }
    return same;
}

// A field of /proc/PID/status, in its own unit (kB for sizes); -1 when missing.
long StatusField(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

// User and system time of every thread of the process, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::strtol(field.c_str(), nullptr, 10);
        }
    }
    return ticks;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: fuselark_window_start NAME IDLE_SECONDS PROGRAM [ARGS...]\n");
        return 2;
    }
    const char* name = argv[1];
    const int idleSeconds = std::atoi(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "fuselark_window_start: cannot open the display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[3], argv + 3);
        std::perror("fuselark_window_start: exec");
        _exit(127);
    }
    double mappedMs = -1;
    while (mappedMs < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && Named(display, event.xmap.window, name)) {
            mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long before = CpuTicks(child);
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    const long after = CpuTicks(child);
    const double cpu = 100.0 * (after - before) / sysconf(_SC_CLK_TCK) / idleSeconds;
    std::printf("mapped_ms %.1f resident_kb %ld threads %ld idle_cpu_percent %.2f\n", mappedMs,
                StatusField(child, "VmRSS"), StatusField(child, "Threads"), cpu);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
