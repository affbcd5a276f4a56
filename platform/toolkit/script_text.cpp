#include "platform/toolkit/script_text.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMb = std::size_t{1} << 20;
    return bytes % kMb == 0 ? std::to_string(bytes / kMb) + " MB"
                            : std::to_string(bytes) + " bytes";
}

std::string CannotRead(const std::string& path, const std::string& reason) {
    return path + ": cannot read: " + reason;
}

std::string TooLarge(const std::string& path, const ScriptLimits& limits) {
    return CannotRead(path,
                      "it is larger than " + SizeText(limits.bytes) + ", the most a script may be");
}

// Cuts text that comes in pieces into lines, within the limits.
class LineSplitter {
 public:
    LineSplitter(const std::string& fileName, const ScriptLimits& limits,
                 const ScriptLineSink& sink)
        : fileName_(fileName), limits_(limits), sink_(sink) {}

    // More of the text.
    bool Take(std::string_view bytes, std::string* error) {
        taken_ += bytes.size();
        if (taken_ > limits_.bytes) {
            *error = TooLarge(fileName_, limits_);
            return false;
        }
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            const std::string_view piece = bytes.substr(0, end);
            if (partial_.size() + piece.size() > limits_.lineBytes) {
                *error = fileName_ + ":" + std::to_string(lines_ + 1) +
                         ": the line is longer than " + std::to_string(limits_.lineBytes) +
                         " bytes";
                return false;
            }
            if (end == std::string_view::npos) {
                partial_.append(piece);
                return true;
            }
            bool taken = false;
            if (partial_.empty()) {
                taken = Line(piece, error);
            } else {
                partial_.append(piece);
                taken = Line(partial_, error);
                partial_.clear();
            }
            if (!taken) {
                return false;
            }
            bytes.remove_prefix(end + 1);
        }
        return true;
    }

    // The text is over: its last line, when it has no line end.
    bool End(std::string* error) { return partial_.empty() || Line(partial_, error); }

 private:
    bool Line(std::string_view line, std::string* error) {
        // A byte order mark some editors put at the start of UTF-8 text.
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (lines_++ == 0 && line.starts_with(kByteOrderMark)) {
            line.remove_prefix(kByteOrderMark.size());
        }
        return sink_(line, error);
    }

    const std::string& fileName_;
    const ScriptLimits limits_;
    const ScriptLineSink& sink_;
    std::string partial_;  // a line begun in an earlier piece
    std::size_t taken_ = 0;
    std::size_t lines_ = 0;
};

class FileCloser {
 public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser() { ::close(fd_); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

 private:
    int fd_;
};

}  // namespace

bool SplitScriptText(const std::string& fileName, std::string_view text, const ScriptLimits& limits,
                     const ScriptLineSink& sink, std::string* error) {
    LineSplitter lines(fileName, limits, sink);
    return lines.Take(text, error) && lines.End(error);
}

bool ReadScriptFile(const std::string& path, const ScriptLimits& limits, const ScriptLineSink& sink,
                    std::string* error) {
    // Not blocking: opening a FIFO for reading would wait for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = CannotRead(path, std::strerror(errno));
        return false;
    }
    const FileCloser closer(fd);
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        *error = CannotRead(path, std::strerror(errno));
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        *error = CannotRead(path, "it is a directory");
        return false;
    }
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > limits.bytes) {
        *error = TooLarge(path, limits);
        return false;
    }
    LineSplitter lines(path, limits, sink);
    std::string block(std::size_t{64} << 10, '\0');
    bool readAny = false;
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got > 0) {
            readAny = true;
            if (!lines.Take(std::string_view(block.data(), static_cast<std::size_t>(got)), error)) {
                return false;
            }
        } else if (got == 0) {
            break;
        } else if (errno == EAGAIN) {
            // A pipe whose writer has not written yet: wait for it, or for it to close.
            pollfd ready = {fd, POLLIN, 0};
            ::poll(&ready, 1, -1);
        } else if (errno != EINTR) {
            *error = CannotRead(path, std::strerror(errno));
            return false;
        }
    }
    // A pipe with no writer reads as ended at once; an empty script from it is no script.
    if (S_ISFIFO(info.st_mode) && !readAny) {
        *error = CannotRead(path, "nothing was written to it");
        return false;
    }
    return lines.End(error);
}
