// The Linux edition's settings file: where it is, reading it, saving it through a temporary
// file, a broken one kept as a backup first.
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/desktop/settings.h"

namespace {

// Past this the file is no settings file; reading it whole would only cost memory.
constexpr off_t kLargestFile = 1 << 20;

// The whole of an open file, or why it cannot be had.
bool ReadWhole(int fd, std::string* text, std::string* why) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        *why = std::strerror(EISDIR);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *why = "not a regular file";
        return false;
    }
    const std::string tooLarge =
        "it is larger than " + std::to_string(kLargestFile / 1024) + " KiB";
    if (status.st_size > kLargestFile) {
        *why = tooLarge + " (" + std::to_string(status.st_size) + " bytes)";
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            *why = std::strerror(errno);
            return false;
        }
        text->append(buffer, static_cast<std::size_t>(got));
        // A file may give more than its size said (it grows, or it is made as it is read).
        if (static_cast<off_t>(text->size()) > kLargestFile) {
            *why = tooLarge;
            return false;
        }
    }
}

bool WriteWhole(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// A new file beside `path` under a name of its own, open for writing: two copies of the game
// saving at once never write into one file, nor take each other's away.
int OpenTemporary(const std::string& path, std::string* name) {
    static std::atomic<unsigned> made{0};
    for (;;) {
        *name = path + ".partial-" + std::to_string(getpid()) + "-" + std::to_string(made++);
        const int fd =
            open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
}

// Reads exactly size bytes at offset, or fails.
bool ReadAt(int fd, char* bytes, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t got = pread(fd, bytes, size, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

constexpr std::size_t kChunk = 1 << 16;

// Whether the file at `other` holds the `size` bytes of the open file `fd`.
bool SameBytes(int fd, off_t size, const std::string& other) {
    const int otherFd = open(other.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (otherFd < 0) {
        return false;
    }
    struct stat status {};
    bool same = fstat(otherFd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == size;
    std::vector<char> mine(kChunk);
    std::vector<char> theirs(kChunk);
    for (off_t at = 0; same && at < size; at += static_cast<off_t>(kChunk)) {
        const auto part = static_cast<std::size_t>(std::min<off_t>(size - at, kChunk));
        same = ReadAt(fd, mine.data(), part, at) && ReadAt(otherFd, theirs.data(), part, at) &&
               std::memcmp(mine.data(), theirs.data(), part) == 0;
    }
    close(otherFd);
    return same;
}

// The `size` bytes of `from` into `to`, on the disk.
bool CopyWhole(int from, off_t size, int to) {
    std::vector<char> bytes(kChunk);
    for (off_t at = 0; at < size; at += static_cast<off_t>(kChunk)) {
        const auto part = static_cast<std::size_t>(std::min<off_t>(size - at, kChunk));
        if (!ReadAt(from, bytes.data(), part, at) ||
            !WriteWhole(to, std::string_view(bytes.data(), part))) {
            return false;
        }
    }
    return fsync(to) == 0;
}

// Keeps the broken file at path as path.bak (.bak2, ... when that is taken), unless a backup
// there holds its bytes already: however often saving fails, a broken file has one backup. A
// backup is whole or is not there at all; an empty file has nothing to keep.
bool KeepBrokenFile(const std::string& path, std::string* error) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) {
        return true;  // nothing of the player's there to lose: the new file takes its place
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    std::string backup = path + ".bak";
    for (int n = 2; fd >= 0; ++n) {
        const int backupFd =
            open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (backupFd < 0 && errno == EEXIST) {
            if (SameBytes(fd, status.st_size, backup)) {
                close(fd);
                return true;
            }
            backup = path + ".bak" + std::to_string(n);
            continue;
        }
        bool kept = backupFd >= 0 && CopyWhole(fd, status.st_size, backupFd);
        int keptErrno = errno;
        if (backupFd >= 0) {
            if (close(backupFd) != 0 && kept) {
                kept = false;
                keptErrno = errno;
            }
            if (!kept) {
                unlink(backup.c_str());
            }
        }
        close(fd);
        if (kept) {
            return true;
        }
        *error = "cannot keep the old file as " + backup + ": " + std::strerror(keptErrno);
        return false;
    }
    *error = "cannot keep the old file as " + backup + ": " + std::strerror(errno);
    return false;
}

}  // namespace

std::optional<std::string> SettingsPath() {
    auto absolute = [](const char* variable) -> std::optional<std::string> {
        const char* value = std::getenv(variable);
        return value != nullptr && value[0] == '/' ? std::optional<std::string>(value)
                                                   : std::nullopt;
    };
    std::optional<std::string> dir = absolute("XDG_CONFIG_HOME");
    if (!dir) {
        dir = absolute("HOME");
        if (!dir) {
            return std::nullopt;
        }
        *dir += "/.config";
    }
    return *dir + "/fuselark/settings.ini";
}

LoadedSettings LoadSettings(const std::string& path) {
    // Not blocking: a pipe in the file's place must not hold the game up.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        return {};
    }
    std::string text;
    std::string why;
    bool whole = false;
    if (fd < 0) {
        why = std::strerror(errno);
    } else {
        whole = ReadWhole(fd, &text, &why);
        close(fd);
    }
    if (!whole) {
        LoadedSettings unreadable;
        unreadable.exists = true;
        unreadable.problem = path + ": cannot read: " + why;
        return unreadable;
    }
    return ParseSettings(path, text);
}

bool SaveSettings(const std::string& path, const Settings& settings, bool brokenBefore,
                  std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& what) {
        *error = path + ": cannot save the settings: " + what;
        return false;
    };
    // Only the calls that report through an error_code: none of them throws.
    std::error_code code;
    const fs::path folder = fs::path(path).parent_path();
    fs::create_directories(folder, code);
    if (code) {
        return fail(code.message());
    }
    std::string why;
    if (brokenBefore && !KeepBrokenFile(path, &why)) {
        return fail(why);
    }
    std::string partial;
    const int fd = OpenTemporary(path, &partial);
    if (fd < 0) {
        return fail(std::strerror(errno));
    }
    // On the disk before it takes the old file's place, so that a crash leaves one or the other.
    const bool written = WriteWhole(fd, SettingsText(settings)) && fsync(fd) == 0;
    const int writeErrno = errno;
    if (close(fd) != 0 || !written) {
        const int closeErrno = written ? errno : writeErrno;
        unlink(partial.c_str());
        return fail(std::strerror(closeErrno));
    }
    if (rename(partial.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        unlink(partial.c_str());
        return fail(std::strerror(renameErrno));
    }
    // The rename itself on the disk; a folder that cannot be synced costs nothing but that.
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}
