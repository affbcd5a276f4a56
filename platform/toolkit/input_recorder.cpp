/*
 * Writes a game's inputs to a file descriptor as text, at once and without buffering. Start opens
 * the file and writes the header; after that each line pair passes through WriteLine to Write,
 * which keeps end_ equal to the length of what was written whole. Record also notes that length
 * after each input, and CutBack uses these notes to shorten the file. An open descriptor is what
 * marks a recording as running, so a failure closes it first and reports afterwards, and later
 * calls then do nothing.
 */
#include "platform/toolkit/input_recorder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string KeyName(WPARAM vk) {
    switch (vk) {
        case VK_LEFT:
            return "LEFT";
        case VK_UP:
            return "UP";
        case VK_RIGHT:
            return "RIGHT";
        case VK_DOWN:
            return "DOWN";
        case VK_RETURN:
            return "RETURN";
        default:
            return std::to_string(vk);
    }
}

// A write's error as the player would put it.
std::string Reason(int error) {
    switch (error) {
        case ENXIO:  // opening a FIFO that no one reads, without waiting for a reader
            return "nothing reads from it";
        case EAGAIN:
            return "its reader does not keep up";
        default:
            return std::strerror(error);
    }
}

// The same in a few words, for the window's title.
std::string Brief(int error) {
    switch (error) {
        case ENOSPC:
            return "disk full";
        case EDQUOT:
            return "disk quota reached";
        case EPIPE:
            return "nothing reads it any more";
        default: {
            std::string reason = Reason(error);
            if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') {
                reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
            }
            return reason;
        }
    }
}

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the program: it is
// held back for this write and taken if the write raised it.
ssize_t WriteToPipe(int fd, const char* data, std::size_t size) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t old;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE that was already pending came from elsewhere and must stay pending, so it is told
    // apart from one this write raises.
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    const ssize_t written = ::write(fd, data, size);
    // Kept because the signal calls below may overwrite errno, which the caller reads.
    const int error = errno;
    if (written < 0 && error == EPIPE && !pendingBefore) {
        const timespec now = {0, 0};
        // The zero timeout takes the signal without waiting. This has to happen before the old
        // mask returns, or the signal would be delivered at that moment.
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return written;
}

}  // namespace

InputRecorder::~InputRecorder() {
    Close();
}

bool InputRecorder::Start(const std::string& path, std::uint64_t seed) {
    Close();
    path_ = path;
    inputEnds_.clear();
    failure_.clear();
    end_ = 0;
    // Not blocking: a FIFO that no one reads would hold up the game, at the start or later.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat info = {};
    // fstat runs just when the open succeeded, so errno belongs to whichever of the two failed.
    int error = fd_ < 0 || ::fstat(fd_, &info) != 0 ? errno : 0;
    if (error == 0) {
        // Both flags must be set before the header is written, because Write chooses its way of
        // writing and of undoing by them.
        canCut_ = S_ISREG(info.st_mode);
        isPipe_ = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
        error = Write("# A game recorded by fuselark.\nseed " + std::to_string(seed) + "\n");
    }
    if (error != 0) {
        // Failure here does not go through Stop, so the listener is not called; the caller learns
        // of it from the result.
        Close();
        failure_ = Brief(error);
        errors_ << "fuselark: cannot record to " << path << ": " << Reason(error) << std::endl;
        return false;
    }
    headerEnd_ = end_;
    return true;
}

void InputRecorder::Record(std::uint64_t ms, UINT message, WPARAM wParam, LPARAM lParam) {
    if (fd_ < 0) {
        return;
    }
    std::string command;
    switch (message) {
        case WM_LBUTTONDOWN:
            command =
                "press " + std::to_string(LOWORD(lParam)) + " " + std::to_string(HIWORD(lParam));
            break;
        case WM_LBUTTONUP:
            command = "release";
            break;
        case WM_KEYDOWN:
            command = "keydown " + KeyName(wParam);
            break;
        case WM_KEYUP:
            command = "keyup " + KeyName(wParam);
            break;
        // Other messages, such as stylus moves, leave no trace in the file.
        default:
            return;
    }
    // Lines from RecordLine add no entry here, which is why a cut to an earlier input takes them
    // along.
    if (WriteLine(ms, command)) {
        inputEnds_.push_back(end_);
    }
}

void InputRecorder::RecordLine(std::uint64_t ms, const std::string& command) {
    if (fd_ >= 0) {
        WriteLine(ms, command);
    }
}

bool InputRecorder::WriteLine(std::uint64_t ms, const std::string& command) {
    if (const int error = Write("at " + std::to_string(ms) + "\n" + command + "\n")) {
        Stop("cannot write", Reason(error), Brief(error));
        return false;
    }
    return true;
}

void InputRecorder::Finish(std::uint64_t ms) {
    if (fd_ < 0) {
        return;
    }
    int error = Write("at " + std::to_string(ms) + "\n");
    // fd_ becomes -1 before the result is known, so the Close within Stop cannot close the same
    // descriptor again. A failing close counts as a failed recording, since a write error may
    // surface only there.
    if (error == 0 && ::close(std::exchange(fd_, -1)) != 0) {
        error = errno;
    }
    if (error != 0) {
        Stop("cannot write", Reason(error), Brief(error));
    }
}

bool InputRecorder::CutBack(std::size_t inputs) {
    if (fd_ < 0 || inputs > inputEnds_.size()) {
        return false;
    }
    if (!canCut_) {
        Stop("cannot cut back", "it is not a regular file", "cannot cut back");
        return false;
    }
    // If the inputs end at 60, 80 and 100, CutBack(2) cuts to 80; CutBack(0) leaves the header and
    // seed.
    const std::uint64_t end = inputs == 0 ? headerEnd_ : inputEnds_[inputs - 1];
    // Truncating does not move the write position: without the seek the next write would leave a
    // gap of zero bytes.
    if (::ftruncate(fd_, static_cast<off_t>(end)) != 0 ||
        ::lseek(fd_, static_cast<off_t>(end), SEEK_SET) < 0) {
        Stop("cannot cut back", std::strerror(errno), "cannot cut back");
        return false;
    }
    inputEnds_.resize(inputs);
    end_ = end;
    return true;
}

int InputRecorder::Write(const std::string& text) {
    // One write a line pair, at once: inputs are few, and a crash then loses nothing played.
    std::size_t done = 0;
    // A write may take only part of the text; the loop goes on with the rest.
    while (done < text.size()) {
        const char* rest = text.data() + done;
        const std::size_t size = text.size() - done;
        const ssize_t written = isPipe_ ? WriteToPipe(fd_, rest, size) : ::write(fd_, rest, size);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        // A write that takes nothing yet reports no error is treated as EIO, so that the loop
        // cannot spin forever.
        const int error = written < 0 ? errno : EIO;
        if (error == EINTR) {
            continue;
        }
        // A part went out: cut it off again (a pipe takes a line pair whole or not at all).
        if (done > 0 && canCut_) {
            // end_ has not moved yet, so it still marks the length before this text.
            static_cast<void>(::ftruncate(fd_, static_cast<off_t>(end_)));
        }
        return error;
    }
    end_ += text.size();
    return 0;
}

void InputRecorder::Stop(const std::string& what, const std::string& reason,
                         const std::string& brief) {
    // Closed before the listener runs, so that it finds Recording() already false.
    Close();
    failure_ = brief;
    errors_ << "fuselark: recording stopped: " << path_ << ": " << what << ": " << reason
            << " (the game goes on)" << std::endl;
    if (onFailure_) {
        onFailure_(failure_);
    }
}

void InputRecorder::Close() {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
}
