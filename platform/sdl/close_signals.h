// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) close the window as its close
// button does: the game ends through its own close, at once in every state, and its recording
// ends whole. They are blocked in every thread but one of their own, which waits for them and
// hands each to SDL's queue as SDL_QUIT: that wakes the window's loop wherever it waits, with no
// moment in which a signal could slip past it. A signal the program was started with ignored
// (nohup, a job in the background of a script) stays ignored.
#pragma once

#include <csignal>
#include <mutex>
#include <thread>

class CloseSignals {
 public:
    // Before SDL starts, so that the threads it makes block them too.
    CloseSignals();
    // Stops handing them on; the program goes on blocking them, so that one that comes while
    // it ends does not cut its end short.
    ~CloseSignals();
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

    // Hands the signals to SDL's queue from now on (SDL's events have started; one that came
    // before is handed on at once) until Stop (before SDL_Quit).
    void Start();
    void Stop();

 private:
    void Watch();

    sigset_t signals_{};
    int anySignal_ = 0;  // one of them: the watcher is woken by it to end
    std::mutex mutex_;
    bool handing_ = false;
    bool asked_ = false;  // one came
    bool ending_ = false;
    std::thread watcher_;
};
