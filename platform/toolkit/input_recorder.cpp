#include "platform/toolkit/input_recorder.h"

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
std::string Reason(const FileError& error) {
    switch (error.failure) {
        case FileFailure::NoReader:
            return "nothing reads from it";
        case FileFailure::ReaderSlow:
            return "its reader does not keep up";
        default:
            return error.reason;
    }
}

// The same in a few words, for the window's title.
std::string Brief(const FileError& error) {
    switch (error.failure) {
        case FileFailure::DiskFull:
            return "disk full";
        case FileFailure::QuotaReached:
            return "disk quota reached";
        case FileFailure::ReaderGone:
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
    // Never waiting: a FIFO that no one reads would hold up the game, at the start or later.
    FileError error;
    file_ = OpenFileForWriting(path, &error);
    if (file_ != nullptr) {
        canCut_ = file_->Kind() == FileKind::Regular;
        error = Write("# A game recorded by fuselark.\nseed " + std::to_string(seed) + "\n");
    }
    if (error) {
        Close();
        failure_ = Brief(error);
        errors_ << "fuselark: cannot record to " << path << ": " << Reason(error) << std::endl;
        return false;
    }
    headerEnd_ = end_;
    return true;
}

void InputRecorder::Record(std::uint64_t ms, UINT message, WPARAM wParam, LPARAM lParam) {
    if (file_ == nullptr) {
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
        default:
            return;
    }
    if (WriteLine(ms, command)) {
        inputEnds_.push_back(end_);
    }
}

void InputRecorder::RecordLine(std::uint64_t ms, const std::string& command) {
    if (file_ != nullptr) {
        WriteLine(ms, command);
    }
}

bool InputRecorder::WriteLine(std::uint64_t ms, const std::string& command) {
    if (const FileError error = Write("at " + std::to_string(ms) + "\n" + command + "\n")) {
        Stop("cannot write", Reason(error), Brief(error));
        return false;
    }
    return true;
}

void InputRecorder::Finish(std::uint64_t ms) {
    if (file_ == nullptr) {
        return;
    }
    FileError error = Write("at " + std::to_string(ms) + "\n");
    if (!error) {
        error = std::exchange(file_, nullptr)->Close();
    }
    if (error) {
        Stop("cannot write", Reason(error), Brief(error));
    }
}

bool InputRecorder::CutBack(std::size_t inputs) {
    if (file_ == nullptr || inputs > inputEnds_.size()) {
        return false;
    }
    if (!canCut_) {
        Stop("cannot cut back", "it is not a regular file", "cannot cut back");
        return false;
    }
    const std::uint64_t end = inputs == 0 ? headerEnd_ : inputEnds_[inputs - 1];
    if (FileError error; !file_->CutTo(end, &error)) {
        Stop("cannot cut back", error.reason, "cannot cut back");
        return false;
    }
    inputEnds_.resize(inputs);
    end_ = end;
    return true;
}

FileError InputRecorder::Write(const std::string& text) {
    // One write a line pair, at once: inputs are few, and a crash then loses nothing played.
    std::size_t done = 0;
    while (done < text.size()) {
        FileError error;
        const long long written = file_->Write(text.data() + done, text.size() - done, &error);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        if (error.failure == FileFailure::Interrupted) {
            continue;
        }
        // A part went out: cut it off again (a pipe takes a line pair whole or not at all).
        if (done > 0 && canCut_) {
            FileError ignored;
            static_cast<void>(file_->CutTo(end_, &ignored));
        }
        return error;
    }
    end_ += text.size();
    return {};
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
    file_.reset();
}
