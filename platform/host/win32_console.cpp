// The Windows edition's console and command line. Calls the real system: includes no header
// of the game's platform.
#include "platform/host/win32_console.h"

// <windows.h> first: the system headers after it need its names.
// clang-format off
#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>
// clang-format on

#include <cstdio>
#include <string>
#include <thread>

namespace {

bool Usable(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// Makes the C library's stream (stdout, descriptor 1; stderr, 2) write to the system's handle,
// and the process's standard handle that. A program started without the handle has the stream
// with no descriptor at all (-2), which the library will not reopen (freopen fails on it): the
// stream is given its descriptor back, now the handle's. The handle is the stream's then.
bool PointStreamAt(std::FILE* stream, int descriptor, DWORD which, HANDLE handle) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return false;
    }
    std::fflush(stream);
    const bool moved = _dup2(fd, descriptor) == 0;
    _close(fd);
    if (!moved) {
        return false;
    }
#ifndef _UCRT
    if (_fileno(stream) < 0) {
        stream->_file = descriptor;  // msvcrt's FILE, as MinGW-w64 declares it
    }
#endif
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C library keeps handles as integers
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
    return _fileno(stream) == descriptor;
}

// The console's screen, for writing.
HANDLE ConsoleOutput() {
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

// The error stream goes into a pipe; what comes out of it is shown, a box for each message.
struct ErrorBox {
    static void Show(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        if (!text.empty()) {
            MessageBoxW(nullptr, Wide(text).c_str(), L"Fuselark", MB_OK | MB_ICONERROR);
        }
    }

    HANDLE readEnd = nullptr;
    std::thread reader;

    void Start() {
        HANDLE writeEnd = nullptr;
        if (CreatePipe(&readEnd, &writeEnd, nullptr, 0) == 0) {
            return;
        }
        if (!PointStreamAt(stderr, 2, STD_ERROR_HANDLE, writeEnd)) {
            CloseHandle(readEnd);
            readEnd = nullptr;
            return;
        }
        std::setvbuf(stderr, nullptr, _IONBF, 0);
        // The library writes an unbuffered stream in pieces: a box shows the whole lines that
        // have come, and what is left of a line at the end.
        reader = std::thread([this] {
            char block[4096];
            DWORD got = 0;
            std::string pending;
            while (ReadFile(readEnd, block, sizeof(block), &got, nullptr) != 0 && got > 0) {
                pending.append(block, got);
                const std::size_t end = pending.rfind('\n');
                if (end != std::string::npos) {
                    Show(pending.substr(0, end));
                    pending.erase(0, end + 1);
                }
            }
            Show(pending);
        });
    }

    void Finish() {
        if (readEnd == nullptr) {
            return;
        }
        std::fflush(stderr);
        _close(2);  // the pipe's writing end: the reader sees its end
        reader.join();
        CloseHandle(readEnd);
    }
};

ErrorBox gErrorBox;

}  // namespace

ConsoleConnection::ConsoleConnection() {
    const bool outputUsable = Usable(STD_OUTPUT_HANDLE);
    const bool errorsUsable = Usable(STD_ERROR_HANDLE);
    // A process already attached to a console (as Wine attaches a program of the system's
    // windows to its parent's) is refused another with ERROR_ACCESS_DENIED: it has one.
    if ((!outputUsable || !errorsUsable) &&
        (AttachConsole(ATTACH_PARENT_PROCESS) != 0 || GetLastError() == ERROR_ACCESS_DENIED)) {
        if (!outputUsable) {
            PointStreamAt(stdout, 1, STD_OUTPUT_HANDLE, ConsoleOutput());
        }
        if (!errorsUsable) {
            PointStreamAt(stderr, 2, STD_ERROR_HANDLE, ConsoleOutput());
            std::setvbuf(stderr, nullptr, _IONBF, 0);
        }
        return;
    }
    if (!errorsUsable) {
        gErrorBox.Start();
    }
}

ConsoleConnection::~ConsoleConnection() {
    std::fflush(stdout);
    gErrorBox.Finish();
}

std::vector<std::string> ProgramArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> out;
    for (int i = 1; i < count; ++i) {
        out.push_back(Utf8(arguments[i]));
    }
    LocalFree(arguments);
    return out;
}
