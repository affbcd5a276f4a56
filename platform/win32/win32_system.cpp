// The Windows edition's one copy per user and the user's folders and files. Calls the real
// system: includes no header of the game's platform (system_window.h says why).

// <windows.h> first: the system headers after it need its names.
// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include <algorithm>
#include <string>

#include "platform/win32/system_window.h"
#include "platform/win32/win32_text.h"

namespace {

// How long a second start looks for the first one's window: the first may still be opening it.
constexpr int kFindTries = 40;
constexpr DWORD kFindPauseMs = 50;

std::wstring MutexName(const std::string& className) {
    // Local\: the user's session; the class names the game.
    return L"Local\\Fuselark.SingleCopy." + WideText(className);
}

std::string KnownFolder(const KNOWNFOLDERID& id) {
    wchar_t* path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path))) {
        folder = Utf8Text(path);
    }
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

SingleCopy::~SingleCopy() {
    if (mutex_ != nullptr) {
        CloseHandle(mutex_);
    }
}

bool SingleCopy::OtherCopyRunning(const std::string& className) {
    if (mutex_ != nullptr) {
        return false;  // this copy holds it
    }
    HANDLE mutex = CreateMutexW(nullptr, TRUE, MutexName(className).c_str());
    const bool other = mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
    if (other) {
        CloseHandle(mutex);
        return true;
    }
    mutex_ = mutex;
    return false;
}

bool SingleCopy::RaiseOtherCopy(const std::string& className) {
    const std::wstring name = WideText(className);
    const UINT raise = RegisterWindowMessageW(L"Fuselark.RaiseWindow");
    for (int i = 0; i < kFindTries; ++i) {
        if (HWND window = FindWindowW(name.c_str(), nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            // This start was the user's: it may hand the front to the running copy.
            AllowSetForegroundWindow(process);
            if (IsIconic(window)) {
                ShowWindow(window, SW_RESTORE);
            }
            SetForegroundWindow(window);
            PostMessageW(window, raise, 0, 0);
            return true;
        }
        Sleep(kFindPauseMs);
    }
    return false;
}

std::string PicturesFolder() {
    return KnownFolder(FOLDERID_Pictures);
}

std::string SettingsFolder() {
    const std::string appData = KnownFolder(FOLDERID_RoamingAppData);
    return appData.empty() ? "" : appData + "\\Fuselark";
}

bool WriteFileReplacing(const std::string& path, const std::string& text, std::string* error) {
    const std::wstring target = WideText(path);
    const std::size_t slash = target.find_last_of(L"\\/");
    if (slash != std::wstring::npos) {
        const std::wstring folder = target.substr(0, slash);
        SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    }
    static unsigned made = 0;
    const std::wstring partial = target + L".partial-" + std::to_wstring(GetCurrentProcessId()) +
                                 L"-" + std::to_wstring(made++);
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = path + ": cannot write: " + SystemErrorText(GetLastError());
        return false;
    }
    DWORD written = 0;
    const bool wrote =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
        written == text.size() && FlushFileBuffers(file) != 0;
    const DWORD writeError = GetLastError();
    CloseHandle(file);
    if (!wrote || MoveFileExW(partial.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        *error = path + ": cannot write: " + SystemErrorText(wrote ? GetLastError() : writeError);
        DeleteFileW(partial.c_str());
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::size_t most, std::string* text, bool* missing,
                   std::string* error) {
    *missing = false;
    HANDLE file = CreateFileW(WideText(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        *missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
        *error = path + ": cannot read: " + SystemErrorText(code);
        return false;
    }
    text->clear();
    char block[16384];
    DWORD got = 0;
    bool ok = true;
    while (text->size() < most && (ok = ReadFile(file, block, sizeof(block), &got, nullptr) != 0) &&
           got > 0) {
        text->append(block, std::min<std::size_t>(got, most - text->size()));
    }
    if (!ok) {
        *error = path + ": cannot read: " + SystemErrorText(GetLastError());
    }
    CloseHandle(file);
    return ok;
}
