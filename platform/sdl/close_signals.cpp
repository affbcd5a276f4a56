#include "platform/sdl/close_signals.h"

#include <SDL2/SDL.h>
#include <pthread.h>

CloseSignals::CloseSignals() {
    // SDL's own handlers would answer two of them, and only while it is not busy.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sigemptyset(&signals_);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) {
            sigaddset(&signals_, signal);
            anySignal_ = signal;
        }
    }
    if (anySignal_ == 0) {
        return;
    }
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    watcher_ = std::thread([this] { Watch(); });
}

CloseSignals::~CloseSignals() {
    if (!watcher_.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
        handing_ = false;
    }
    pthread_kill(watcher_.native_handle(), anySignal_);
    watcher_.join();
}

namespace {

void PushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // safe from any thread
}

}  // namespace

void CloseSignals::Start() {
    const std::lock_guard<std::mutex> lock(mutex_);
    handing_ = true;
    if (asked_) {
        PushQuit();  // one came while SDL was starting
    }
}

void CloseSignals::Stop() {
    const std::lock_guard<std::mutex> lock(mutex_);
    handing_ = false;
}

void CloseSignals::Watch() {
    for (;;) {
        int signal = 0;
        if (sigwait(&signals_, &signal) != 0) {
            continue;
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        if (ending_) {
            return;
        }
        asked_ = true;
        if (handing_) {
            PushQuit();
        }
    }
}
