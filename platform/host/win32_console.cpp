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

// The error stream goes into a pipe; what comes out of it is shown, a box for each message.
struct ErrorBox {
    HANDLE readEnd = nullptr;
    std::thread reader;

    void Start() {
        HANDLE writeEnd = nullptr;
        if (CreatePipe(&readEnd, &writeEnd, nullptr, 0) == 0) {
            return;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_WRONLY | _O_BINARY);
        if (fd < 0 || _dup2(fd, 2) != 0) {
            CloseHandle(readEnd);
            readEnd = nullptr;
            return;
        }
        _close(fd);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the C library keeps handles as integers
        SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(2)));
        std::setvbuf(stderr, nullptr, _IONBF, 0);
        reader = std::thread([this] {
            char block[4096];
            DWORD got = 0;
            while (ReadFile(readEnd, block, sizeof(block), &got, nullptr) != 0 && got > 0) {
                std::string text(block, got);
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                    text.pop_back();
                }
                MessageBoxW(nullptr, Wide(text).c_str(), L"Fuselark", MB_OK | MB_ICONERROR);
            }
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
    if ((!outputUsable || !errorsUsable) && AttachConsole(ATTACH_PARENT_PROCESS) != 0) {
        if (!outputUsable) {
            std::freopen("CONOUT$", "w", stdout);
        }
        if (!errorsUsable) {
            std::freopen("CONOUT$", "w", stderr);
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
