// Starts a Windows program the ways the tests cannot from Wine's command line, and returns its
// exit status:
//   start_as detached PROGRAM ARGS...
//     as Explorer does: no console and no standard handles. Each message box the program shows
//     is read (its title and text printed, a line each, UTF-8) and closed with its OK button.
//   start_as console PROGRAM ARGS...
//     from a console of its own, without standard handles, as from a command prompt; once the
//     program has ended, what the console shows is printed.
//   start_as console-ctrl TITLE FILE PROGRAM ARGS...
//     as `console`; once a window titled TITLE shows and FILE exists, Ctrl+C is pressed in the
//     console.
// Gives up after a minute: status 124.
#include <cstdio>
#include <string>
#include <windows.h>

namespace {

constexpr DWORD kGiveUpMs = 60000;
constexpr DWORD kLookEveryMs = 20;
constexpr int kMessageTextId = 0xFFFF;  // a message box's text
constexpr DWORD kGaveUp = 124;

std::string Utf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

// The command line from argument `first` on, as the system quoted it.
std::wstring CommandFrom(int first) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring line;
    for (int i = first; i < count; ++i) {
        line += (i > first ? L" \"" : L"\"") + std::wstring(arguments[i]) + L"\"";
    }
    LocalFree(arguments);
    return line;
}

struct BoxSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindBox(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<BoxSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (owner == search->process && std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

bool Start(const std::wstring& command, DWORD flags, PROCESS_INFORMATION* process) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;  // none: what Explorer gives
    std::wstring line = command;
    return CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                          &startup, process) != 0;
}

DWORD StatusOf(const PROCESS_INFORMATION& process) {
    DWORD status = kGaveUp;
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &status);
    } else {
        TerminateProcess(process.hProcess, kGaveUp);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

DWORD Detached(const std::wstring& command) {
    PROCESS_INFORMATION process{};
    if (!Start(command, DETACHED_PROCESS, &process)) {
        std::fprintf(stderr, "start_as: cannot start the program (%lu)\n", GetLastError());
        return 1;
    }
    const ULONGLONG end = GetTickCount64() + kGiveUpMs;
    while (WaitForSingleObject(process.hProcess, kLookEveryMs) == WAIT_TIMEOUT &&
           GetTickCount64() < end) {
        BoxSearch search{process.dwProcessId, nullptr};
        EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr) {
            continue;
        }
        wchar_t text[4096] = {};
        GetDlgItemTextW(search.found, kMessageTextId, text, 4096);
        wchar_t title[256] = {};
        GetWindowTextW(search.found, title, 256);
        std::printf("%s: %s\n", Utf8(title).c_str(), Utf8(text).c_str());
        std::fflush(stdout);
        SendMessageW(search.found, WM_COMMAND, IDOK, 0);
        // The same box, until it goes.
        while (IsWindow(search.found) && GetTickCount64() < end) {
            Sleep(kLookEveryMs);
        }
    }
    return StatusOf(process);
}

// What the console shows, a line each, without the spaces after the text.
void PrintConsole() {
    HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD got = 0;
        ReadConsoleOutputCharacterW(screen, row.data(), info.dwSize.X, COORD{0, y}, &got);
        std::wstring line = row.substr(0, got);
        line.erase(line.find_last_not_of(L' ') + 1);
        if (y < info.dwCursorPosition.Y || !line.empty()) {
            std::printf("%s\n", Utf8(line).c_str());
        }
    }
    CloseHandle(screen);
}

// title and file: when to press Ctrl+C (none when title is empty).
DWORD InConsole(const std::wstring& title, const std::wstring& file, const std::wstring& command) {
    FreeConsole();
    if (!AllocConsole()) {
        std::fprintf(stderr, "start_as: no console (%lu)\n", GetLastError());
        return 1;
    }
    // This one lets Ctrl+C pass (by a handler: ignoring it would be inherited).
    SetConsoleCtrlHandler([](DWORD) -> BOOL { return TRUE; }, TRUE);
    PROCESS_INFORMATION process{};
    if (!Start(command, 0, &process)) {
        std::fprintf(stderr, "start_as: cannot start the program (%lu)\n", GetLastError());
        return 1;
    }
    const ULONGLONG end = GetTickCount64() + kGiveUpMs;
    if (!title.empty()) {
        while ((FindWindowW(nullptr, title.c_str()) == nullptr ||
                GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) &&
               GetTickCount64() < end &&
               WaitForSingleObject(process.hProcess, kLookEveryMs) == WAIT_TIMEOUT) {
        }
        if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
            std::fprintf(stderr, "start_as: Ctrl+C not pressed (%lu)\n", GetLastError());
        }
    }
    const ULONGLONG now = GetTickCount64();
    WaitForSingleObject(process.hProcess, end > now ? static_cast<DWORD>(end - now) : 0);
    PrintConsole();
    return StatusOf(process);
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring mode = count > 1 ? arguments[1] : L"";
    const std::wstring title = count > 2 ? arguments[2] : L"";
    const std::wstring file = count > 3 ? arguments[3] : L"";
    LocalFree(arguments);
    if (mode == L"detached" && count > 2) {
        return static_cast<int>(Detached(CommandFrom(2)));
    }
    if (mode == L"console" && count > 2) {
        return static_cast<int>(InConsole(L"", L"", CommandFrom(2)));
    }
    if (mode == L"console-ctrl" && count > 4) {
        return static_cast<int>(InConsole(title, file, CommandFrom(4)));
    }
    std::fprintf(stderr,
                 "usage: start_as detached|console PROGRAM ARGS... | console-ctrl TITLE FILE "
                 "PROGRAM ARGS...\n");
    return 2;
}
