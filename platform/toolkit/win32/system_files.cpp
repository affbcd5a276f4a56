// The toolkit's files on Windows. This file calls the real system: it includes <windows.h>
// and no header of the game's platform, whose names would clash with the system's.
#include "platform/toolkit/system_files.h"

#include <string_view>
#include <utility>
#include <windows.h>

namespace {

std::wstring Wide(std::string_view text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// The system's words for an error, as the POSIX systems put the common ones, so that a
// message reads the same on both.
std::string ReasonText(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return "No such file or directory";
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return "Permission denied";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "No space left on device";
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            return "Broken pipe";
        default:
            break;
    }
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason;
    if (length > 0) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                             nullptr, nullptr);
        reason.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), reason.data(), size,
                            nullptr, nullptr);
    }
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason.empty() ? "system error " + std::to_string(code) : reason;
}

FileError ErrorOf(DWORD code) {
    FileFailure failure = FileFailure::Other;
    switch (code) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            failure = FileFailure::DiskFull;
            break;
        case ERROR_NOT_ENOUGH_QUOTA:
            failure = FileFailure::QuotaReached;
            break;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            failure = FileFailure::ReaderGone;
            break;
        case ERROR_PIPE_NOT_CONNECTED:
            failure = FileFailure::NoReader;
            break;
        default:
            break;
    }
    return {failure, ReasonText(code)};
}

FileKind KindOf(HANDLE file) {
    switch (GetFileType(file)) {
        case FILE_TYPE_DISK:
            return FileKind::Regular;
        case FILE_TYPE_PIPE:
            return FileKind::Pipe;
        default:
            return FileKind::Other;
    }
}

class HandleOwner {
 public:
    explicit HandleOwner(HANDLE handle) : handle_(handle) {}
    ~HandleOwner() { Close(); }
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;
    HANDLE Get() const { return handle_; }
    bool Close() {
        return handle_ == INVALID_HANDLE_VALUE ||
               CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
    }

 private:
    HANDLE handle_;
};

class Win32Reader final : public SystemFileReader {
 public:
    Win32Reader(HANDLE file, FileKind kind, std::uint64_t size)
        : file_(file), kind_(kind), size_(size) {}

    FileKind Kind() const override { return kind_; }
    std::uint64_t Size() const override { return size_; }

    long long Read(char* buffer, std::size_t size, FileError* error) override {
        if (kind_ == FileKind::Directory) {
            *error = {FileFailure::Other, "Is a directory"};
            return -1;
        }
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(size > (1U << 30) ? (1U << 30) : size);
        if (ReadFile(file_.Get(), buffer, wanted, &got, nullptr) != 0) {
            return got;
        }
        const DWORD code = GetLastError();
        if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) {
            return 0;  // the writer closed its end
        }
        *error = ErrorOf(code);
        return -1;
    }

 private:
    HandleOwner file_;
    FileKind kind_;
    std::uint64_t size_;
};

class Win32Writer final : public SystemFileWriter {
 public:
    Win32Writer(HANDLE file, FileKind kind) : file_(file), kind_(kind) {}

    FileKind Kind() const override { return kind_; }

    long long Write(const char* data, std::size_t size, FileError* error) override {
        DWORD written = 0;
        const DWORD wanted = static_cast<DWORD>(size > (1U << 30) ? (1U << 30) : size);
        if (WriteFile(file_.Get(), data, wanted, &written, nullptr) == 0) {
            *error = ErrorOf(GetLastError());
            return -1;
        }
        if (written == 0) {
            // A pipe that does not wait takes nothing while its reader is behind.
            *error = {kind_ == FileKind::Pipe ? FileFailure::ReaderSlow : FileFailure::Other,
                      "Resource temporarily unavailable"};
            return -1;
        }
        return written;
    }

    bool CutTo(std::uint64_t size, FileError* error) override {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(size);
        if (SetFilePointerEx(file_.Get(), at, nullptr, FILE_BEGIN) == 0 ||
            SetEndOfFile(file_.Get()) == 0) {
            *error = ErrorOf(GetLastError());
            return false;
        }
        return true;
    }

    FileError Close() override {
        if (file_.Close()) {
            return {};
        }
        return ErrorOf(GetLastError());
    }

 private:
    HandleOwner file_;
    FileKind kind_;
};

}  // namespace

std::unique_ptr<SystemFileReader> OpenFileForReading(const std::string& path, FileError* error) {
    const std::wstring name = Wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::make_unique<Win32Reader>(INVALID_HANDLE_VALUE, FileKind::Directory, 0);
    }
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = ErrorOf(GetLastError());
        return nullptr;
    }
    const FileKind kind = KindOf(file);
    LARGE_INTEGER size = {};
    if (kind == FileKind::Regular && GetFileSizeEx(file, &size) == 0) {
        *error = ErrorOf(GetLastError());
        CloseHandle(file);
        return nullptr;
    }
    return std::make_unique<Win32Reader>(file, kind, static_cast<std::uint64_t>(size.QuadPart));
}

std::unique_ptr<SystemFileWriter> OpenFileForWriting(const std::string& path, FileError* error) {
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = ErrorOf(GetLastError());
        return nullptr;
    }
    const FileKind kind = KindOf(file);
    if (kind == FileKind::Pipe) {
        // Never waiting for the reader: a full pipe takes nothing and says so.
        DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
        SetNamedPipeHandleState(file, &mode, nullptr, nullptr);
    }
    return std::make_unique<Win32Writer>(file, kind);
}
