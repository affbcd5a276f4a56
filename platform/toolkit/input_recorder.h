// A game's inputs written as a script (the desktop's --record, the web page's recording) that
// the headless runner and the replays play back: a comment, the seed, then `at MS` and the
// input command for each input, in the order and at the logical time the game received it,
// and `at MS` when the game ends. A host may put lines of its own in between (RecordLine).
//
// Promises:
// - The file holds whole lines only: each input goes out in one write, and one that fails
//   half-written is cut off again, so a recording that stopped early still plays.
// - Recording never holds up the game: a FIFO with no reader is refused at Start, and one
//   whose reader falls behind or goes away stops the recording.
// - A recording that cannot be started is refused by Start, in one line on the error stream.
//   One that fails later is reported once, there and to the failure listener, and stops; the
//   game goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/toolkit/system_files.h"
#include "platform/types.h"

class InputRecorder {
 public:
    explicit InputRecorder(std::ostream& errors) : errors_(errors) {}
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates the file and writes the header and the seed; false (reported) when the file
    // cannot be made or written.
    bool Start(const std::string& path, std::uint64_t seed);

    // One input message as it entered the queue at logical time ms.
    void Record(std::uint64_t ms, UINT message, WPARAM wParam, LPARAM lParam);

    // A command of the host's own at logical time ms (a test player's `set`): `at MS` and the
    // command (one line), written whole. It goes with the input that follows it: CutBack(n)
    // cuts the lines written after the n-th input.
    void RecordLine(std::uint64_t ms, const std::string& command);

    // The logical time the game ended at, so that a replay runs as long; closes the file.
    void Finish(std::uint64_t ms);

    // How many inputs the file holds.
    std::size_t Inputs() const { return inputEnds_.size(); }

    // Cuts the file back to its header, its seed and its first `inputs` inputs, without the
    // lines recorded after the last of them; the next Record writes after them. False when
    // recording has stopped or `inputs` is more than Inputs() (nothing changes then), or when the
    // file cannot be cut, which is reported and stops the recording: a pipe cannot be.
    bool CutBack(std::size_t inputs);

    bool Recording() const { return file_ != nullptr; }

    // Why recording failed, in a few words ("disk full"); empty while it has not.
    const std::string& Failure() const { return failure_; }

    // Told Failure() once, when recording fails after it started.
    void OnFailure(std::function<void(const std::string& failure)> listener) {
        onFailure_ = std::move(listener);
    }

 private:
    // Writes whole lines at the end of the file; the error when it cannot, the file as it was.
    FileError Write(const std::string& text);
    // `at MS` and a command; false (reported, recording stopped) when it cannot be written.
    bool WriteLine(std::uint64_t ms, const std::string& command);
    // Stops recording: what could not be done, the reason in full and in brief.
    void Stop(const std::string& what, const std::string& reason, const std::string& brief);
    void Close();

    std::ostream& errors_;
    std::string path_;
    std::unique_ptr<SystemFileWriter> file_;  // null: not recording
    bool canCut_ = false;                     // a regular file
    std::uint64_t headerEnd_ = 0;
    std::uint64_t end_ = 0;
    std::vector<std::uint64_t> inputEnds_;  // where the file ends after each input
    std::string failure_;
    std::function<void(const std::string&)> onFailure_;
};
