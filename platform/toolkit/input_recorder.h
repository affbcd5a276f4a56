// A game's inputs written as a script (the desktop's --record, the web page's recording) that
// the headless runner and the replays play back: the seed, then `at MS` and the input command
// for each input, in the order and at the logical time the game received it.
//
// A file that cannot be written is reported once, on the error stream, and recording stops;
// the game itself goes on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "platform/types.h"

class InputRecorder {
 public:
    InputRecorder(std::ostream& errors) : errors_(errors) {}
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Starts a recording; false (reported) when the file cannot be created.
    bool Start(const std::string& path, std::uint64_t seed);

    // One input message as it entered the queue at logical time ms.
    void Record(std::uint64_t ms, UINT message, WPARAM wParam, LPARAM lParam);

    // The logical time the game ended at, so that a replay runs as long; closes the file.
    void Finish(std::uint64_t ms);

    bool Recording() const { return file_ != nullptr; }

 private:
    void Write(const std::string& text);
    void Fail(const char* what, int error);

    std::ostream& errors_;
    std::string path_;
    std::FILE* file_ = nullptr;
};
