#include "platform/toolkit/input_recorder.h"

#include <cerrno>
#include <cstring>
#include <utility>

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

}  // namespace

InputRecorder::~InputRecorder() {
    if (file_) {
        std::fclose(file_);
    }
}

bool InputRecorder::Start(const std::string& path, std::uint64_t seed) {
    path_ = path;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        Fail("cannot create the file", errno);
        return false;
    }
    Write("# A game recorded by fuselark.\nseed " + std::to_string(seed) + "\n");
    return Recording();
}

void InputRecorder::Record(std::uint64_t ms, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!file_) {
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
    Write("at " + std::to_string(ms) + "\n" + command + "\n");
}

void InputRecorder::Finish(std::uint64_t ms) {
    if (!file_) {
        return;
    }
    Write("at " + std::to_string(ms) + "\n");
    if (file_ && std::fclose(std::exchange(file_, nullptr)) != 0) {
        Fail("cannot write", errno);
    }
}

void InputRecorder::Write(const std::string& text) {
    // Flushed at once: inputs are few, and a crash then loses nothing already played.
    if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        int error = errno;
        std::fclose(file_);
        file_ = nullptr;
        Fail("cannot write", error);
    }
}

void InputRecorder::Fail(const char* what, int error) {
    errors_ << "fuselark: recording stopped: " << path_ << ": " << what << ": "
            << std::strerror(error) << " (the game goes on)" << std::endl;
}
